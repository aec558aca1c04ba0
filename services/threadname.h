// Naming threads for a debugger: the name shows in the debugger's thread list and in
// /proc/<pid>/task/<tid>/comm. Linux keeps 15 characters of a thread's name, so a longer name is cut to
// its first 15. Thread-safe; acts on the calling thread only.
#pragma once

// Names the calling thread; a null name changes nothing.
void NameCurrentThread(const char* name);
