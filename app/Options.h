#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// Exit codes of the runner.
enum ExitCode : int {
    kExitOk = 0,
    kExitEnvironment = 1,  // no display, an unwritable data directory, a file that cannot be written
    kExitUsage = 2,        // a bad command line or input script
    kExitData = 3,         // the game's data does not load
    kExitInternal = 4,     // a fault in the program itself (a bug): one line, not a crash
};

// The command line, checked.
struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool json = false;
    bool autostart = false;
    bool autoplay = false;
    bool checkData = false;
    bool verbose = false;           // diagnostic lines on the console too, not only in runner.log
    bool frameStats = false;        // frame times in the summary
    std::optional<double> seconds;  // game time; headless runs default to kDefaultHeadlessSeconds
    std::optional<int64_t> frames;  // ends the run after this many frames
    std::optional<uint32_t> seed;   // headless runs default to kDefaultHeadlessSeed
    std::optional<int64_t> grantCoins;
    std::optional<int> world;      // the first run starts in this world (checked against the data later)
    std::string consent;           // --consent: "accept" or "decline"; empty: the player answers
    std::vector<std::string> buy;  // shop items' asset names, pressed in order
    std::string dataDir;
    std::string assetsDir;   // empty: the source tree's assets/
    std::string atlasesDir;  // empty: the atlases built from the assets' art (beside the runner)
    bool shapes = false;     // draw the generated shapes instead of the art
    std::string inputFile;
    std::string screenshotFile;
    std::string uiDumpFile;
    int width = 0, height = 0;  // --size; 0: the default
    // --safe-area: the pixels of each edge that a notch or rounded corners hide
    int safeLeft = 0, safeTop = 0, safeRight = 0, safeBottom = 0;
    std::string contactSheetFile;  // write every sprite and clip frame to this PNG and exit
    std::string soundLogFile;      // where the middleware's actions are written, one line each

    static constexpr double kDefaultHeadlessSeconds = 60.0;
    static constexpr double kMaxSeconds = 24.0 * 3600.0;
    static constexpr uint32_t kDefaultHeadlessSeed = 1;
    static constexpr int64_t kMaxGrantCoins = 1'000'000'000;
    static constexpr int kMaxWorld = 1000;
    static constexpr int64_t kMaxFrames = 24 * 3600 * 60;
    static constexpr int kMinSize = 160;
    static constexpr int kMaxSize = 8192;
};

struct ParseResult {
    Options options;
    // One line for the user when the command line is wrong (exit with kExitUsage); empty when good.
    std::string error;
    bool ok() const { return error.empty(); }
};

// Reads `runner [ARGS]`: flags take their value as the next word or after '=' ("--seed 7", "--seed=7").
[[nodiscard]] ParseResult ParseOptions(const std::vector<std::string>& args);
[[nodiscard]] ParseResult ParseOptions(int argc, const char* const* argv);
std::string HelpText();

}  // namespace app
