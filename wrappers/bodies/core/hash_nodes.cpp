// Hash nodes: the members of the core family whose bodies are written by hand.
#include "generated/bodies_core.h"

// Where these interfaces were declared, the node of an int key kept the key in the place of its hash value,
// so same_key compared the given hash value with the key itself; Qt 5 keeps a salted hash there, so the key
// is compared directly.
RKW_MEMBER(QHashNode_int_QHashDummyValue__same_key)
{
    auto* self = rkw::Wrapped<const QHashNode<int,QHashDummyValue>>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    rkw::StoreValue(RetPar, Par0 == static_cast<UINT>(self->key));
    return S_OK;
}

RKW_MEMBER(QHashNode_int_QString__same_key)
{
    auto* self = rkw::Wrapped<const QHashNode<int,QString>>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    rkw::StoreValue(RetPar, Par0 == static_cast<UINT>(self->key));
    return S_OK;
}

RKW_MEMBER(QHashNode_int_void____same_key)
{
    auto* self = rkw::Wrapped<const QHashNode<int,void *>>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    rkw::StoreValue(RetPar, Par0 == static_cast<UINT>(self->key));
    return S_OK;
}

RKW_MEMBER(QHashNode_int_void____cdecl___void_____same_key)
{
    auto* self = rkw::Wrapped<const QHashNode<int,void (*)(void)>>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    rkw::StoreValue(RetPar, Par0 == static_cast<UINT>(self->key));
    return S_OK;
}

RKW_MEMBER(QHashNode_QString_QHashDummyValue__same_key)
{
    auto* self = rkw::Wrapped<const QHashNode<QString,QHashDummyValue>>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par1, false, &a0, rkw::BoxedClass<QString>()); FAILED(hr)) return hr;
    rkw::StoreValue(RetPar, self->same_key(Par0, *static_cast<const QString*>(a0)));
    return args.Last();
}

RKW_MEMBER(QHashNode_QString_void____same_key)
{
    auto* self = rkw::Wrapped<const QHashNode<QString,void *>>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    rkw::ObjectArgs<1> args;
    void* a0 = nullptr;
    if (HRESULT hr = args.Get(Par1, false, &a0, rkw::BoxedClass<QString>()); FAILED(hr)) return hr;
    rkw::StoreValue(RetPar, self->same_key(Par0, *static_cast<const QString*>(a0)));
    return args.Last();
}

RKW_MEMBER(QHashNode_void___QByteArray__same_key)
{
    auto* self = rkw::Wrapped<const QHashNode<void *,QByteArray>>(m_pInstance, RetPar, Par1);
    if (!self) return E_POINTER;
    rkw::StoreValue(RetPar, self->same_key(Par0, *Par1));
    return S_OK;
}

RKW_MEMBER(QHashNode_int___QHashDummyValue__same_key)
{
    auto* self = rkw::Wrapped<const QHashNode<int *,QHashDummyValue>>(m_pInstance, RetPar, Par1);
    if (!self) return E_POINTER;
    rkw::StoreValue(RetPar, self->same_key(Par0, *Par1));
    return S_OK;
}
