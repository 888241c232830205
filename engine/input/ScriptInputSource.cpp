/*
 * Reads a text script into a list of events and plays them back by frame number. Load checks the
 * file and hands its text to Parse, which splits each line into tokens, turns them into an event,
 * sorts the events by frame and then walks them in play order to check the fingers. A fault at any
 * of these steps gives a null result and one line of error text. Poll then plays the events that
 * are due and advances its own frame counter, so it has to be called once per frame. Coordinates
 * and the elements of presses are resolved only at that point.
 */
#include "engine/input/ScriptInputSource.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cerrno>
#include <cstring>

#include "engine/core/Screen.h"
#include "engine/input/InputFrame.h"
#include "engine/platform/FileSystem.h"

namespace eng {

namespace {

// Room for the reason a press found nothing (the longest the game gives is about seventy characters).
constexpr size_t kPressWhyRoom = 160;

// The names are in lower case because KeyFromName lowers its input before it compares.
constexpr std::array<std::pair<std::string_view, Key>, 19> kKeyNames{{
    {"up", Key::Up},       {"down", Key::Down},     {"left", Key::Left},     {"right", Key::Right},
    {"w", Key::W},         {"a", Key::A},           {"s", Key::S},           {"d", Key::D},
    {"space", Key::Space}, {"escape", Key::Escape}, {"return", Key::Return}, {"p", Key::P},
    {"r", Key::R},         {"c", Key::C},           {"v", Key::V},           {"b", Key::B},
    {"n", Key::N},         {"f1", Key::F1},         {"back", Key::Back},
}};

// The text is a view into the script, so a token is valid only as long as the script's text is.
struct Token {
    std::string_view text;
    int column = 0;  // 1-based
};

// Reports the first fault of a script as "name:line:column: message".
struct Fault {
    std::string_view name;
    std::string& error;
    // The result is false in every case, so a parser can report a fault and fail in one return
    // statement.
    bool Set(int line, int column, const std::string& what) {
        error = std::string(name) + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + what;
        return false;
    }
};

// Cuts a line at blanks and drops everything from the first '#', even inside a word: "5 up 1#x"
// gives "5", "up" and "1". A carriage return counts as a blank, so lines that end in CR LF read
// the same. A blank or comment line gives an empty list.
std::vector<Token> Split(std::string_view line) {
    std::vector<Token> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size() || line[i] == '#') break;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') ++i;
        out.push_back({line.substr(start, i - start), static_cast<int>(start) + 1});
    }
    return out;
}

// The whole token has to be a number: "12x" stops early and fails, "+5" is not accepted, and a
// value too large for 64 bits comes back as an error.
bool ParseInt(std::string_view s, int64_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// "25%" gives 25 with percent set, while "%" alone and "101%" fail. Pixels have no upper limit
// here, since the screen's size is known only when the event plays; Resolve clamps them then.
bool ParseCoord(std::string_view s, ScriptInputSource::Coord& out) {
    out.percent = !s.empty() && s.back() == '%';
    if (out.percent) s.remove_suffix(1);
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out.value);
    // from_chars also accepts "inf" and "nan", which the finite check turns away.
    if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(out.value)) return false;
    if (out.value < 0) return false;
    return !out.percent || out.value <= 100.0f;
}

// A token as the message shows it: bytes that would not show (controls, spaces other than the plain
// one, anything outside ASCII) are written as \xNN, so the reader sees what the file holds.
std::string Quoted(std::string_view s) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size() + 2);
    out += '\'';
    for (char ch : s) {
        // A plain char may be negative, which would make the shift below index before the table;
        // as unsigned, 0xC3 gives the digits C and 3.
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x20 && b < 0x7F) {
            out += ch;
        } else {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        }
    }
    out += '\'';
    return out;
}

// Needs at least one token; Parse skips empty lines before it calls this. It checks a line by
// itself, while rules that span lines, such as a finger being down before it moves, are left to
// Parse. On false, ev may be partly filled and must be dropped.
bool ParseLine(const std::vector<Token>& t, int line, Fault& fault, ScriptInputSource::Event& ev) {
    using Kind = ScriptInputSource::Kind;
    ev.line = line;
    if (!ParseInt(t[0].text, ev.frame) || ev.frame < 0)
        return fault.Set(line, t[0].column, "expected a frame number (0 or more), got " + Quoted(t[0].text));
    if (t.size() < 2)
        return fault.Set(line, t[0].column + static_cast<int>(t[0].text.size()),
                         "expected an event after the frame");
    std::string_view verb = t[1].text;
    // The count includes the frame and the verb. A surplus is reported at the first token too
    // many, a shortage just past the last token, where the missing value belongs.
    auto need = [&](size_t count, const char* form) {
        if (t.size() == count) return true;
        int col =
            t.size() > count ? t[count].column : t.back().column + static_cast<int>(t.back().text.size());
        return fault.Set(
            line, col,
            std::string(t.size() > count ? "unexpected text; the form is " : "missing values; the form is ") +
                form);
    };
    auto finger = [&](const Token& tok) {
        int64_t id = 0;
        // The upper limit keeps script fingers below kPressFingerBase, so they cannot collide with
        // the fingers of presses.
        if (!ParseInt(tok.text, id) || id < 0 || id > 1'000'000)
            return fault.Set(line, tok.column,
                             "expected a finger id (a whole number from 0), got " + Quoted(tok.text));
        ev.id = static_cast<int>(id);
        return true;
    };
    auto coords = [&](const Token& x, const Token& y) {
        if (!ParseCoord(x.text, ev.x))
            return fault.Set(
                line, x.column,
                "expected an x coordinate (pixels from 0, or 0% to 100%), got " + Quoted(x.text));
        if (!ParseCoord(y.text, ev.y))
            return fault.Set(line, y.column,
                             "expected a y coordinate (pixels from 0, or 0% to 100%), got " + Quoted(y.text));
        return true;
    };
    auto upDown = [&](const Token& tok) {
        if (tok.text == "down")
            ev.down = true;
        else if (tok.text == "up")
            ev.down = false;
        else
            return fault.Set(line, tok.column, "expected 'down' or 'up', got " + Quoted(tok.text));
        return true;
    };

    if (verb == "down" || verb == "move") {
        ev.kind = verb == "down" ? Kind::Down : Kind::Move;
        const char* form = verb == "down" ? "<frame> down <finger> <x> <y>" : "<frame> move <finger> <x> <y>";
        // The count is checked first; && stops there on a short line, before t[2] to t[4] would be
        // read past the end.
        return need(5, form) && finger(t[2]) && coords(t[3], t[4]);
    }
    if (verb == "up") {
        ev.kind = Kind::Up;
        return need(3, "<frame> up <finger>") && finger(t[2]);
    }
    if (verb == "key") {
        ev.kind = Kind::Key;
        if (!need(4, "<frame> key <name> down|up")) return false;
        if (!ScriptInputSource::KeyFromName(t[2].text, ev.key))
            return fault.Set(line, t[2].column,
                             "unknown key " + Quoted(t[2].text) +
                                 " (keys: up down left right w a s d space escape return p r c f1 back)");
        return upDown(t[3]);
    }
    if (verb == "mouse") {
        // The move form is tried before the button form, since "move" would otherwise be refused
        // as a button number.
        if (t.size() >= 3 && t[2].text == "move") {
            ev.kind = Kind::MouseMove;
            return need(5, "<frame> mouse move <x> <y>") && coords(t[3], t[4]);
        }
        ev.kind = Kind::MouseButton;
        if (!need(4, "<frame> mouse <button> down|up")) return false;
        if (t[2].text != "0" && t[2].text != "1" && t[2].text != "2")
            return fault.Set(line, t[2].column,
                             "expected a mouse button 0, 1 or 2 (or 'move'), got " + Quoted(t[2].text));
        // The check above leaves only one-digit texts, so this gives 0, 1 or 2.
        ev.id = t[2].text[0] - '0';
        return upDown(t[3]);
    }
    if (verb == "press") {
        ev.kind = Kind::Press;
        if (t.size() < 3) return need(3, "<frame> press <name or path>");
        // The rest of the line, so a name may hold spaces.
        const char* first = t[2].text.data();
        // The tokens are views into the same line, so the span from the first to the end of the
        // last keeps the blanks between them but not a trailing comment: "9 press Main  Menu # x"
        // gives "Main  Menu".
        const char* last = t.back().text.data() + t.back().text.size();
        ev.target.assign(first, static_cast<size_t>(last - first));
        return true;
    }
    return fault.Set(line, t[1].column, "expected down, move, up, key, mouse or press, got " + Quoted(verb));
}

// On an extent of 800, 25% becomes 200 and a pixel value of 900 is clamped to 800.
float Resolve(ScriptInputSource::Coord c, int extent) {
    float e = static_cast<float>(extent);
    float v = c.percent ? c.value / 100.0f * e : c.value;
    return std::clamp(v, 0.0f, e);
}

}  // namespace

// Lowers ASCII letters only, whatever the locale. When no name matches, key keeps its value.
bool ScriptInputSource::KeyFromName(std::string_view name, Key& key) {
    std::string lower(name);
    for (char& ch : lower) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    for (auto& [n, k] : kKeyNames)
        if (n == lower) {
            key = k;
            return true;
        }
    return false;
}

std::unique_ptr<ScriptInputSource> ScriptInputSource::Parse(std::string_view text, std::string_view name,
                                                            std::string& error) {
    Fault fault{name, error};
    auto script = std::make_unique<ScriptInputSource>();
    script->name_ = name;
    struct Column {
        int finger, verb;
    };
    // Runs parallel to events_ as read: entry i belongs to event i, so the events must stay in
    // file order until the checks are done.
    std::vector<Column> columns;  // of each event, for the checks below
    int line = 0;
    // A byte-order mark some editors put first is no part of the first line.
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    size_t pos = text.substr(0, kBom.size()) == kBom ? kBom.size() : 0;
    // With <= a last line without a newline is read too; pos then becomes size + 1, which ends the
    // loop.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        ++line;
        auto tokens = Split(raw);
        if (tokens.empty()) continue;
        Event ev;
        if (!ParseLine(tokens, line, fault, ev)) return nullptr;
        script->events_.push_back(ev);
        columns.push_back({tokens.size() > 2 ? tokens[2].column : 1, tokens[1].column});
    }

    // Play order is by frame; lines of one frame keep their order.
    std::vector<size_t> order(script->events_.size());
    // Indices are sorted instead of the events, so columns[i] still fits its event. Events at
    // frames 5, 0, 5 give the order 1, 0, 2.
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return script->events_[a].frame < script->events_[b].frame; });

    // Fingers must be down to move or lift, and no more than the input tracks at once.
    auto fail = [&](const Event& ev, int column, const std::string& what) {
        fault.Set(ev.line, column, what);
        return std::unique_ptr<ScriptInputSource>();
    };
    // Follows which fingers are down as the script would play, not as it is written: a "down"
    // further down the file but at an earlier frame counts.
    std::vector<int> down;
    for (size_t i : order) {
        const Event& ev = script->events_[i];
        if (ev.kind != Kind::Down && ev.kind != Kind::Move && ev.kind != Kind::Up) continue;
        auto it = std::find(down.begin(), down.end(), ev.id);
        std::string id = std::to_string(ev.id);
        if (ev.kind == Kind::Down) {
            if (it != down.end()) return fail(ev, columns[i].finger, "finger " + id + " is already down");
            // A lift earlier in play order has already freed its place, even one in the same
            // frame.
            if (static_cast<int>(down.size()) >= Input::kMaxTouches)
                return fail(ev, columns[i].verb,
                            "more than " + std::to_string(Input::kMaxTouches) + " fingers down at once");
            down.push_back(ev.id);
        } else if (it == down.end()) {
            return fail(ev, columns[i].finger,
                        "finger " + id + " is not down (it needs a 'down' line at this frame or earlier)");
        } else if (ev.kind == Kind::Up) {
            down.erase(it);
        }
    }

    std::vector<Event> sorted;
    sorted.reserve(order.size());
    for (size_t i : order) sorted.push_back(script->events_[i]);
    script->events_ = std::move(sorted);
    size_t presses = 0;
    for (const Event& ev : script->events_) presses += ev.kind == Kind::Press;
    // Room for every press at once, so adding a finger during play does not reallocate.
    script->pressUps_.reserve(presses);
    script->pressWhy_.reserve(kPressWhyRoom);
    return script;
}

std::unique_ptr<ScriptInputSource> ScriptInputSource::Load(const std::filesystem::path& file,
                                                           std::string& error) {
    const std::string path = file.string();
    // An err of 0 leaves out the bracketed system message.
    auto failed = [&](const std::string& what, int err) {
        error = path + ": " + what + (err ? std::string(" (") + std::strerror(err) + ")" : std::string());
        return nullptr;
    };
    // Only a regular file is a script: a folder is no empty script, and a FIFO or a device is never
    // waited on or read without end.
    errno = 0;
    switch (KindOf(path)) {
        case FileKind::None:
            return failed("cannot open the input script", errno);
        case FileKind::Other:
            return failed("the input script is not a regular file", 0);
        case FileKind::Regular:
            break;
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    // If the size cannot be read, the load goes on, and the limit passed to ReadWholeFile still
    // applies.
    if (!ec && size > kMaxScriptBytes)
        return failed("the input script is " + std::to_string(size) + " bytes; scripts of at most " +
                          std::to_string(kMaxScriptBytes) + " bytes are read",
                      0);
    std::string text;
    // Cleared again so that the message does not show an error left by an earlier call.
    errno = 0;
    if (!ReadWholeFile(path, text, kMaxScriptBytes)) return failed("cannot read the input script", errno);
    return Parse(text, path, error);
}

void ScriptInputSource::Press(const Event& ev, InputFrame& frame) {
    Vec2 centre;
    // This reason stands when no locator is set; otherwise the locator gets the string and can
    // write its own.
    pressWhy_.assign("nothing in this program finds interface elements");
    if (locator_ && locator_(ev.target, centre, pressWhy_)) {
        // Poll has already moved next_ past this event, so the script's first event would press
        // with finger 2000001. Each event has its own number, so presses of one frame do not share
        // a finger.
        const int finger = kPressFingerBase + static_cast<int>(next_);
        frame.TouchDown(finger, centre);
        pressUps_.push_back(finger);
        return;
    }
    failure_ = name_ + ":" + std::to_string(ev.line) + ": press " + Quoted(ev.target) + ": " + pressWhy_;
    // This also makes finished() true, so a caller has to look at failure() to tell a stopped
    // script from one that played to its end.
    next_ = events_.size();  // nothing more plays
}

void ScriptInputSource::Poll(InputFrame& frame) {
    // Lifts come before new events and do not depend on failure_, so a press made just before the
    // script stopped is still released.
    for (int finger : pressUps_) frame.TouchUp(finger);
    pressUps_.clear();
    // Events at frames 0, 0 and 3 play as two in the first poll and one in the fourth.
    while (failure_.empty() && next_ < events_.size() && events_[next_].frame <= frame_) {
        // next_ advances before the event plays; advancing it afterwards would step past the end
        // that Press sets on a failure.
        const Event& ev = events_[next_++];
        // Worked out for every kind, though only touches and mouse moves use it; the others carry
        // zero coordinates.
        Vec2 p{Resolve(ev.x, Screen::width()), Resolve(ev.y, Screen::height())};
        switch (ev.kind) {
            case Kind::Down:
                frame.TouchDown(ev.id, p);
                break;
            case Kind::Move:
                frame.TouchMove(ev.id, p);
                break;
            case Kind::Up:
                frame.TouchUp(ev.id);
                break;
            case Kind::Key:
                frame.KeyEvent(ev.key, ev.down);
                break;
            case Kind::MouseButton:
                frame.MouseButton(ev.id, ev.down);
                break;
            case Kind::MouseMove:
                frame.MouseMove(p);
                break;
            case Kind::Press:
                Press(ev, frame);
                break;
        }
    }
    // Counts on after the last event or a failure, so framesPolled() is the number of polls and
    // not the script's length.
    ++frame_;
}

}  // namespace eng
