// The untyped list core: the members of the core family whose bodies are written by hand.
#include "generated/bodies_core.h"

// The untyped list core works on raw nodes. Nodes of data that another list shares, or of Qt's static
// empty data, are not this object's to change.
RKW_MEMBER(QListData_append)
{
    auto* self = rkw::Wrapped<QListData>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    if (self->d->ref.isShared()) return E_ACCESSDENIED;
    *RetPar = self->append();
    return S_OK;
}

RKW_MEMBER(QListData_prepend)
{
    auto* self = rkw::Wrapped<QListData>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    if (self->d->ref.isShared()) return E_ACCESSDENIED;
    *RetPar = self->prepend();
    return S_OK;
}

RKW_MEMBER(QListData_insert)
{
    auto* self = rkw::Wrapped<QListData>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    if (self->d->ref.isShared()) return E_ACCESSDENIED;
    if (!rkw::SpanWithin(self->size(), Par0, 0)) return DISP_E_BADINDEX;
    *RetPar = self->insert(Par0);
    return S_OK;
}

RKW_MEMBER(QListData_erase)
{
    auto* self = rkw::Wrapped<QListData>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    if (self->d->ref.isShared()) return E_ACCESSDENIED;
    if (!rkw::WithinRange(self->begin(), self->end(), Par0, 1)) return DISP_E_BADINDEX;
    *RetPar = self->erase(Par0);
    return S_OK;
}

RKW_MEMBER(QListData_move)
{
    auto* self = rkw::Wrapped<QListData>(m_pInstance);
    if (!self) return E_POINTER;
    if (self->d->ref.isShared()) return E_ACCESSDENIED;
    if (!rkw::SpanWithin(self->size(), Par0, 1) || !rkw::SpanWithin(self->size(), Par1, 1)) return DISP_E_BADINDEX;
    self->move(Par0, Par1);
    return S_OK;
}

RKW_MEMBER(QListData_remove)
{
    auto* self = rkw::Wrapped<QListData>(m_pInstance);
    if (!self) return E_POINTER;
    if (self->d->ref.isShared()) return E_ACCESSDENIED;
    if (!rkw::SpanWithin(self->size(), Par0, 1)) return DISP_E_BADINDEX;
    self->remove(Par0);
    return S_OK;
}

RKW_MEMBER(QListData_remove_2)
{
    auto* self = rkw::Wrapped<QListData>(m_pInstance);
    if (!self) return E_POINTER;
    if (self->d->ref.isShared()) return E_ACCESSDENIED;
    if (!rkw::SpanWithin(self->size(), Par0, Par1)) return DISP_E_BADINDEX;
    self->remove(Par0, Par1);
    return S_OK;
}

// The node array may not shrink below the nodes in use.
RKW_MEMBER(QListData_realloc)
{
    auto* self = rkw::Wrapped<QListData>(m_pInstance);
    if (!self) return E_POINTER;
    if (self->d->ref.isShared()) return E_ACCESSDENIED;
    if (Par0 < self->d->end) return E_INVALIDARG;
    self->realloc(Par0);
    return S_OK;
}

RKW_MEMBER(QListData_isEmpty)
{
    return rkw::ReadValue<QListData>(m_pInstance, RetPar, [](QListData& self) { return self.isEmpty() ? 1 : 0; });
}

RKW_MEMBER(QListData_size)
{
    return rkw::ReadValue<QListData>(m_pInstance, RetPar, [](QListData& self) { return self.size(); });
}

// A node address: those of the nodes in use and the end.
RKW_MEMBER(QListData_at)
{
    auto* self = rkw::Wrapped<QListData>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    if (!rkw::SpanWithin(self->size(), Par0, 0)) return DISP_E_BADINDEX;
    *RetPar = self->at(Par0);
    return S_OK;
}

RKW_MEMBER(QListData_begin)
{
    auto* self = rkw::Wrapped<QListData>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    *RetPar = self->begin();
    return S_OK;
}

RKW_MEMBER(QListData_end)
{
    auto* self = rkw::Wrapped<QListData>(m_pInstance, RetPar);
    if (!self) return E_POINTER;
    *RetPar = self->end();
    return S_OK;
}
