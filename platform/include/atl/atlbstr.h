// CComBSTR owns one BSTR: it frees it on destruction and copies it (embedded nulls included) on copy.
// A null BSTR stands for the empty string, as everywhere in OLE Automation.
//
// Not synchronised: one thread at a time.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "atl/atldef.h"
#include "oleauto.h"

namespace ATL {

class CComBSTR {
public:
    CComBSTR() = default;
    // Takes a copy of the text up to its terminating null; a null pointer gives a null BSTR.
    CComBSTR(LPCOLESTR pSrc) : m_str(pSrc != nullptr ? SysAllocString(pSrc) : nullptr) {}
    CComBSTR(const CComBSTR& src) : m_str(src.Copy()) {}
    CComBSTR(CComBSTR&& src) noexcept : m_str(src.Detach()) {}
    ~CComBSTR() { SysFreeString(m_str); }

    // An allocation failure leaves the old value in place.
    CComBSTR& operator=(const CComBSTR& src)
    {
        if (m_str != src.m_str) {
            BSTR copy = src.Copy();
            if (copy != nullptr || src.m_str == nullptr)
                Attach(copy);
        }
        return *this;
    }
    CComBSTR& operator=(LPCOLESTR pSrc)
    {
        if (pSrc != m_str) {
            BSTR copy = pSrc != nullptr ? SysAllocString(pSrc) : nullptr;
            if (copy != nullptr || pSrc == nullptr)
                Attach(copy);
        }
        return *this;
    }
    CComBSTR& operator=(CComBSTR&& src) noexcept
    {
        if (this != std::addressof(src))  // operator& is the out-parameter accessor
            Attach(src.Detach());
        return *this;
    }

    operator BSTR() const { return m_str; }
    // For out parameters; whatever the string held is not freed, so pass an empty one.
    BSTR* operator&() { return &m_str; }

    unsigned int Length() const { return SysStringLen(m_str); }

    // A new BSTR with the same characters, owned by the caller; null when this one is null.
    BSTR Copy() const
    {
        if (m_str == nullptr)
            return nullptr;
        return SysAllocStringLen(m_str, SysStringLen(m_str));
    }
    HRESULT CopyTo(BSTR* pbstr) const
    {
        if (pbstr == nullptr)
            return E_POINTER;
        *pbstr = Copy();
        return (*pbstr == nullptr && m_str != nullptr) ? E_OUTOFMEMORY : S_OK;
    }

    // Takes ownership of src and frees the string held before.
    void Attach(BSTR src)
    {
        if (m_str != src) {
            SysFreeString(m_str);
            m_str = src;
        }
    }
    // Gives up ownership: the caller frees the result.
    BSTR Detach()
    {
        BSTR s = m_str;
        m_str = nullptr;
        return s;
    }

    // Appending leaves the string unchanged when it fails.
    HRESULT Append(LPCOLESTR lpsz, int nLen)
    {
        if (nLen < 0 || (lpsz == nullptr && nLen > 0))
            return E_INVALIDARG;
        if (nLen == 0)
            return S_OK;
        const unsigned int nOld = Length();
        BSTR joined = SysAllocStringLen(nullptr, nOld + static_cast<unsigned int>(nLen));
        if (joined == nullptr)
            return E_OUTOFMEMORY;
        std::char_traits<OLECHAR>::copy(joined, m_str, nOld);
        std::char_traits<OLECHAR>::copy(joined + nOld, lpsz, static_cast<size_t>(nLen));
        Attach(joined);
        return S_OK;
    }
    HRESULT Append(LPCOLESTR lpsz)
    {
        if (lpsz == nullptr)
            return S_OK;
        return Append(lpsz, static_cast<int>(std::char_traits<OLECHAR>::length(lpsz)));
    }
    HRESULT Append(const CComBSTR& src) { return Append(src.m_str, static_cast<int>(src.Length())); }

    BSTR m_str = nullptr;
};

}  // namespace ATL
