"""Open-addressed hash tables over names and DISPIDs, laid out at generation time.

The hashes are those of platform/include/statictypelib.h (StaticNameHash, StaticHashProbe): ASCII letters
folded to lower case, four UTF-16 code units to a 64-bit word, multiply by a constant modulo 2^64. A table
has a power-of-two number of slots, at least twice its entries, so every probe sequence meets an empty
slot; 0 marks an empty slot.
"""
MULTIPLIER = 0x9E3779B97F4A7C15
MASK64 = (1 << 64) - 1


def name_hash(name):
    """StaticNameHash of an ASCII name."""
    units = [ord(c) | 0x20 if 'A' <= c <= 'Z' else ord(c) for c in name]
    state = 0
    for start in range(0, len(units) + 1, 4):
        word = 0
        for k, unit in enumerate(units[start:start + 4]):
            word |= unit << (16 * k)
        state = ((state ^ word) * MULTIPLIER) & MASK64
    return state >> 32


def id_hash(dispid):
    """The hash of a DISPID (as an unsigned 32-bit number) in the DISPID tables."""
    return (((dispid & 0xFFFFFFFF) * MULTIPLIER) & MASK64) >> 32


def table(entries):
    """The slots of a table holding (hash, value) entries, each value non-zero, inserted in order."""
    size = 1
    while size < 2 * len(entries):
        size *= 2
    slots = [0] * size
    for hash_, value in entries:
        k = 0
        while slots[(hash_ + k) & (size - 1)]:
            k += 1
        slots[(hash_ + k) & (size - 1)] = value
    return slots
