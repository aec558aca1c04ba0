// Publication of the product folder in the process environment, done once as the proxy library loads.
//
// The product folder is the library's own folder, or its parent when the library lies in a folder
// named "extensions" (in any letter case). It is published as it is, letters unchanged, in the variable
// named by GetProductPathVariableName, and put in front of PATH unless PATH is absent, empty or already
// has it as one of its entries. Nothing removes the variables later.
//
// Threading: runs on the loading thread before any other thread can call the library; the environment
// calls themselves are serialised by the platform.
#pragma once

#include <string>

#include "kernel.h"

// "Veritor14_X64_Product_Path", with "Alternative" appended when the command line holds
// "/UseAlternativeProductPath" or "-UseAlternativeProductPath" anywhere (case-sensitive).
std::u16string GetProductPathVariableName();

// The folder part of a path: the text before its last '/' ("/" for a file in the root; empty without
// any '/').
std::u16string GetDirectoryPart(const std::u16string& path);

// The product folder of a library at modulePath.
std::u16string GetProductFolder(const std::u16string& modulePath);

// PATH with the folder in front (':' between), or unchanged when one of its entries is the folder.
std::u16string PrependToSearchPath(const std::u16string& path, const std::u16string& folder);

// Publishes the product folder of `module` (see above). Failures of the environment calls are ignored.
void PublishProductPath(HMODULE module);
