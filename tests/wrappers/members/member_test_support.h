// Fakes for calling wrapper members directly: a box that answers IrkInstanceProxy and IrkInstanceClass and
// counts the references held on it (its GetInstance can be made to fail; it passes for any class), and a manager that records every boxing call
// and answers it with such a box, or fails on demand.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "atl/atlbase.h"
#include "atl/atlcom.h"
#include "boxing/staticwrappersmanager.h"
#include "frame/wrappersmanager.h"
#include "frame/wrappersinterfaces.h"

// A box of the test's own: lives on the test's stack (or in the manager), never deleted by Release. It passes
// for an object of any class, so that a test gives members objects the factory cannot box; the class checks
// are tested with the library's own boxes. It notes the class a member asks it about, and can be told to
// answer that its object is not of it.
class FakeBox final : public IDispatch, public IrkInstanceClass {
public:
    explicit FakeBox(void* instance = nullptr, HRESULT result = S_OK) : instance_(instance), result_(result) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_IDispatch)
            *ppv = static_cast<IDispatch*>(this);
        else if (riid == __uuidof(IrkInstanceProxy) || riid == __uuidof(IrkInstanceClass))
            *ppv = static_cast<IrkInstanceClass*>(this);
        else
            return *ppv = nullptr, E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++refs_); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--refs_); }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetInstance(void** instance) override
    {
        ++instanceCalls;
        if (SUCCEEDED(result_))
            *instance = instance_;
        return result_;
    }
    HRESULT STDMETHODCALLTYPE IsOfClass(LPCWSTR name, const QMetaObject* meta) override
    {
        askedName = name ? name : u"";
        askedMeta = meta;
        return classAnswer;
    }

    void* instance() const { return instance_; }
    long refs() const { return refs_; }
    int instanceCalls = 0;
    HRESULT classAnswer = S_OK;  // what IsOfClass answers
    std::u16string askedName;     // the class IsOfClass was last asked about: its factory name (may be empty)
    const QMetaObject* askedMeta = nullptr;  // and for a QObject class its meta-object

private:
    void* instance_;
    HRESULT result_;
    std::atomic<long> refs_{0};
};

// An IDispatch that does not answer IrkInstanceProxy.
class PlainDispatch final : public IDispatch {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid != IID_IUnknown && riid != IID_IDispatch)
            return *ppv = nullptr, E_NOINTERFACE;
        *ppv = this;
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }
};

// The object arguments that give a member no object, each with what the member must answer: null, an
// IDispatch without IrkInstanceProxy, a box over null and a box whose GetInstance fails (over `source`).
class BadObjectArguments {
public:
    struct Case {
        const char* what;
        IDispatch* argument;
        HRESULT expected;
    };

    explicit BadObjectArguments(void* source) : failing_(source, E_ACCESSDENIED) {}

    std::vector<Case> cases()
    {
        return {{"null argument", nullptr, E_INVALIDARG},
                {"no instance proxy", &plain_, E_INVALIDARG},
                {"box over null", &overNull_, E_POINTER},
                {"GetInstance fails", &failing_, E_ACCESSDENIED}};
    }
    // The references the members still hold on the boxes: 0 once each released what it took.
    long refs() const { return overNull_.refs() + failing_.refs(); }

private:
    PlainDispatch plain_;
    FakeBox overNull_{nullptr};
    FakeBox failing_;
};

// One boxing call as the manager saw it.
struct BoxCall {
    std::u16string name;
    void* object;
    bool copy;  // CreateCopyWrapper: the manager owns the object
};

// Records every boxing call. It answers with a FakeBox over the object (one reference, kept by the test
// through RetPar), or with `failure` when that is set (also to CanBox); heap copies are freed with their deleter when the
// manager goes, or at once when it fails, as the real manager does.
class RecordingManager final : public CStaticWrappersManager {
public:
    ~RecordingManager() override
    {
        for (auto& copy : copies_)
            copy.deleter(copy.object);
    }

    HRESULT CreateWrapper(LPCWSTR typeName, void* object, IDispatch** result) override
    {
        calls.push_back({typeName, object, false});
        return Answer(object, result);
    }

    HRESULT CreateCopyWrapper(LPCWSTR typeName, void* copy, NativeCopyDeleter deleter, IDispatch** result) override
    {
        calls.push_back({typeName, copy, true});
        if (FAILED(failure)) {
            deleter(copy);
            ++freedAtOnce;
            return failure;
        }
        copies_.push_back({copy, deleter});
        return Answer(copy, result);
    }

    // A member asks before it hands out ownership; the question boxes nothing.
    HRESULT CanBox(LPCWSTR) override
    {
        ++probes;
        return failure;
    }

    // The native object of the last box, as type T.
    template <class T>
    T* last() const
    {
        return static_cast<T*>(calls.back().object);
    }

    std::vector<BoxCall> calls;
    HRESULT failure = S_OK;
    int freedAtOnce = 0;
    int probes = 0;

private:
    HRESULT Answer(void* object, IDispatch** result)
    {
        if (FAILED(failure))
            return failure;
        boxes_.push_back(std::make_unique<FakeBox>(object));
        *result = boxes_.back().get();
        (*result)->AddRef();
        return S_OK;
    }

    struct Copy {
        void* object;
        NativeCopyDeleter deleter;
    };
    std::vector<Copy> copies_;
    std::vector<std::unique_ptr<FakeBox>> boxes_;
};

// Makes the wrapper object of one class over a native pointer and hands out its interface I.
template <class I>
ATL::CComPtr<I> MakeWrapper(HRESULT (*create)(void*, CStaticWrappersManager*, IDispatch**), void* instance,
                            CStaticWrappersManager* manager)
{
    ATL::CComPtr<IDispatch> dispatch;
    EXPECT_EQ(create(instance, manager, &dispatch), S_OK);
    ATL::CComPtr<I> typed;
    if (dispatch)
        dispatch->QueryInterface(__uuidof(I), reinterpret_cast<void**>(&typed));
    return typed;
}

// A new static wrappers manager as the host makes one; the test keeps it alive while it calls its boxes.
inline ATL::CComPtr<IWrappersManager> StaticManager()
{
    ATL::CComObject<CrkQtStaticWrappersManager>* created = nullptr;
    EXPECT_EQ(ATL::CComObject<CrkQtStaticWrappersManager>::CreateInstance(&created), S_OK);
    return ATL::CComPtr<IWrappersManager>(created);
}
