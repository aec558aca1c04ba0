// Pieces of the hand-written static type libraries that tests and benchmarks call through: the offset of a
// word in a table's string pool, found while compiling, and the object side of a dual interface whose
// members are reached only through the type information.
#pragma once

#include <cstddef>

#include "statictypelib.h"

// Offset of word in pool, a run of words each preceded by u'\0'. Used in a constant expression, a word
// missing from the pool does not compile.
template <size_t N>
constexpr StaticStr PoolOffset(const char16_t (&pool)[N], const char16_t* word)
{
    for (StaticStr at = 1; at < N; ++at) {
        if (pool[at - 1] != u'\0')
            continue;
        StaticStr i = 0;
        while (word[i] && pool[at + i] == word[i])
            ++i;
        if (!word[i] && !pool[at + i])
            return at;
    }
    throw "word not in the string pool";
}

// Implements IUnknown and IDispatch of the dual interface I for an object that lives on the caller's stack:
// references are not counted, no other interface is answered and the object's own late binding is not
// offered (E_NOTIMPL). The derived class implements I's members.
template <class I>
class UncountedDual : public I {
public:
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }
};
