#pragma once
// Reading a data file's JSON: syntax errors name the line and column, runaway nesting is refused.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace eng {

// Deepest nesting of arrays and objects a data file may have.
inline constexpr int kMaxJsonDepth = 128;

// Parses `text`; throws DataError naming `file` and "line L, column C" on a syntax error.
[[nodiscard]] nlohmann::json ParseJson(std::string_view text, const std::string& file);
// Reads and parses the file; a missing or unreadable file is a DataError naming it.
[[nodiscard]] nlohmann::json ReadJsonFile(const std::filesystem::path& path, const std::string& file);

}  // namespace eng
