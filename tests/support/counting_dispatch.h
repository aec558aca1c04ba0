// A fake automation object for tests: counts AddRef/Release, answers IUnknown and IDispatch, and returns
// a fixed VARIANT from its default member (DISPID_VALUE, DISPATCH_PROPERTYGET). Any other call fails the
// test. Lives on the stack of the test; the count starts at 1 for the test's own reference.
#pragma once

#include <gtest/gtest.h>

#include "oleauto.h"

class CountingDispatch : public IDispatch {
public:
    explicit CountingDispatch(bool answersDispatch = true) : answersDispatch_(answersDispatch)
    {
        VariantInit(&value_);
    }
    ~CountingDispatch() { VariantClear(&value_); }

    ULONG refs() const { return refs_; }
    int invokes() const { return invokes_; }
    void setValue(const VARIANT& value) { VariantCopy(&value_, &value); }
    void failInvoke(HRESULT hr) { invokeResult_ = hr; }

    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IUnknown || (answersDispatch_ && riid == IID_IDispatch)) {
            *ppv = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override
    {
        EXPECT_GT(refs_, 0u) << "released more often than referenced";
        return --refs_;
    }
    HRESULT GetTypeInfoCount(UINT*) override { return unexpected("GetTypeInfoCount"); }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return unexpected("GetTypeInfo"); }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override
    {
        return unexpected("GetIDsOfNames");
    }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                   UINT*) override
    {
        ++invokes_;
        EXPECT_EQ(id, DISPID_VALUE);
        EXPECT_EQ(flags, DISPATCH_PROPERTYGET);
        EXPECT_TRUE(params && params->cArgs == 0 && params->cNamedArgs == 0);
        if (FAILED(invokeResult_))
            return invokeResult_;
        return result ? VariantCopy(result, &value_) : S_OK;
    }

private:
    HRESULT unexpected(const char* what)
    {
        ADD_FAILURE() << "unexpected call to " << what;
        return E_NOTIMPL;
    }

    ULONG refs_ = 1;
    int invokes_ = 0;
    bool answersDispatch_;
    HRESULT invokeResult_ = S_OK;
    VARIANT value_;
};
