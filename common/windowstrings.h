// Texts published for a window under a prefix, in named page-file-backed file mappings, so that any code
// that shares this process's mapping names can read them back from the window and the prefix alone.
//
// The mapping of window W and prefix P is named "<P>W<W>RK14": P in Latin-1 and W as a signed decimal of
// the handle's low 32 bits (prefix "Tip" and window 1234: "TipW1234RK14"). It holds the text's UTF-16
// characters and a zero character. A prefix with a character outside Latin-1, or one that would make a
// name longer than 255 characters, names no mapping.
//
// Publishing keeps each mapping open in the process-wide registry, CWindowStringMappings, until the same
// window and prefix are published again or the registry is destroyed (the library's unload). Reading
// needs no registry.
//
// Threading: publishing is serialised by the registry's lock; reading takes no lock.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "wintypes.h"

// The mapping name; empty when the prefix names no mapping.
std::string MakeWindowStringMappingName(int window, LPCWSTR prefix);

// Publishes the text (its characters and a zero character) for the window under the prefix, replacing
// what was published for them before. E_INVALIDARG for a null text or prefix, a prefix that names no
// mapping, or a handle that is not a window; E_UNEXPECTED without a registry. A mapping that cannot be
// created or filled is not reported: S_OK.
HRESULT PublishWindowString(HWND window, LPCWSTR prefix, BSTR text);

// The text published for the window under the prefix, up to its first zero character and never beyond
// the mapping: S_OK with the text, or S_FALSE with null when nothing is published. E_INVALIDARG for a
// null prefix, a prefix that names no mapping, or a handle that is not a window; E_POINTER for a null out
// pointer; E_OUTOFMEMORY when the BSTR cannot be made.
HRESULT ReadWindowString(HWND window, LPCWSTR prefix, BSTR* text);

// One published text: its mapping handle (null when the creation failed) and its name.
class CWindowStringMapping {
public:
    CWindowStringMapping(HANDLE mapping, std::string name) : m_mapping(mapping), m_name(std::move(name)) {}
    ~CWindowStringMapping();
    CWindowStringMapping(const CWindowStringMapping&) = delete;
    CWindowStringMapping& operator=(const CWindowStringMapping&) = delete;

    // Whether this entry's name is the one the window and prefix give, byte for byte.
    bool HasName(HWND window, LPCWSTR prefix) const;

private:
    HANDLE m_mapping;
    std::string m_name;
};

// The registry of published texts. The process's registry is the one constructed last that still lives
// (the library constructs one at load).
class CWindowStringMappings {
public:
    CWindowStringMappings();
    ~CWindowStringMappings();
    CWindowStringMappings(const CWindowStringMappings&) = delete;
    CWindowStringMappings& operator=(const CWindowStringMappings&) = delete;

    // Null when no registry lives.
    static CWindowStringMappings* Instance();

    // Closes the window and prefix's earlier mapping, then creates, fills and keeps a new one; the name
    // must be valid (MakeWindowStringMappingName). E_OUTOFMEMORY when the entry cannot be kept.
    HRESULT Publish(HWND window, LPCWSTR prefix, BSTR text);

private:
    std::mutex m_lock;
    std::vector<std::unique_ptr<CWindowStringMapping>> m_entries;  // in publishing order
};
