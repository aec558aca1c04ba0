// The registry's text format (described in registry.h): finding one key's values in a hive file.
// Internal to the platform library; pure functions, safe on any thread.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rk::registry {

struct Value {
    uint32_t type;
    std::vector<uint8_t> data;  // as RegQueryValueExW returns it: strings in UTF-16 with their NUL
};

// A key's values by case-folded name ("" is the default value).
using ValueMap = std::map<std::string, Value>;

// ASCII lower case: key and value names compare case-insensitively.
std::string FoldCase(std::string_view text);

// Splits a key path at backslashes into case-folded components, dropping empty ones, so that leading,
// trailing and doubled separators do not matter.
std::vector<std::string> SplitKeyPath(std::string_view path);

// The values of the key `path` (folded components below the hive) in the text of a hive file whose
// sections start with `hive`; nullopt when no section names that key or a key below it.
std::optional<ValueMap> FindKey(std::string_view text, std::string_view hive,
                                const std::vector<std::string>& path);

}  // namespace rk::registry
