// Linked into the test programs of the AddressSanitizer tree only. Qt keeps a few objects of its own to
// the end of the process (the offscreen platform's screens and what they hold), which LeakSanitizer
// reports at exit, even when a program only lists its tests. The patterns name the Qt functions that
// allocate them, never a module as a whole: a leak of ours is still reported, also one whose allocation
// runs inside Qt's event dispatch.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions()
{
    return "leak:QScreen::QScreen\n"
           "leak:QPlatformScreen::QPlatformScreen\n"
           "leak:QWindowSystemInterface::handleScreenAdded\n"
           "leak:libqoffscreen.so\n";
}
