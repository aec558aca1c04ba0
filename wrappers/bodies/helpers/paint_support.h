// What the bodies of the paint family share beyond member_support.h: the range of a rectangle built from
// integers, the bytes of a one-bit image's rows, and the palette's packed word of current colour group and
// resolve mask.
//
// Threading: nothing here keeps state.
#pragma once

#include <QImage>
#include <QPalette>
#include <QSize>

#include <climits>
#include <cstring>

namespace rkw {

// Whether the far edge of a span that starts at `start` and is `length` long (start + length - 1, as QRect
// computes its right and bottom edges) is an int.
inline bool EdgeFitsInt(int start, int length)
{
    const long long edge = static_cast<long long>(start) + length - 1;
    return edge >= INT_MIN && edge <= INT_MAX;
}

// The bytes that QBitmap::fromData copies for an image of `size`: (width + 7) / 8 for each row, counted
// without overflow; -1 for a negative width with rows, for which Qt would copy a negative count.
inline long long MonoBitsBytes(const QSize& size)
{
    if (size.height() <= 0)
        return 0;
    if (size.width() < 0)
        return -1;
    return (static_cast<long long>(size.width()) + 7) / 8 * size.height();
}

// Whether a format is one of the one-bit formats that QBitmap::fromData takes.
inline bool IsMonoFormat(int format)
{
    return format == QImage::Format_Mono || format == QImage::Format_MonoLSB;
}

// A palette keeps its current colour group (low 4 bits) and its resolve mask (the 28 bits above) in one
// 32-bit word after its private data pointer. The word is read and written as it is, since a group number
// outside QPalette::ColorGroup is not a value of that enumeration.
class PaletteWord {
public:
    static constexpr unsigned kGroupBits = 4;
    static constexpr quint32 kGroupMask = (1u << kGroupBits) - 1;

    explicit PaletteWord(QPalette& palette)
        : at_(reinterpret_cast<unsigned char*>(&palette) + sizeof(void*))
    {
        static_assert(sizeof(QPalette) >= sizeof(void*) + sizeof(quint32), "a palette holds its word after d");
    }

    quint32 group() const { return read() & kGroupMask; }
    quint32 resolveMask() const { return read() >> kGroupBits; }
    void setGroup(quint32 group) { write((read() & ~kGroupMask) | (group & kGroupMask)); }
    void setResolveMask(quint32 mask) { write((read() & kGroupMask) | (mask << kGroupBits)); }

private:
    quint32 read() const
    {
        quint32 word;
        std::memcpy(&word, at_, sizeof word);
        return word;
    }
    void write(quint32 word) { std::memcpy(at_, &word, sizeof word); }

    unsigned char* at_;
};

}  // namespace rkw
