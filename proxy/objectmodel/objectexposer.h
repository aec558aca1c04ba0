// The object exposer of one Qt class: its own members (the meta-methods, then the properties that the
// class declares itself, each one that can travel through COM), its superclass's exposer, and its type
// description, made on first request and kept for the exposer's life.
//
// Ownership: made and held by the class registry (classregistry.h) through shared pointers; the type
// description holds one too, so that a description the host still holds after the registry was cleared
// keeps working. The exposer holds its description until ReleaseTypeInfo, which the registry calls when
// it lets the exposer go (the two would otherwise keep each other alive); from then on it keeps none, so
// a description asked for afterwards (a superclass's, through a description the host kept) goes with its
// last reference.
//
// Threading: read-only after construction but for the cached description, which a mutex guards, so each
// class gets exactly one description however many threads ask at once.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "atl/atlcomcli.h"
#include "memberexposer.h"
#include "typeinfo.h"

struct QMetaObject;

namespace rkQtObjectModel {

class IQtTypeDescriptionServices;

class CrkQtObjectExposer : public std::enable_shared_from_this<CrkQtObjectExposer> {
public:
    // meta: the class (static Qt data, never null); superclass: the exposer of meta's superclass (null for
    // a class without one).
    CrkQtObjectExposer(const QMetaObject* meta, std::shared_ptr<CrkQtObjectExposer> superclass,
                       IQtTypeDescriptionServices* services);

    const QMetaObject* MetaObject() const { return m_meta; }
    const std::u16string& ClassName() const { return m_className; }
    const std::shared_ptr<CrkQtObjectExposer>& Superclass() const { return m_superclass; }
    IQtTypeDescriptionServices* Services() const { return m_services; }
    const std::vector<std::unique_ptr<CrkQtMemberExposer>>& Members() const { return m_members; }

    // The class's type description with a new reference; made on the first call (a failure is returned
    // and the next call tries again), and on every call after ReleaseTypeInfo.
    HRESULT GetTypeInfo(ITypeInfo** result);
    // Drops the cached description, and keeps none from now on.
    void ReleaseTypeInfo();

    // A call of member index (a position in Members()); DISP_E_MEMBERNOTFOUND outside the range.
    HRESULT InvokeMember(size_t index, IDispatch* instance, DISPPARAMS* params, VARIANT* result);

private:
    const QMetaObject* const m_meta;
    const std::shared_ptr<CrkQtObjectExposer> m_superclass;
    IQtTypeDescriptionServices* const m_services;
    std::u16string m_className;
    std::vector<std::unique_ptr<CrkQtMemberExposer>> m_members;
    std::mutex m_typeInfoMutex;
    ATL::CComPtr<ITypeInfo> m_typeInfo;
    bool m_released = false;  // guarded by m_typeInfoMutex
};

}  // namespace rkQtObjectModel
