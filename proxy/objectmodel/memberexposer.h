// One member of a Qt class's type description: a meta-method (methodexposer.h) or a property
// (propertyexposer.h) that the class declares itself. It gives the description its FUNCDESC templates,
// one per accessor, and carries out the calls: it checks and converts the COM arguments, reaches the
// QObject through the host's instance object, and converts the result.
//
// Ownership: owned by its object exposer; the meta-object and the services outlive it.
// Threading: read-only after construction; Invoke runs on the calling thread, and so does the Qt code it
// calls, whatever thread owns the object.
#pragma once

#include <string>
#include <vector>

#include "objectmodel/qttyperegistry.h"
#include "resultvariant.h"
#include "typeinfo.h"

class QObject;
struct QMetaObject;

namespace rkQtObjectModel {

class IQtTypeDescriptionServices;

// The QObject of a call from the host's instance object (IQtObjectAccessor). E_INVALIDARG when the
// instance is null, does not answer IQtObjectAccessor or yields no object of class cls (a Qt call on an
// object of another class would run the wrong code on it); GetObject's failure as it is.
HRESULT ResolveInstanceObject(IUnknown* instance, const QMetaObject* cls, QObject** object);

// The scalars that one call converted from the host's arguments, each in a VARIANT of the call's own,
// freed with the object. Room for one per parameter of a Qt meta-call; nothing is initialised before use.
class ConvertedArguments {
public:
    static constexpr size_t kCapacity = 10;

    ConvertedArguments() = default;
    ConvertedArguments(const ConvertedArguments&) = delete;
    ConvertedArguments& operator=(const ConvertedArguments&) = delete;
    ~ConvertedArguments()
    {
        for (size_t i = 0; i < m_count; ++i)
            rkInprocHook::ClearResult(&m_values[i]);
    }

    // An empty VARIANT for the next argument's conversion.
    VARIANT* Add()
    {
        VARIANT* value = &m_values[m_count++];
        value->vt = VT_EMPTY;
        return value;
    }

private:
    VARIANT m_values[kCapacity];
    size_t m_count = 0;
};

class CrkQtMemberExposer {
public:
    CrkQtMemberExposer(const CrkQtMemberExposer&) = delete;
    CrkQtMemberExposer& operator=(const CrkQtMemberExposer&) = delete;
    virtual ~CrkQtMemberExposer() = default;

    // The member's name as Qt spells it.
    const std::u16string& Name() const { return m_name; }
    // Whether every type the member uses can travel through COM (the others stay out of the description).
    virtual bool IsSupported() const = 0;
    // One FUNCDESC template per accessor, in registration order; memid is MEMBERID_NIL.
    const std::vector<FUNCDESC>& FuncDescs() const { return m_funcs; }
    // A call of the member with the host's instance object: kind is the accessor's invoke kind as the
    // description registered it (one of FuncDescs()); result is null for a property write only.
    // DISP_E_MEMBERNOTFOUND for a kind the member has no accessor of.
    virtual HRESULT Invoke(INVOKEKIND kind, IDispatch* instance, DISPPARAMS* params, VARIANT* result) = 0;

protected:
    CrkQtMemberExposer(const QMetaObject* owner, IQtTypeDescriptionServices* services)
        : m_owner(owner), m_services(services)
    {
    }

    HRESULT ResolveObject(IDispatch* instance, QObject** object) const
    {
        return ResolveInstanceObject(instance, m_owner, object);
    }

    // Checks one argument for type and gives the pointer a Qt call reads it from. The host's VARIANT is
    // read and never changed: a scalar of another type is converted into a VARIANT of `converted`
    // (VariantChangeType, VARIANT_ALPHABOOL), and a reference of exactly the parameter's type is read, and
    // written by Qt, where it points. An object takes VT_DISPATCH, or a reference to a VARIANT holding
    // one, whose native pointer is taken by the rule of instanceargument.h: a box of the wrapper library,
    // of the parameter's class, gives its object (for a pointer type, `slot` then holds it); any other
    // object that answers IrkInstanceProxy gives the value, or for a pointer type the slot that holds the
    // pointer, as the proxy hands its results to the host's factory. A null IDispatch stands for a null
    // pointer when the type is a pointer (`slot` then holds it). DISP_E_TYPEMISMATCH for any other
    // argument, a box of another class and an object over no value included; the conversion's failure as
    // it is. The pointer given stays valid while `converted` lives.
    static HRESULT PrepareArgument(VARIANT* argument, const QtTypeDescriptor& type, void** slot,
                                   ConvertedArguments& converted, void** data)
    {
        // The usual argument, a scalar of the parameter's own type, is read where the VARIANT holds it.
        if (argument != nullptr && argument->vt == type.vt && type.readInPlace) {
            *data = &argument->llVal;
            return S_OK;
        }
        return PrepareConvertedArgument(argument, type, slot, converted, data);
    }

    // Hands an object result to the host's factory and returns it as VT_DISPATCH. On failure the result
    // is untouched and the buffer is freed.
    HRESULT BoxResult(IDispatch* instance, QtValueBuffer& buffer, const QtTypeDescriptor& type,
                      VARIANT* result) const;

    static FUNCDESC MakeFuncDesc(INVOKEKIND kind, VARTYPE result);

    const QMetaObject* const m_owner;
    IQtTypeDescriptionServices* const m_services;
    std::u16string m_name;
    std::vector<FUNCDESC> m_funcs;

private:
    // PrepareArgument for every argument but a scalar of the parameter's own type.
    static HRESULT PrepareConvertedArgument(VARIANT* argument, const QtTypeDescriptor& type, void** slot,
                                            ConvertedArguments& converted, void** data);
};

}  // namespace rkQtObjectModel
