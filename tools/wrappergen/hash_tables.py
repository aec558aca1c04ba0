"""Open-addressed hash tables over names and DISPIDs, laid out at generation time.

The hashes are those of platform/include/statictypelib.h (StaticNameHash, StaticHashProbe): ASCII letters
folded to lower case, four UTF-16 code units to a 64-bit word, multiply by a constant modulo 2^64; and the
window keys of wrappers/exposers/windowkey.h, which mix the same way only the length and three words. A table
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


def _fold(unit):
    return unit | 0x20 if ord('A') <= unit <= ord('Z') else unit


def window_key(name, fold=False):
    """WindowKey of an ASCII name: its length, then its first, last and middle four units (one word, padded
    with zeros, when it has fewer than four), letters folded to lower case when `fold` is set."""
    units = [_fold(ord(c)) if fold else ord(c) for c in name]

    def word(at):
        return sum(unit << (16 * k) for k, unit in enumerate(units[at:at + 4]))

    def mix(state, value):
        return ((state ^ value) * MULTIPLIER) & MASK64

    state = mix(0, len(units))
    if len(units) < 4:
        state = mix(state, word(0))
    else:
        state = mix(mix(mix(state, word(0)), word(len(units) - 4)), word(len(units) // 2 - 2))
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
