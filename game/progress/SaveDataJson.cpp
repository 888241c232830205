/*
 * Converts the save record to compact JSON and back by sending a visitor through
 * SaveData::VisitFields. Writer appends one key and value per call to a shared string, with the
 * overload chosen by the field's type. Reader looks each name up in the parsed object and
 * remembers the first mismatch, which Read turns into failure after the walk. Key differences are
 * counted only once all present values have proved valid, and they do not make Read fail.
 */
#include "game/progress/SaveDataJson.h"

#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "game/progress/SaveCodec.h"

namespace game {

namespace {

void AppendInt(std::string& out, int32_t v) {
    // The longest value, -2147483648, takes 11 characters, so the conversion always fits.
    char buffer[16];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    out.append(buffer, r.ptr);
}

void AppendUnit(std::string& out, uint32_t unit) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
}

struct Writer {
    std::string& out;
    // Remembers across calls whether a comma is due, so one Writer must serve the whole object.
    bool first = true;

    void Key(const char* name) {
        if (!first) out += ',';
        first = false;
        out += '"';
        // Written without escaping, so field names must not contain quotes, backslashes or control
        // characters.
        out += name;
        out += "\":";
    }
    void operator()(const char* name, const int32_t& v) {
        Key(name);
        AppendInt(out, v);
    }
    void operator()(const char* name, const bool& v) {
        Key(name);
        out += v ? "true" : "false";
    }
    void operator()(const char* name, const std::optional<std::vector<int32_t>>& v) {
        Key(name);
        if (!v) {
            out += "null";
            return;
        }
        out += '[';
        for (size_t i = 0; i < v->size(); ++i) {
            if (i) out += ',';
            AppendInt(out, (*v)[i]);
        }
        out += ']';
    }
    void operator()(const char* name, const std::optional<std::string>& v) {
        Key(name);
        if (!v)
            out += "null";
        else
            SaveDataJson::AppendString(out, *v);
    }
};

// Stores into `v` only on success. A number written with a fraction or exponent, such as 5.0, is
// refused because the parser holds it as floating point.
bool ReadInt(const nlohmann::json& j, int32_t& v) {
    // Must come before the signed test, which also accepts unsigned numbers: 18446744073709551615
    // read as int64_t would turn into -1 and pass the range check.
    if (j.is_number_unsigned()) {
        auto u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
        v = static_cast<int32_t>(u);
        return true;
    }
    if (j.is_number_integer()) {
        auto s = j.get<int64_t>();
        if (s < std::numeric_limits<int32_t>::min() || s > std::numeric_limits<int32_t>::max()) return false;
        v = static_cast<int32_t>(s);
        return true;
    }
    return false;
}

struct Reader {
    const nlohmann::json& object;
    std::string error;

    const nlohmann::json* Find(const char* name) {
        auto it = object.find(name);
        return it == object.end() ? nullptr : &*it;
    }
    void Wrong(const char* name, const char* expected) {
        // The first mismatch is kept, in declaration order of the fields; later ones do not
        // replace it.
        if (error.empty()) error = std::string("field \"") + name + "\" is not " + expected;
    }
    void operator()(const char* name, int32_t& v) {
        // A missing key is no error and leaves the field as it was.
        if (auto* j = Find(name); j && !ReadInt(*j, v)) Wrong(name, "a 32-bit whole number");
    }
    void operator()(const char* name, bool& v) {
        auto* j = Find(name);
        if (!j) return;
        if (j->is_boolean())
            v = j->get<bool>();
        else
            Wrong(name, "true or false");
    }
    void operator()(const char* name, std::optional<std::vector<int32_t>>& v) {
        auto* j = Find(name);
        if (!j) return;
        if (j->is_null()) {
            v.reset();
            return;
        }
        if (!j->is_array()) return Wrong(name, "null or a list of whole numbers");
        // Collected aside, so a bad element leaves the field untouched instead of half filled.
        std::vector<int32_t> list;
        list.reserve(j->size());
        for (const auto& e : *j) {
            int32_t x = 0;
            if (!ReadInt(e, x)) return Wrong(name, "null or a list of 32-bit whole numbers");
            list.push_back(x);
        }
        v = std::move(list);
    }
    void operator()(const char* name, std::optional<std::string>& v) {
        auto* j = Find(name);
        if (!j) return;
        if (j->is_null())
            v.reset();
        else if (j->is_string())
            v = j->get<std::string>();
        else
            Wrong(name, "null or a text");
    }
};

}  // namespace

void SaveDataJson::AppendString(std::string& out, std::string_view utf8) {
    out += '"';
    bool ok = true;
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp = SaveCodec::NextCodePoint(utf8, i, ok);
        switch (cp) {
            case '"':
                out += "\\\"";
                // Goes on with the loop over the text, past the general escaping after the switch.
                continue;
            case '\\':
                out += "\\\\";
                continue;
            case '\b':
                out += "\\b";
                continue;
            case '\t':
                out += "\\t";
                continue;
            case '\n':
                out += "\\n";
                continue;
            case '\f':
                out += "\\f";
                continue;
            case '\r':
                out += "\\r";
                continue;
            default:
                break;
        }
        if (cp >= 32 && cp <= 126) {
            out += static_cast<char>(cp);
        } else if (cp < 0x10000) {
            AppendUnit(out, static_cast<uint32_t>(cp));
        } else {  // a surrogate pair of UTF-16 code units
            uint32_t v = static_cast<uint32_t>(cp) - 0x10000;
            AppendUnit(out, 0xD800 + (v >> 10));
            AppendUnit(out, 0xDC00 + (v & 0x3FF));
        }
    }
    out += '"';
}

std::string SaveDataJson::Write(const SaveData& data) {
    std::string out;
    out.reserve(900);
    Write(data, out);
    return out;
}

void SaveDataJson::Write(const SaveData& data, std::string& out) {
    out.clear();
    out += '{';
    // The temporary Writer lives until the walk ends, and its reference makes every field land in
    // `out`.
    SaveData::VisitFields(data, Writer{out});
    out += '}';
}

std::string SaveDataJson::Keys::Describe() const {
    std::string out;
    if (unknown > 0) out = "has the unknown key \"" + firstUnknown + "\"";
    if (missing > 0)
        out += std::string(out.empty() ? "" : " and ") + "lacks the key \"" + firstMissing + "\"";
    return out;
}

bool SaveDataJson::Read(std::string_view text, SaveData& out, std::string* error, Keys* keys) {
    out = SaveData{};
    auto fail = [&](std::string why) {
        // Reset again, because the walk may already have filled some fields before the mismatch
        // was reported.
        out = SaveData{};
        if (error) *error = std::move(why);
        return false;
    };
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        return fail(std::string("not JSON: ") + e.what());
    }
    if (!j.is_object()) return fail("the text is not a JSON object");
    Reader reader{j, {}};
    // Passed as a named object, so the walk works on this very reader and its error can be checked
    // afterwards.
    SaveData::VisitFields(out, reader);
    if (!reader.error.empty()) return fail(reader.error);
    // Reached only on success: after a failure `keys` still holds whatever the caller had in it.
    if (keys) {
        *keys = Keys{};
        SaveData::VisitFields(out, [&](const char* name, const auto&) {
            if (j.contains(name)) return;
            if (keys->missing++ == 0) keys->firstMissing = name;
        });
        // With 34 keys of which "Coins" is misspelt "COins", one is missing, 33 are known, and 34
        // - 33 leaves one unknown.
        const int known = SaveData::kFieldCount - keys->missing;
        keys->unknown = static_cast<int>(j.size()) - known;
        // Searches for a name only when the count shows there is one. nlohmann::json keeps its
        // keys sorted, so the first unknown key is the first in that order, not in the text.
        for (auto it = j.begin(); keys->unknown > 0 && it != j.end(); ++it) {
            bool ours = false;
            SaveData::VisitFields(out,
                                  [&](const char* name, const auto&) { ours = ours || it.key() == name; });
            if (!ours) {
                keys->firstUnknown = it.key();
                break;
            }
        }
    }
    return true;
}

}  // namespace game
