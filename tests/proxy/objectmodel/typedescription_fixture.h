// Shared pieces of the type-description tests: fake manager services
// (the host's recording factory, fixed extra-member answers), a fake value box that answers
// IrkInstanceProxy, a class registry per test, and short helpers for names, DISPIDs and Invoke.
#pragma once

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "atl/atlbase.h"
#include "atl/atlcom.h"
#include "support/atl_test_module.h"
#include "support/countedunknown.h"
#include "hostdispatchfactory.h"
#include "hostinstanceobject.h"
#include "instanceproxy.h"
#include "objectmodel/classregistry.h"
#include "objectmodel/typedescriptionservices.h"
#include "support/variant_text.h"


using rkQtObjectModel::CrkQtClassRegistry;

// Argument arrays are CComVariant arrays passed as VARIANT arrays.
static_assert(sizeof(ATL::CComVariant) == sizeof(VARIANT));

inline ATL::CComBSTR Bstr(const QString& text)
{
    ATL::CComBSTR bstr;
    bstr.Attach(SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.utf16()), static_cast<UINT>(text.size())));
    return bstr;
}

inline QString Text(BSTR bstr)
{
    return bstr ? QString::fromUtf16(reinterpret_cast<const ushort*>(bstr), int(SysStringLen(bstr))) : QString();
}

// The manager's side: the host's factory, and extra members that answer with the object's class name, a
// fixed index and a fixed text.
class FakeServices : public rkQtObjectModel::IQtTypeDescriptionServices {
public:
    static constexpr LONG kIndex = 7;

    FakeServices() : factory(new CHostDispatchFactory) {}

    IUnknown* Owner() override { return &owner; }
    IDispatchFactory* ObjectFactory() override { return withFactory ? factory.p : nullptr; }
    HRESULT GetStubManager(rkInprocHook::CStubManager** registry) override
    {
        *registry = nullptr;
        return S_OK;
    }
    HRESULT GetObjectClassName(QObject* object, BSTR* name) override
    {
        *name = Bstr(QString::fromLatin1(object->metaObject()->className())).Detach();
        return S_OK;
    }
    HRESULT GetWidgetIndex(QObject*, LONG* index) override
    {
        *index = kIndex;
        return S_OK;
    }
    HRESULT GetWidgetText(QObject*, BSTR* text) override
    {
        *text = SysAllocString(u"fake text");
        return S_OK;
    }

    CountedUnknown owner;
    ATL::CComPtr<CHostDispatchFactory> factory;
    bool withFactory = true;
};

// A box of the wrapper library: an IDispatch whose IrkInstanceProxy gives a native pointer, of any class
// (or, made with `ofAnyClass` false, of none: a box of another class than every parameter names).
class FakeValueBox : public CHostObject<IDispatch, IrkInstanceClass> {
public:
    explicit FakeValueBox(void* native, bool ofAnyClass = true) : m_native(native), m_ofAnyClass(ofAnyClass) {}
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (ppv != nullptr && riid == __uuidof(IrkInstanceProxy)) {
            *ppv = static_cast<IrkInstanceProxy*>(this);
            AddRef();
            return S_OK;
        }
        return CHostObject::QueryInterface(riid, ppv);
    }
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }
    HRESULT GetInstance(void** instance) override
    {
        *instance = m_native;
        return S_OK;
    }
    HRESULT IsOfClass(LPCWSTR, const QMetaObject*) override { return m_ofAnyClass ? S_OK : S_FALSE; }

private:
    void* m_native;
    bool m_ofAnyClass;
};

// A registry of its own for each test, so every class starts undescribed.
class TypeDescriptionTest : public ::testing::Test {
protected:
    ~TypeDescriptionTest() override { registry.Clear(); }

    ATL::CComPtr<ITypeInfo> TypeInfoOf(QObject* object)
    {
        ATL::CComPtr<ITypeInfo> typeInfo;
        EXPECT_EQ(S_OK, registry.GetObjectTypeInfo(object, &typeInfo));
        return typeInfo;
    }

    static DISPID DispidOf(ITypeInfo* typeInfo, const char16_t* name)
    {
        LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
        MEMBERID memid = DISPID_UNKNOWN;
        return SUCCEEDED(typeInfo->GetIDsOfNames(names, 1, &memid)) ? memid : DISPID_UNKNOWN;
    }

    // Invoke by name with the given arguments (rgvarg[0] first, as the host passes them).
    static HRESULT Call(ITypeInfo* typeInfo, IDispatch* instance, const char16_t* name, WORD flags,
                        VARIANT* args, UINT count, VARIANT* result)
    {
        DISPPARAMS params{args, nullptr, count, 0};
        return typeInfo->Invoke(instance, DispidOf(typeInfo, name), flags, &params, result, nullptr, nullptr);
    }

    ATL::CComPtr<IDispatch> InstanceOf(QObject* object, int context = 0)
    {
        return ATL::CComPtr<IDispatch>(new CHostInstanceObject(object, context));
    }

    FakeServices services;
    CrkQtClassRegistry registry{&services};
};
