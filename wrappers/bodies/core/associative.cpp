// Maps, hashes and sets: the members of the core family whose bodies are written by hand (part 1 of 3).
#include "generated/bodies_core.h"

// The host reads an element or walks a container through these; a position that is on no entry (null, or
// the end) is refused with DISP_E_BADINDEX rather than read (wrappers/bodies/node_positions.h).

RKW_MEMBER(QMap_int_int__operator_INDEXING)
{
    using W = QMap<int,int>;
    W* self = static_cast<W*>(m_pInstance);
    if (!self || !RetPar || !Par0) return E_POINTER;
    rkw::StoreValue(RetPar, (*self)[*Par0]);
    return S_OK;
}

RKW_MEMBER(QMap_QString_QStringList__operator_INDEXING)
{
    using W = QMap<QString,QStringList>;
    W* self = static_cast<W*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par0, false, &a0); FAILED(hr)) return hr;
    return rkw::BoxCopy<QStringList>(m_pManager, u"QStringList", RetPar, [&]() -> decltype(auto) { return (*self)[*static_cast<const QString*>(a0)]; });
}

RKW_MEMBER(QMap_QString_QVariant__operator_INDEXING)
{
    using W = QMap<QString,QVariant>;
    W* self = static_cast<W*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par0, false, &a0); FAILED(hr)) return hr;
    return rkw::BoxCopy<QVariant>(m_pManager, u"QVariant", RetPar, [&]() -> decltype(auto) { return (*self)[*static_cast<const QString*>(a0)]; });
}

RKW_MEMBER(QMap_QString_QMap_QString_QVariant____operator_INDEXING)
{
    using W = QMap<QString,QMap<QString,QVariant> >;
    W* self = static_cast<W*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par0, false, &a0); FAILED(hr)) return hr;
    return rkw::BoxCopy<QMap<QString,QVariant> >(m_pManager, u"QMap<QString,QVariant>", RetPar, [&]() -> decltype(auto) { return (*self)[*static_cast<const QString*>(a0)]; });
}

RKW_MEMBER(QHash_int_void____insert)
{
    using W = QHash<int,void *>;
    W* self = static_cast<W*>(m_pInstance);
    if (!self || !RetPar || !Par0 || !Par1) return E_POINTER;
    return rkw::BoxCopy<W::iterator>(m_pManager, u"QHash<int,void *>::iterator", RetPar, [&]() -> decltype(auto) { return self->insert(*Par0, *Par1); });
}

// A multi-hash is a hash with no fields of its own: its destructor is the hash's.
RKW_MEMBER(QMultiHash_QObject_const___int__DTOR_QMultiHash_QObject_const___int_)
{
    using W = QHash<const QObject *,int>;
    W* self = static_cast<W*>(m_pInstance);
    if (!self) return E_POINTER;
    self->W::~W();
    return S_OK;
}

RKW_MEMBER(QMultiHash_QObject___QObject______DTOR_QMultiHash_QObject___QObject_____)
{
    using W = QHash<QObject *,QObject **>;
    W* self = static_cast<W*>(m_pInstance);
    if (!self) return E_POINTER;
    self->W::~W();
    return S_OK;
}
