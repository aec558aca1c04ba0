// QKeySequence: the members of the windows family whose bodies are written by hand.
#include "generated/bodies_windows.h"

// A key sequence holds four key slots; an index past them would read beyond the sequence's data.
RKW_MEMBER(QKeySequence_operator_INDEXING)
{
    QKeySequence* self = static_cast<QKeySequence*>(m_pInstance);
    if (!self || !RetPar) return E_POINTER;
    constexpr UINT keyCount = 4;
    if (Par0 >= keyCount) return DISP_E_BADINDEX;
    rkw::StoreValue(RetPar, (*self)[Par0]);
    return S_OK;
}
