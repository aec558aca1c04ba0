// Shared by the wrapper tests: the program's ATL module object, the path its type library is registered
// under, and small readers for type information.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "atl/atlbase.h"
#include "atl/atlcom.h"
#include "dispatch/module_typelib.h"
#include "generated/iwrp_interfaces.h"
#include "platform.h"

class CWrapperTestModule : public ATL::CAtlModuleT<CWrapperTestModule> {};
inline CWrapperTestModule _AtlModule;

// The test program is the module that links the wrapper code, so its library is registered under the
// program's own path.
inline std::u16string ModulePath()
{
    char16_t path[4096];
    DWORD length = GetModuleFileNameW(nullptr, path, 4096);
    return std::u16string(path, length);
}

inline ATL::CComPtr<ITypeLib> ModuleTypeLib()
{
    ATL::CComPtr<ITypeLib> lib;
    EXPECT_EQ(LoadTypeLib(ModulePath().c_str(), &lib), S_OK);
    return lib;
}

// The library object's reference count, read by a balanced AddRef/Release.
inline ULONG LibraryReferences()
{
    ATL::CComPtr<ITypeLib> lib = ModuleTypeLib();
    ULONG count = lib->AddRef() - 1;
    lib->Release();
    return count - 1;  // without the reference `lib` holds
}

inline std::string Ascii(BSTR text)
{
    std::string out = text ? std::string(text, text + SysStringLen(text)) : "<null>";
    SysFreeString(text);
    return out;
}

inline std::string NameOf(ITypeInfo* info, MEMBERID memid = MEMBERID_NIL)
{
    BSTR name = nullptr;
    EXPECT_EQ(info->GetDocumentation(memid, &name, nullptr, nullptr, nullptr), S_OK);
    return Ascii(name);
}
