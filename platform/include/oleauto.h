// OLE Automation values: BSTR allocation, VARIANT lifetime and type coercion, DECIMAL and DATE helpers.
//
// Ownership follows OLE Automation: a BSTR belongs to whoever holds it and is freed with SysFreeString;
// a VARIANT owns its BSTR, interface reference or SAFEARRAY unless VT_BYREF is set, and VariantClear
// releases it. Every function here is thread-safe: none keeps state between calls.
//
// Number and date text is always the en-US form ("1234.5", "1/31/2024 1:05:00 PM"), whatever the LCID:
// this layer carries no locale tables, and LOCALE_USER_DEFAULT, LOCALE_SYSTEM_DEFAULT, LOCALE_INVARIANT
// and 0 all name that form here. VARIANT_NOUSEROVERRIDE therefore changes nothing.
#pragma once

#include "wintypes.h"

typedef int64_t LONG64;
typedef uint64_t ULONG64;
typedef BSTR* LPBSTR;
typedef DECIMAL* LPDECIMAL;

// ---- Flags and results --------------------------------------------------------------------------------
// VariantChangeType(Ex) flags.
#define VARIANT_NOVALUEPROP 0x01     // a VT_DISPATCH source is not asked for its default member
#define VARIANT_ALPHABOOL 0x02       // VT_BOOL to text gives "True"/"False" instead of "-1"/"0"
#define VARIANT_NOUSEROVERRIDE 0x04  // no user overrides exist here
#define VARIANT_LOCALBOOL 0x10       // as VARIANT_ALPHABOOL (the local words are the English ones)
#define VARIANT_USE_NLS 0x80         // a VT_DATE becomes text with its time even at midnight

// VarBstrFromDate flag (VARIANT_USE_NLS passes it on): the date and the time are always written.
#define LOCALE_USE_NLS 0x10000000

// VarBstrCmp and VarDecCmp results.
#define VARCMP_LT 0
#define VARCMP_EQ 1
#define VARCMP_GT 2
#define VARCMP_NULL 3

// VarBstrCmp flags: what the comparison leaves out.
#define NORM_IGNORECASE 0x00000001      // case, and full width against normal width
#define NORM_IGNORENONSPACE 0x00000002  // accents
#define NORM_IGNORESYMBOLS 0x00000004   // blanks, punctuation and signs
#define NORM_IGNOREKANATYPE 0x00010000  // hiragana against katakana
#define NORM_IGNOREWIDTH 0x00020000     // full width against normal width
#define NORM_IGNOREKASHIDA 0x00040000   // the Arabic kashida

// DATE range: 1/1/100 to 12/31/9999.
#define DATE_MIN (-657434.0)
#define DATE_MAX 2958465.0

// ---- BSTR ---------------------------------------------------------------------------------------------
// A BSTR points at UTF-16 text preceded by its length in bytes (4 bytes) and followed by a NUL character.
// Embedded NULs are kept; a null BSTR is the empty string. Allocation failure gives a null result.
extern "C" PLATFORM_API BSTR SysAllocString(const OLECHAR* psz);
// Copies ui characters from strIn; with a null strIn the ui characters are left uninitialised.
extern "C" PLATFORM_API BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui);
// Copies len bytes (which may be odd) from psz, or leaves them uninitialised when psz is null.
extern "C" PLATFORM_API BSTR SysAllocStringByteLen(LPCSTR psz, UINT len);
// Replace *pbstr by a copy of psz (which may point into *pbstr); FALSE and *pbstr unchanged on failure.
extern "C" PLATFORM_API INT SysReAllocString(BSTR* pbstr, const OLECHAR* psz);
extern "C" PLATFORM_API INT SysReAllocStringLen(BSTR* pbstr, const OLECHAR* psz, UINT len);
extern "C" PLATFORM_API UINT SysStringLen(BSTR pbstr);
extern "C" PLATFORM_API UINT SysStringByteLen(BSTR bstr);
extern "C" PLATFORM_API void SysFreeString(BSTR bstrString);

// With LOCALE_NEUTRAL (0) compares the bytes, an odd last byte included, and a text that is the start of
// the other sorts first. With any other LCID orders as the en-US sort does, honouring the NORM_* flags:
// by letters first, then accents, then case (lower before upper); digits after symbols and before letters;
// hyphens and apostrophes only where all else is equal; NUL and control characters not at all ("a" equals
// "a" followed by NUL). An odd last byte counts as the character it makes with the zero byte after it. A null
// BSTR equals an empty one, and either sorts before any text with a length, NUL characters alone included.
// Returns VARCMP_LT, VARCMP_EQ or VARCMP_GT.
extern "C" PLATFORM_API HRESULT VarBstrCmp(BSTR bstrLeft, BSTR bstrRight, LCID lcid, ULONG dwFlags);
// *pbstrResult receives a new BSTR holding left followed by right (null counts as empty).
extern "C" PLATFORM_API HRESULT VarBstrCat(BSTR bstrLeft, BSTR bstrRight, LPBSTR pbstrResult);

// ---- VARIANT ------------------------------------------------------------------------------------------
extern "C" PLATFORM_API void VariantInit(VARIANTARG* pvarg);
// Releases what the VARIANT owns and leaves it VT_EMPTY; DISP_E_BADVARTYPE (and nothing touched) for a
// type a VARIANT cannot hold.
extern "C" PLATFORM_API HRESULT VariantClear(VARIANTARG* pvarg);
// Deep copy: BSTRs duplicated (a null one becomes an empty one), interfaces AddRef'ed, arrays copied; a
// VT_BYREF copies the pointer only.
// The destination is released and replaced only once the copy is complete; on failure it is unchanged.
extern "C" PLATFORM_API HRESULT VariantCopy(VARIANTARG* pvargDest, const VARIANTARG* pvargSrc);
// As VariantCopy, but a VT_BYREF source (VT_BYREF|VT_VARIANT included) is copied by value.
extern "C" PLATFORM_API HRESULT VariantCopyInd(VARIANT* pvarDest, const VARIANTARG* pvargSrc);
// Converts pvarSrc to type vt into pvargDest (which may be pvarSrc). The source is never changed; the
// destination is replaced only on success. DISP_E_TYPEMISMATCH when the types do not convert, the text
// is not a value or a VT_BYREF source points nowhere, DISP_E_OVERFLOW when the value does not fit,
// DISP_E_BADVARTYPE for an invalid type. A VT_BOOL converts as the 16-bit number it holds, except to
// VT_DECIMAL, which is -1 for any value but 0; between the signed and unsigned integer types of one width
// the bits are kept (VT_I4 -1 is VT_UI4 4294967295). A VT_ARRAY|VT_UI1 and a VT_BSTR convert into each
// other byte for byte. Text becomes a VT_BOOL from a number, from "True" or "False" in any case, or from
// "#TRUE#" or "#FALSE#" in upper case only, with or without VARIANT_LOCALBOOL (which adds the locale's own
// words, the English ones here). Text becomes a VT_DATE as VarDateFromStr reads it. From a VT_I8, the values
// at the currency's bounds, +-922337203685477, overflow a VT_CY, as they do on Windows.
extern "C" PLATFORM_API HRESULT VariantChangeType(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc,
                                                  USHORT wFlags, VARTYPE vt);
extern "C" PLATFORM_API HRESULT VariantChangeTypeEx(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc,
                                                    LCID lcid, USHORT wFlags, VARTYPE vt);

// ---- DECIMAL ------------------------------------------------------------------------------------------
// A DECIMAL is a 96-bit magnitude divided by 10^scale (scale 0..28) with a sign; E_INVALIDARG for a
// larger scale. Results that need more digits round half to even; DISP_E_OVERFLOW when out of range.
extern "C" PLATFORM_API HRESULT VarDecFromI4(LONG lIn, DECIMAL* pdecOut);
extern "C" PLATFORM_API HRESULT VarDecFromI8(LONG64 i64In, DECIMAL* pdecOut);
extern "C" PLATFORM_API HRESULT VarDecFromUI8(ULONG64 ui64In, DECIMAL* pdecOut);
// Takes the double's 15 significant digits, so 0.1 gives exactly 0.1.
extern "C" PLATFORM_API HRESULT VarDecFromR8(DOUBLE dblIn, DECIMAL* pdecOut);
extern "C" PLATFORM_API HRESULT VarDecFromStr(LPCOLESTR strIn, LCID lcid, ULONG dwFlags, DECIMAL* pdecOut);
extern "C" PLATFORM_API HRESULT VarR8FromDec(const DECIMAL* pdecIn, DOUBLE* pdblOut);
extern "C" PLATFORM_API HRESULT VarI8FromDec(const DECIMAL* pdecIn, LONG64* pi64Out);
// Text without trailing zeros after the decimal point ("1.5" for 1.50).
extern "C" PLATFORM_API HRESULT VarBstrFromDec(const DECIMAL* pdecIn, LCID lcid, ULONG dwFlags,
                                               BSTR* pbstrOut);
// Returns VARCMP_LT, VARCMP_EQ or VARCMP_GT comparing the values (1.0 equals 1.00).
extern "C" PLATFORM_API HRESULT VarDecCmp(LPDECIMAL pdecLeft, LPDECIMAL pdecRight);

// ---- DATE ---------------------------------------------------------------------------------------------
// A DATE counts days since 12/30/1899 00:00; the fraction is the time of day. Before that day the
// fraction counts away from zero: -1.25 is 12/29/1899 06:00.
// Both return TRUE on success and FALSE for a value outside DATE_MIN..DATE_MAX or an invalid SYSTEMTIME.
// Times are rounded to whole seconds; wMilliseconds is ignored on input and 0 on output.
extern "C" PLATFORM_API INT VariantTimeToSystemTime(DOUBLE vtime, LPSYSTEMTIME lpSystemTime);
extern "C" PLATFORM_API INT SystemTimeToVariantTime(LPSYSTEMTIME lpSystemTime, DOUBLE* pvtime);
// Reads the en-US forms: a date ("1/31/2024", "31/1/2024" when the first number cannot be a month,
// "2024-01-31", "31 January, 2024", "31-Jan-2024", "Jan 31 2024"), a time ("13:05", "1:05:09 PM", "1 pm",
// "1.05" with '.' between the fields), or both in either order. The year has three or four digits. A
// null or unreadable text gives DISP_E_TYPEMISMATCH. The LCID and the flags change nothing.
extern "C" PLATFORM_API HRESULT VarDateFromStr(LPCOLESTR strIn, LCID lcid, ULONG dwFlags, DATE* pdateOut);
// "M/D/YYYY h:mm:ss AM"; the date alone at midnight, the time alone on 12/30/1899, unless dwFlags holds
// LOCALE_USE_NLS, which writes both always.
extern "C" PLATFORM_API HRESULT VarBstrFromDate(DATE dateIn, LCID lcid, ULONG dwFlags, BSTR* pbstrOut);
