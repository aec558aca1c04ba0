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
// Lookups by MEMBERID first try the position the MEMBERID would have if the type's ids were one
// consecutive run, so such runs resolve without a search; gaps only cost a binary search.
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
};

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
