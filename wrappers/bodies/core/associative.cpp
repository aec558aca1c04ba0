// Maps, hashes and sets: the members of the core family whose bodies are written by hand (part 1 of 3).
#include "generated/bodies_core.h"

// The host reads an element or walks a container through these; a position that is on no entry (null, or
// the end) is refused with DISP_E_BADINDEX rather than read (wrappers/bodies/helpers/node_positions.h).

RKW_MEMBER(QHash_int_void____insert)
{
    using W = QHash<int,void *>;
    W* self = static_cast<W*>(m_pInstance);
    if (!self || !RetPar || !Par0 || !Par1) return E_POINTER;
    return rkw::BoxCopy<W::iterator>(m_pManager, u"QHash<int,void *>::iterator", RetPar, [&]() -> decltype(auto) { return self->insert(*Par0, *Par1); });
}
