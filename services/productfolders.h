// The product's folders as the framework finds them, and a loader of libraries from them. Nothing in the
// library calls these; publication of the product path at load is productpath.h's.
//
// Folders are paths without a trailing "/". Threading: any thread; no state.
#pragma once

#include <string>

#include "atl/atlbase.h"
#include "wintypes.h"

// The setup's product path in the registry: "Product Path x64" (x64) or "Product Path" of
// HKEY_LOCAL_MACHINE\SOFTWARE\Norvane\Veritor\14.0\Setup in the 32-bit view, as written there; only a
// string value counts. Empty when the key or value is missing.
std::u16string GetRegistryProductPath(bool x64);
// That path followed directly by "bin", and that followed by "/extensions"; empty without a path.
std::u16string GetRegistryProductBinFolder(bool x64);
std::u16string GetRegistryExtensionsFolder(bool x64);

// The product folder of the running library: the program's folder when this code is the program itself,
// else the value of the product-path variable (empty when it is not set).
std::u16string GetProductFolder();
// The product folder followed by "/extensions"; empty without a product folder.
std::u16string GetExtensionsFolder();
// Removes the product-path variable from the environment.
void RemoveProductPathVariable();

// The folders of the program and of the module that holds this code.
std::u16string GetProcessImageFolder();
std::u16string GetLibraryFolder();
// The file name, with its extension, of a path; and the folder of a path.
ATL::CComBSTR GetFileNameOfPath(LPCWSTR path);
ATL::CComBSTR GetFolderOfPath(const ATL::CComBSTR& path);

// Loads a library by file name from the extensions folder, else from the product folder, else, for a
// name with a folder of its own, from that name. When all fail: null, and the calling thread's error
// object says "File <name> not found.\nProduct located at : <product folder>".
HMODULE LoadProductLibrary(LPCWSTR fileName);
