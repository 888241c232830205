// libFuzzer target over the game's data: the input takes the place of one data file in a copy of the
// shipped assets, and the program checks the data (--check-data) and plays a few seconds of it headless
// with the autopilot. The property: data is either refused (exit 3, one message) or plays (exit 0);
// data that the check passes also plays; nothing crashes, aborts, hangs, throws out of the program or
// trips a sanitizer.
//
// Input: the file's path inside the assets folder on the first line (such as "scenes/game/player.json";
// a path that is not shipped adds a file), its text after that.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "app/Options.h"
#include "app/RunnerApp.h"

namespace fs = std::filesystem;

namespace {

// Game time played by data that loads: the autopilot starts a run and the course spawns its first pieces.
constexpr double kSeconds = 2.5;
constexpr size_t kMaxPath = 96;

struct Workspace {
    fs::path root;    // this process's own folder
    fs::path assets;  // the copy the inputs change
    fs::path data;    // the save and the game's other files
};

Workspace& Work() {
    static Workspace w;
    return w;
}

[[noreturn]] void Broken(const std::string& why) {
    std::fprintf(stderr, "scene fuzz: %s\n", why.c_str());
    __builtin_trap();
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& p, std::string_view text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// A relative path of plain names ending in ".json", or empty.
std::string SafePath(std::string_view line) {
    if (line.empty() || line.size() > kMaxPath || !line.ends_with(".json") || line.front() == '/') return {};
    for (char c : line)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
              c == '-' || c == '.' || c == '/'))
            return {};
    if (line.find("..") != std::string_view::npos || line.find("//") != std::string_view::npos) return {};
    return std::string(line);
}

// One run of the program over the changed copy; its exit code, its error lines in `err`.
int RunProgram(bool checkOnly, std::string& err) {
    Workspace& w = Work();
    std::error_code ec;
    fs::remove_all(w.data, ec);
    app::Options o;
    o.headless = true;
    o.autoplay = true;
    o.autostart = true;
    o.checkData = checkOnly;
    o.seconds = kSeconds;
    o.seed = 1;
    o.assetsDir = w.assets.string();
    o.dataDir = w.data.string();
    std::ostringstream out, errors;
    int code = app::kExitInternal;
    try {
        app::RunnerApp runner(o, out, errors);
        code = runner.Run();
    } catch (const std::exception& e) {
        Broken(std::string("an exception escaped the program: ") + e.what());
    } catch (...) {
        Broken("an exception escaped the program");
    }
    err = errors.str();
    return code;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Workspace& w = Work();
    char pattern[] = "/tmp/scene_fuzz_XXXXXX";
    if (const char* dir = ::mkdtemp(pattern))
        w.root = dir;
    else
        Broken("no scratch folder");
    w.assets = w.root / "assets";
    w.data = w.root / "data";
    fs::copy(fs::path(RUNNER_SOURCE_DIR) / "assets", w.assets, fs::copy_options::recursive);
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(Work().root, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(bytes), size);
    const size_t eol = input.find('\n');
    if (eol == std::string_view::npos) return -1;
    const std::string rel = SafePath(input.substr(0, eol));
    if (rel.empty()) return -1;  // not a place in the assets folder: keep it out of the corpus
    const std::string_view text = input.substr(eol + 1);

    Workspace& w = Work();
    const fs::path file = w.assets / rel;
    std::error_code ec;
    const bool existed = fs::is_regular_file(file, ec);
    if (!existed && fs::exists(file, ec)) return -1;  // a folder of the copy
    for (fs::path p = file.parent_path(); p != w.assets; p = p.parent_path())
        if (fs::exists(p, ec) && !fs::is_directory(p, ec))
            return -1;  // a shipped file's name used as a folder
    const std::string original = existed ? ReadFile(file) : std::string();
    fs::path added;  // the outermost folder this input adds, if any
    for (fs::path p = file.parent_path(); p != w.assets && !fs::exists(p, ec); p = p.parent_path()) added = p;
    fs::create_directories(file.parent_path(), ec);
    WriteFile(file, text);

    std::string checkErr, playErr;
    const int checked = RunProgram(true, checkErr);
    const int played = RunProgram(false, playErr);
    if (checked != app::kExitOk && checked != app::kExitData)
        Broken("--check-data ended with " + std::to_string(checked) + ": " + checkErr);
    if (played != app::kExitOk && played != app::kExitData)
        Broken("the run ended with " + std::to_string(played) + ": " + playErr);
    // Only playing shows a loading scene that never asks for the game; anything else the check passes plays.
    const bool loadingStalled = playErr.find("never asked for the game scene") != std::string::npos;
    if (checked == app::kExitOk && played != app::kExitOk && !loadingStalled)
        Broken("the check passed data the game then refused: " + playErr);

    if (existed) {
        WriteFile(file, original);
    } else {
        fs::remove(file, ec);
        if (!added.empty()) fs::remove_all(added, ec);
    }
    return 0;
}
