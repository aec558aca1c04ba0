// Static type libraries: a type library served straight from constant tables that a generator writes as
// plain C++ arrays, and the registration that makes LoadTypeLib find the library a module embeds.
//
// ---- Table format ----------------------------------------------------------------------------------------
// One StaticTypeLibData names every table. All tables are constant data; nothing is parsed, sorted or
// copied when a library object is built, and every lookup is a binary search over an index the generator
// has sorted. Indices are 0-based. "slice [first, first + count)" means consecutive entries of a table.
//
// strings      One UTF-16 pool: NUL-terminated texts back to back, e.g.
//                  static constexpr char16_t kStrings[] = u"\0Library\0Iwrp_QWidget\0...";
//              A StaticStr is the offset (in char16_t units) of a text's first character. Offset 0 must
//              be the empty text; it means "no text" for documentation strings. Names are ASCII.
// types        StaticType, in library order (the order GetTypeInfo(index) uses). `guid` is the IID: write
//              it from the interface's own constant (`Iwrp_QWidget::iid`), so the C++ interface and the
//              table share one source. `kind` is TKIND_DISPATCH for the dual interfaces; a TKIND_DISPATCH
//              type derives from IDispatch, whose description this layer provides. `flags` are the
//              TYPEFLAG_* bits (0x1140 = FDISPATCHABLE | FOLEAUTOMATION | FDUAL).
//              Its functions are the slice [firstFunc, firstFunc + funcCount) of `funcs`, in the order of
//              the interface's virtual members: the i-th one sits in virtual-table slot 7 + i (after
//              IUnknown's three and IDispatch's four), so its recorded offset is (7 + i) * sizeof(void*)
//              and the SYSKIND is SYS_WIN64 or SYS_WIN32 by the word size the tables are compiled for.
// funcs        StaticFunc, all types' functions back to back. Every function is a method (INVOKE_FUNC)
//              returning HRESULT. Its parameters are the slice [firstParam, firstParam + paramCount) of
//              `params`, in declaration order; an [out, retval] parameter, if any, is the last one.
// params       StaticParam: name (Par0, Par1, ..., RetPar), base VARTYPE and pointer depth, PARAMFLAG_*
//              bits. The declared C++ type is the base type under `pointerDepth` pointers:
//                  INT           {VT_INT, 0}        IDispatch*   {VT_DISPATCH, 0}   VARIANT  {VT_VARIANT, 0}
//                  char*         {VT_UI1, 1}        IDispatch**  {VT_DISPATCH, 1}   void*    {VT_VOID, 1}
//                  [out, retval] char**  {VT_UI1, 2}              [in, out] LONG*  {VT_I4, 1}
//              Base types ITypeInfo::Invoke can pass: VT_I1, VT_I2, VT_I4, VT_I8, VT_UI1, VT_UI2,
//              VT_UI4, VT_UI8, VT_INT, VT_UINT, VT_R4, VT_R8, VT_CY, VT_DATE, VT_BOOL, VT_ERROR,
//              VT_BSTR, VT_DISPATCH, VT_UNKNOWN, VT_VARIANT, VT_DECIMAL; VT_VOID under a pointer only.
// custData     StaticCustData: GUID and a text served as a VT_BSTR VARIANT. The library's, each type's
//              and each function's custom data are slices of it, each slice sorted by GUID.
// typesByGuid  typeCount type indices sorted by GUID.
// names        StaticNameEntry: every type name and every function name of the library, sorted by folded
//              name (ties in any order). `func` is a function index into `funcs`, or kStaticNoFunc for
//              the type's own name.
// funcsByName  funcCount entries: for each type, the slice [firstFunc, firstFunc + funcCount) holds the
//              type's local function indices (0 .. funcCount - 1) sorted by folded name.
// funcsById    Same shape as funcsByName, sorted by MEMBERID as a signed 32-bit number.
//
// Orders, as a generator computes them:
//   GUID   compare Data1, Data2, Data3, then Data4[0..7], all unsigned: the order of the canonical
//          "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" text, and of Python's uuid.UUID.
//   folded name  ASCII letters lower-cased, then compared by UTF-16 code unit: Python's
//          sorted(names, key=str.lower) for ASCII names. Within one type no two functions may share a
//          folded name, since names are looked up case-insensitively.
//
// Rules the generator must keep (nothing checks them at run time):
//   - every StaticStr is an offset where a text starts; every index is in range;
//   - a type has at most 65535 functions (local indices are 16-bit); within a type, MEMBERIDs are
//     unique and folded names are unique; each funcsByName / funcsById slice is a permutation of
//     0 .. funcCount - 1 in its order;
//   - paramCount counts the [out, retval] parameter too; at most one, and it is the last, with a
//     pointerDepth of at least 1;
//   - `names` holds exactly one entry per type name and one per function name.
// Lookups by MEMBERID read the type's run table when the library has one; otherwise they first try the
// position the MEMBERID would have if the type's ids were one consecutive run, so such runs resolve
// without a search, and gaps cost a binary search.
//
// Optional tables (a generator that leaves them null gets binary searches and libffi calls instead):
// funcNameHashes  funcCount entries: StaticNameHash of each function's name.
// nameSlices      typeCount entries: each type's open-addressed name table, the slice
//                 [first, first + mask + 1) of nameSlots (a power of two, at least twice the type's
//                 function count, so every probe sequence meets an empty slot).
// nameSlots       0 for an empty slot, else a local function index + 1. A function whose hash is h sits
//                 at the first free slot from h & mask on, probing linearly (StaticHashProbe), inserted
//                 in local index order.
// idRuns          typeCount entries: each type's DISPIDs as one run from its lowest on, the slice
//                 [first, first + count) of idRunSlots; count 0 where the type has none (its ids are
//                 too far apart, or it has no functions), and its lookups then search funcsById.
// idRunSlots      0 where no function has the DISPID lowest + k, else its local function index + 1.
// thunks          the call thunks (StaticCallSlot<...>) of the distinct signatures the library uses.
// funcThunks      funcCount entries: the index into thunks of each function's signature.
//
// Sketch of generated code (fields in declaration order, see the structs below):
//   static constexpr char16_t kStrings[] = u"\0Library\0Iwrp_QWidget\0hasFocus\0RetPar\0Qt\0...";
//   static constexpr StaticParam kParams[] = {
//       // name, vt, pointerDepth, flags
//       {31, VT_BOOL, 1, PARAMFLAG_FOUT | PARAMFLAG_FRETVAL}, ...};
//   static constexpr StaticFunc kFuncs[] = {
//       // name, doc, memid, firstParam, paramCount, flags, firstCustData, custDataCount
//       {22, 0, 0x0D001000, 0, 1, 0, 2, 1}, ...};
//   static constexpr StaticType kTypes[] = {
//       // guid, name, doc, kind, flags, firstFunc, funcCount, firstCustData, custDataCount
//       {Iwrp_QWidget::iid, 9, 0, TKIND_DISPATCH, 0x1140, 0, 220, 1, 1}, ...};
//   static constexpr StaticCustData kCustData[] = {{kQtDataGuid, 38}, ...};
//   extern const StaticTypeLibData kTypeLib = {
//       kStrings, /* name */ 1, /* doc */ 0, kLibid, /* version */ 1, 0, /* lcid */ 0, /* libFlags */ 0,
//       /* library custom data */ 0, 1, kTypes, 643, kFuncs, 8031, kParams, kCustData, kTypesByGuid,
//       kNames, /* nameCount */ 8674, kFuncsByName, kFuncsById};
//   // at load: RegisterEmbeddedTypeLib(<this module's file path>, &kTypeLib); at unload: Unregister...

// ---- Lifetime and threading ------------------------------------------------------------------------------
// A module registers its library when it is loaded and unregisters it before it is unloaded. The library
// object lives while anyone holds a reference, but its tables are the module's memory: every reference
// must be released before the module goes away. All calls are thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "typeinfo.h"

typedef uint32_t StaticStr;  // offset into StaticTypeLibData::strings

inline constexpr uint32_t kStaticNoFunc = 0xFFFFFFFFu;
inline constexpr unsigned kStaticFirstSlot = 7;  // IUnknown's and IDispatch's virtual members come first
inline constexpr SYSKIND kStaticSysKind = sizeof(void*) == 8 ? SYS_WIN64 : SYS_WIN32;

struct StaticCustData {
    GUID guid;
    StaticStr text;
};

struct StaticParam {
    StaticStr name;
    VARTYPE vt;            // base type, see above
    uint8_t pointerDepth;  // number of pointers around the base type
    uint8_t flags;         // PARAMFLAG_*
};

struct StaticFunc {
    StaticStr name;
    StaticStr doc;  // 0: none
    MEMBERID memid;
    uint32_t firstParam;
    uint16_t paramCount;
    uint16_t flags;  // FUNCFLAG_*
    uint32_t firstCustData;
    uint32_t custDataCount;
};

struct StaticType {
    GUID guid;
    StaticStr name;
    StaticStr doc;  // 0: none
    uint16_t kind;   // TYPEKIND
    uint16_t flags;  // TYPEFLAG_*
    uint32_t firstFunc;
    uint32_t funcCount;
    uint32_t firstCustData;
    uint32_t custDataCount;
};

// A type's slice of an open-addressed table: slots [first, first + mask + 1).
struct StaticHashSlice {
    uint32_t first;
    uint32_t mask;
};

// A type's DISPIDs from `lowest` on: slots [first, first + count) of idRunSlots.
struct StaticIdRun {
    uint32_t first;
    uint32_t count;
    MEMBERID lowest;
};

// Calls virtual-table slot `slot` of `instance` with the parameter values args[0], args[1], ... (each
// the address of a value of the declared type) and returns the member's HRESULT.
typedef HRESULT (*StaticCallThunk)(void* instance, unsigned slot, void* const* args);

struct StaticNameEntry {
    uint32_t type;
    uint32_t func;  // index into funcs, or kStaticNoFunc
};

struct StaticTypeLibData {
    const char16_t* strings;
    StaticStr name;
    StaticStr doc;
    GUID libid;
    uint16_t majorVersion;
    uint16_t minorVersion;
    LCID lcid;
    uint16_t libFlags;  // LIBFLAG_*
    uint32_t firstCustData;
    uint32_t custDataCount;
    const StaticType* types;
    uint32_t typeCount;
    const StaticFunc* funcs;
    uint32_t funcCount;
    const StaticParam* params;
    const StaticCustData* custData;
    const uint32_t* typesByGuid;
    const StaticNameEntry* names;
    uint32_t nameCount;
    const uint16_t* funcsByName;
    const uint16_t* funcsById;
    const uint32_t* funcNameHashes = nullptr;
    const StaticHashSlice* nameSlices = nullptr;
    const uint32_t* nameSlots = nullptr;
    const StaticCallThunk* thunks = nullptr;
    const uint16_t* funcThunks = nullptr;
    const StaticIdRun* idRuns = nullptr;
    const uint16_t* idRunSlots = nullptr;
};

// The hash of a name with ASCII letters folded to lower case, four UTF-16 code units to a 64-bit word:
// each word (the last one partial, possibly empty) is XORed into the state, which is then multiplied by
// kStaticHashMultiplier modulo 2^64; the hash is the state's upper half. A generator computes the same.
inline constexpr uint64_t kStaticHashMultiplier = 0x9E3779B97F4A7C15ull;
inline uint32_t StaticNameHash(const char16_t* name)
{
    uint64_t state = 0;
    for (;; name += 4) {
        uint64_t word = 0;
        for (unsigned k = 0; k < 4; ++k) {
            const unsigned c = name[k];
            if (c == 0)
                return static_cast<uint32_t>(((state ^ word) * kStaticHashMultiplier) >> 32);
            word |= static_cast<uint64_t>(c | (c - u'A' < 26u ? 0x20u : 0u)) << (16 * k);
        }
        state = (state ^ word) * kStaticHashMultiplier;
    }
}

// Whether two names are equal with ASCII letters folded, as the name tables compare them.
inline bool StaticSameName(const char16_t* a, const char16_t* b)
{
    for (;; ++a, ++b) {
        const unsigned x = *a, y = *b;
        if (x != y && (x | 0x20u) != (y | 0x20u))
            return false;
        if (x != y && !((x | 0x20u) - u'a' < 26u))
            return false;
        if (x == 0)
            return true;
    }
}

// Slot k of the probe sequence of `hash` in a table of mask + 1 slots.
inline uint32_t StaticHashProbe(uint32_t hash, uint32_t k, uint32_t mask) { return (hash + k) & mask; }

// The call thunk of a signature: calls the member with `this` and each parameter as declared, exactly as
// a C++ caller of the interface would (STDMETHODCALLTYPE members take `this` as a first argument).
template <class... Params, size_t... Index>
HRESULT StaticCallSlotWith(void* instance, unsigned slot, void* const* args, std::index_sequence<Index...>)
{
    using Member = HRESULT (*)(void*, Params...);
    const Member member = reinterpret_cast<Member>((*static_cast<void* const* const*>(instance))[slot]);
    (void)args;
    return member(instance, *static_cast<Params*>(args[Index])...);
}

template <class... Params>
HRESULT StaticCallSlot(void* instance, unsigned slot, void* const* args)
{
    return StaticCallSlotWith<Params...>(instance, slot, args, std::index_sequence_for<Params...>());
}

// Makes LoadTypeLib(modulePath) give a library over `data`, which must stay valid until it is
// unregistered. E_INVALIDARG for a null argument; HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS) when the path
// is registered already.
extern "C" PLATFORM_API HRESULT RegisterEmbeddedTypeLib(const char16_t* modulePath,
                                                        const StaticTypeLibData* data);
// Forgets the path; TYPE_E_LIBNOTREGISTERED when it was not registered.
extern "C" PLATFORM_API HRESULT UnregisterEmbeddedTypeLib(const char16_t* modulePath);

// Virtual-table slot of a virtual member function, read from the pointer-to-member representation of the
// Itanium C++ ABI on x86 (1 + the slot's byte offset); -1 for a non-virtual member. Lets a test prove,
// for the compiler in use, that an interface's members sit where its table says.
template <class C, class F>
std::ptrdiff_t StaticVtableSlot(F C::*member)
{
    struct {
        std::uintptr_t ptr;
        std::ptrdiff_t adj;
    } rep;
    static_assert(sizeof(member) == sizeof(rep), "unexpected pointer-to-member layout");
    std::memcpy(&rep, &member, sizeof rep);
    return (rep.ptr & 1) ? static_cast<std::ptrdiff_t>((rep.ptr - 1) / sizeof(void*)) : -1;
}
