// Pictures: the members of the paint family whose bodies are written by hand.
#include "generated/bodies_paint.h"

// Qt answers a file of no known format with the empty name of a null byte array; the host is told "no
// format" by a null pointer.
RKW_MEMBER(QPicture_pictureFormat)
{
    if (!RetPar) return E_POINTER;
    return rkw::WithObjects<const QString>(
        [&](const QString& fileName) {
            const char* format = QPicture::pictureFormat(fileName);
            rkw::StoreRaw(RetPar, format && *format ? format : nullptr);
            return S_OK;
        },
        Par0);
}
