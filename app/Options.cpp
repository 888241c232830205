/*
 * Turns the command line into checked options, or into one line saying what is wrong. Each word is
 * looked up first among the switches, which set a bool, and then among the flags with a value,
 * whose setters check the text and store it. The first fault ends the parse, so a result with an
 * error may hold options that were read before it. Rules that involve two flags are checked after
 * the last word, which makes the order of the flags irrelevant to them.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <string_view>

namespace app {

namespace {

// The limits and defaults in this text are typed by hand, as are those in the setters' messages. A
// change to the constants in Options has to be repeated in both.
const char* const kHelp =
    R"(Usage: runner [OPTIONS]

A side-scrolling endless runner. Hold the left half of the screen to rise, the right half to dive.
With a display it opens a window; --headless plays without one and prints a summary of the run.

Options:
  --help               show this text and exit
  --version            print the version and exit
  --headless           play without a window (a fixed 1/60 s frame; a run of --seconds of game time)
  --seconds N          end the run after N seconds of game time (headless default: 60)
  --frames N           end the run after N frames, whatever game time does (with --seconds: the first)
  --seed S             seed the game's chance (0 to 4294967295; headless default: 1)
  --autostart          start a run at once instead of waiting on the title
  --autoplay           let the autopilot steer
  --input FILE         replay touches, keys and mouse buttons from a script (see assets/README.md)
  --screenshot FILE    write a PNG of the last frame at the end of the run
  --ui-dump FILE       write what the interface shows at the end of the run, as JSON
  --size WxH           the window's size, or the headless screen's (default 1920x1080)
  --safe-area L,T,R,B  pixels a notch or rounded corners take from the left, top, right and bottom
                       edges; the interface keeps out of them (default: none)
  --sound-log FILE     write every sound event, switch and state the game sets, one line each
  --json               print the end-of-run summary as one JSON object on the last line
  --frame-stats        add the frames' times to the summary (median, 99th percentile, longest)
  --data-dir DIR       keep the save and other data in DIR (also: RUNNER_DATA_DIR)
  --assets DIR         load the game's data from DIR instead of the shipped assets
  --atlases DIR        draw with the atlases in DIR (default: those built from the assets' art)
  --shapes             draw plain generated shapes instead of the art (for debugging)
  --check-data         check every data file and exit (0: all good, 3: a fault)
  --contact-sheet FILE write a PNG of every sprite and animation frame, named, and exit
  --grant-coins N      developer: add N coins to the balance
  --world N            developer: the first run starts in world N (0: the first), as if through N portals
  --consent ANSWER     developer: answer the analytics question (accept or decline) as a tap would
  --verbose            print the diagnostic lines on the console too (they always go to runner.log
                       in the data directory)
  --buy NAME           developer: press the shop item NAME's button once before the run (repeatable)

Exit codes: 0 done, 1 no display, data directory or an output file's folder, 2 bad command line or
input script (also a scripted press of an element that cannot be pressed), 3 bad game data, 4 an
internal error.
)";

// Accepts the text only if the whole of it is one finite number. `out` may have been written even
// when the result is false, so the setters parse into a local and store it only after their
// checks.
bool ParseNumber(std::string_view s, double& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // "60s" stops at the "s" and is refused. from_chars also reads "inf" and "nan"; they are
    // refused here, because a nan would slip through range tests such as s <= 0, which are false
    // for it.
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// The type of `out` sets the range: as uint32_t, "4294967296" overflows and "-1" is not a number
// at all, while a signed type reads "-1" and leaves the refusal to the caller's range check.
template <class I>
bool ParseWhole(std::string_view s, I& out) {
    if (s.empty() || s[0] == '+') return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The end test refuses trailing text, so "1.5" and "0x10" fail instead of being read as 1 and
    // 0.
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

std::string HelpText() {
    return kHelp;
}

// Returns the options with an empty error, or with the message for the first fault. The values are
// copied into strings and numbers, so the result does not depend on `args` afterwards.
ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    // Puts the message into the result and returns a copy of it, so that callers can write `return
    // fail(...)`. The program's prefix and the pointer to --help are added here and do not belong
    // in the message.
    auto fail = [&](const std::string& message) {
        r.error = "runner: " + message + " (see --help)";
        return r;
    };

    using Setter = std::function<bool(std::string_view value, std::string & why)>;
    // A flag that takes a value. Its setter returns true once the value is stored; otherwise it
    // puts what was expected into `why`, and the loop below adds the flag and the bad value.
    struct ValueFlag {
        std::string_view name;
        Setter set;
    };
    // The setters refer to `o` in the local result, so this table is of use only within this call.
    // A repeated flag overwrites its earlier value, except for --buy, which appends.
    const ValueFlag valueFlags[] = {
        {"--seconds",
         [&](std::string_view v, std::string& why) {
             double s = 0;
             if (!ParseNumber(v, s) || s <= 0 || s > Options::kMaxSeconds) {
                 why = "expected a number of seconds above 0 and at most 86400";
                 return false;
             }
             o.seconds = s;
             return true;
         }},
        {"--frames",
         [&](std::string_view v, std::string& why) {
             int64_t n = 0;
             if (!ParseWhole(v, n) || n < 1 || n > Options::kMaxFrames) {
                 why = "expected a whole number of frames from 1 to 5184000";
                 return false;
             }
             o.frames = n;
             return true;
         }},
        {"--seed",
         [&](std::string_view v, std::string& why) {
             uint32_t s = 0;
             if (!ParseWhole(v, s)) {
                 why = "expected a whole number from 0 to 4294967295";
                 return false;
             }
             o.seed = s;
             return true;
         }},
        {"--grant-coins",
         [&](std::string_view v, std::string& why) {
             int64_t n = 0;
             if (!ParseWhole(v, n) || n < 0 || n > Options::kMaxGrantCoins) {
                 why = "expected a whole number of coins from 0 to 1000000000";
                 return false;
             }
             // Zero is stored too, so a given 0 differs from a flag that was not given. The same
             // holds for --world.
             o.grantCoins = n;
             return true;
         }},
        {"--world",
         [&](std::string_view v, std::string& why) {
             int n = 0;
             if (!ParseWhole(v, n) || n < 0 || n > Options::kMaxWorld) {
                 why = "expected a world number from 0 (the first world)";
                 return false;
             }
             o.world = n;
             return true;
         }},
        {"--consent",
         [&](std::string_view v, std::string& why) {
             if (v != "accept" && v != "decline") {
                 why = "expected accept or decline";
                 return false;
             }
             o.consent = v;
             return true;
         }},
        {"--buy",
         [&](std::string_view v, std::string& why) {
             if (v.empty()) {
                 why = "expected the asset name of a shop item";
                 return false;
             }
             // Kept in the order given, duplicates included, since each entry stands for one
             // press.
             o.buy.emplace_back(v);
             return true;
         }},
        {"--data-dir",
         [&](std::string_view v, std::string&) {
             // The paths are stored as they are; whether they exist is not looked at while
             // parsing.
             o.dataDir = v;
             return true;
         }},
        {"--assets",
         [&](std::string_view v, std::string&) {
             o.assetsDir = v;
             return true;
         }},
        {"--atlases",
         [&](std::string_view v, std::string&) {
             o.atlasesDir = v;
             return true;
         }},
        {"--input",
         [&](std::string_view v, std::string&) {
             o.inputFile = v;
             return true;
         }},
        {"--screenshot",
         [&](std::string_view v, std::string&) {
             o.screenshotFile = v;
             return true;
         }},
        {"--sound-log",
         [&](std::string_view v, std::string&) {
             o.soundLogFile = v;
             return true;
         }},
        {"--ui-dump",
         [&](std::string_view v, std::string&) {
             o.uiDumpFile = v;
             return true;
         }},
        {"--size",
         [&](std::string_view v, std::string& why) {
             // Splits at the first "x": "2340x1080" gives 2340 and 1080. A second "x" stays in the
             // height, where ParseWhole refuses it, and a missing one is caught before substr uses
             // the position.
             const size_t x = v.find('x');
             int w = 0, h = 0;
             if (x == std::string_view::npos || !ParseWhole(v.substr(0, x), w) ||
                 !ParseWhole(v.substr(x + 1), h) || w < Options::kMinSize || h < Options::kMinSize ||
                 w > Options::kMaxSize || h > Options::kMaxSize) {
                 why = "expected WIDTHxHEIGHT in pixels, each from 160 to 8192 (such as 2340x1080)";
                 return false;
             }
             o.width = w;
             o.height = h;
             return true;
         }},
        {"--safe-area",
         [&](std::string_view v, std::string& why) {
             int edges[4] = {};
             size_t at = 0;
             for (int k = 0; k < 4; ++k) {
                 // The first three numbers must end at a comma, and the fourth runs to the end of
                 // the text. In "132,0,132,40" the commas are at 3, 5 and 9, so the last piece is
                 // "40". With three numbers the third finds no comma; with five, the fourth piece
                 // contains one and does not parse.
                 const size_t comma = k < 3 ? v.find(',', at) : v.size();
                 if (comma == std::string_view::npos || !ParseWhole(v.substr(at, comma - at), edges[k]) ||
                     edges[k] < 0 || edges[k] > Options::kMaxSize / 2) {
                     why =
                         "expected LEFT,TOP,RIGHT,BOTTOM in pixels, each from 0 to 4096 (such as "
                         "132,0,132,40)";
                     return false;
                 }
                 // At most the text's length, as when it ends in a comma; substr then gives an
                 // empty piece, which ParseWhole refuses.
                 at = comma + 1;
             }
             // Stored only after all four have passed, so a bad list changes none of the edges.
             o.safeLeft = edges[0];
             o.safeTop = edges[1];
             o.safeRight = edges[2];
             o.safeBottom = edges[3];
             return true;
         }},
        {"--contact-sheet",
         [&](std::string_view v, std::string&) {
             o.contactSheetFile = v;
             return true;
         }},
    };
    // Flags without a value, each tied to the bool it sets. Giving one twice has no further
    // effect.
    const std::pair<std::string_view, bool*> switches[] = {
        {"--help", &o.help},
        {"-h", &o.help},
        {"--version", &o.version},
        {"--headless", &o.headless},
        {"--json", &o.json},
        {"--autostart", &o.autostart},
        {"--autoplay", &o.autoplay},
        {"--check-data", &o.checkData},
        {"--shapes", &o.shapes},
        {"--verbose", &o.verbose},
        {"--frame-stats", &o.frameStats},
    };

    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // Views into `args`, which stays unchanged throughout the loop.
        std::string_view name = arg, inlineValue;
        bool hasInline = false;
        if (arg.starts_with("--")) {
            // Splits at the first "=" only, so a value may contain more of them: "--data-dir=a=b"
            // gives "a=b". Words with a single dash are not split, which makes "-h=1" an unknown
            // option.
            if (auto eq = arg.find('='); eq != std::string_view::npos) {
                name = arg.substr(0, eq);
                inlineValue = arg.substr(eq + 1);
                hasInline = true;
            }
        }

        bool matched = false;
        for (auto& [flag, target] : switches) {
            if (name != flag) continue;
            if (hasInline) return fail(std::string(flag) + " takes no value");
            *target = true;
            matched = true;
        }
        if (matched) continue;

        for (auto& f : valueFlags) {
            if (name != f.name) continue;
            std::string_view value;
            if (hasInline) {
                // This form can also carry a value that starts with "--", which the next-word form
                // does not take.
                value = inlineValue;
            } else if (i + 1 < args.size() && !std::string_view(args[i + 1]).starts_with("--")) {
                // Steps past the value as well, or the loop would read it again as an argument.
                value = args[++i];
            } else {
                return fail(std::string(f.name) + " needs a value");
            }
            // Catches "--seed=" and an empty next word alike, so no setter is called with empty
            // text.
            if (value.empty()) return fail(std::string(f.name) + " needs a value");
            std::string why;
            if (!f.set(value, why))
                return fail("bad value '" + std::string(value) + "' for " + std::string(f.name) + ": " + why);
            matched = true;
        }
        if (matched) continue;

        // Reached only when neither table knew the word. "--sed=7" is reported whole, with its
        // value, and a bare word such as "seed" gets the other message.
        if (arg.starts_with("-")) return fail("unknown option '" + std::string(arg) + "'");
        return fail("unexpected argument '" + std::string(arg) + "'");
    }

    // Skips the conflict check below, so --help works beside flags that clash. A fault found in
    // the loop still comes first: "--help --bogus" is an error.
    if (o.help || o.version) return r;
    if (o.autoplay && !o.inputFile.empty())
        return fail("--autoplay and --input both drive the input; choose one");
    return r;
}

// Leaves out argv[0], the program's name. A null entry becomes an empty word, since a string
// cannot be built from a null pointer.
ParseResult ParseOptions(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
    return ParseOptions(args);
}

}  // namespace app
