#include "engine/data/JsonFile.h"

#include <fstream>
#include <sstream>

#include "engine/data/DataError.h"

namespace eng {

namespace {

std::string LineColumn(std::string_view text, size_t offset) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The parser recurses per level; refuse deep nesting before it gets there.
void CheckDepth(std::string_view text, const std::string& file) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth)
                throw DataError(file, LineColumn(text, i),
                                "nesting no deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
}

// The parser quotes the bytes it last read, which may end inside a character: keep the message valid
// UTF-8 by writing any byte that is not part of a whole character as \xNN.
std::string ValidUtf8(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        bool whole = n > 0 && i + n <= s.size();
        for (size_t k = 1; whole && k < n; ++k) whole = (static_cast<unsigned char>(s[i + k]) >> 6) == 0x2;
        if (whole) {
            out.append(s.substr(i, n));
            i += n;
            continue;
        }
        static const char* kHex = "0123456789abcdef";
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
        ++i;
    }
    return out;
}

}  // namespace

nlohmann::json ParseJson(std::string_view text, const std::string& file) {
    CheckDepth(text, file);
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte counts from 1 and points just past the offending character.
        size_t at = e.byte > 0 ? e.byte - 1 : 0;
        std::string what = e.what();
        size_t colon = what.find(": ", what.find("parse error"));
        std::string detail = colon == std::string::npos ? what : what.substr(colon + 2);
        throw DataError(file, LineColumn(text, at), "valid JSON (" + ValidUtf8(detail) + ")");
    } catch (const nlohmann::json::exception& e) {
        // A number too large for any type, for one: the parser gives no position for these.
        std::string what = e.what();
        size_t close = what.find("] ");
        throw DataError(file, "",
                        "valid JSON (" + (close == std::string::npos ? what : what.substr(close + 2)) + ")");
    }
}

nlohmann::json ReadJsonFile(const std::filesystem::path& path, const std::string& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        throw DataError(file, "", "an existing data file (not found)");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(file, "", "a readable data file");
    std::ostringstream text;
    text << in.rdbuf();
    return ParseJson(text.str(), file);
}

}  // namespace eng
