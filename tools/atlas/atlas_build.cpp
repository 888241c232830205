// Builds one texture atlas from a folder of SVG files: rasterises each at every density with
// rsvg-convert, packs the pictures with padding and extruded edges, and writes NAME@Sx.png for each
// density plus NAME.json, the map of regions (named after the files, without ".svg").
//
//   atlas_build --name NAME --out DIR --rsvg PATH [--padding N] [--extrude N] SVG...
//
// Padding and extrusion are in 1x pixels and grow with the density.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/atlas/AtlasPacker.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// The first entry has to stay 1: the map takes each region's base size from the first density, and
// the closing message labels the first and last pages 1x and 2x.
constexpr int kScales[] = {1, 2};
constexpr int kMaxSide = 4096;

struct Args {
    std::string name, out, rsvg;
    int padding = 2, extrude = 1;
    std::vector<fs::path> svgs;
};

bool ParseArgs(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        std::string k = argv[i];
        // Steps past the value it takes. A flag at the very end gets an empty string, which the
        // final check refuses for name, out and rsvg, and which atoi reads as 0 for the two
        // numbers.
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (k == "--name")
            a.name = value();
        else if (k == "--out")
            a.out = value();
        else if (k == "--rsvg")
            a.rsvg = value();
        else if (k == "--padding")
            a.padding = std::atoi(value().c_str());
        else if (k == "--extrude")
            a.extrude = std::atoi(value().c_str());
        else if (!k.empty() && k[0] == '-')
            return false;
        else
            a.svgs.emplace_back(k);
    }
    // An extrude larger than the padding is accepted here, because PackPage caps it.
    return !a.name.empty() && !a.out.empty() && !a.rsvg.empty() && !a.svgs.empty() && a.padding >= 0 &&
           a.extrude >= 0;
}

// Runs rsvg-convert for each job, a few at a time.
struct Job {
    fs::path svg, png;
    int scale;
    // Stays -1 until the job is settled; then the converter's exit code, 127 if it could not be
    // started, or 128 if it did not exit normally. Only 0 counts as done.
    int status = -1;
};

void RunJobs(const std::string& rsvg, std::vector<Job>& jobs) {
    // hardware_concurrency may return 0 when the count is unknown, so the clamp also guarantees at
    // least one process; with none allowed the loop below would wait for a child that was never
    // started.
    const size_t parallel = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
    // Points into jobs, so that vector must not grow or move while anything runs.
    std::vector<std::pair<pid_t, Job*>> running;
    auto reap = [&]() {
        int status = 0;
        // Takes whichever child ends first, so a slow picture does not hold up the free slots; the
        // pid then finds its job.
        pid_t pid = waitpid(-1, &status, 0);
        for (auto it = running.begin(); it != running.end(); ++it) {
            if (it->first != pid) continue;
            it->second->status = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
            running.erase(it);
            break;
        }
    };
    for (Job& job : jobs) {
        while (running.size() >= parallel) reap();
        std::string zoom = std::to_string(job.scale);
        // argv borrows these buffers and the zoom string. They need to last only until posix_spawn
        // returns, since the new process has its own copy.
        std::string svg = job.svg.string(), png = job.png.string();
        std::vector<char*> argv = {const_cast<char*>(rsvg.c_str()),
                                   const_cast<char*>("-z"),
                                   zoom.data(),
                                   const_cast<char*>("-f"),
                                   const_cast<char*>("png"),
                                   const_cast<char*>("-o"),
                                   png.data(),
                                   svg.data(),
                                   nullptr};
        pid_t pid = 0;
        // posix_spawn, unlike posix_spawnp, does not search PATH, so rsvg has to be a path to the
        // program. A failed start is recorded and the remaining jobs still run.
        if (posix_spawn(&pid, rsvg.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
            job.status = 127;
            continue;
        }
        running.emplace_back(pid, &job);
    }
    while (!running.empty()) reap();
}

bool LoadPng(const fs::path& file, atlas::Picture& pic) {
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels gives RGBA whatever the file holds, which is the layout PackPage
    // checks for; n receives the file's own channel count and is not used.
    unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &n, 4);
    if (!data) return false;
    pic.width = w;
    pic.height = h;
    pic.rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return true;
}

std::string JsonString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Writes to a temporary name first, so a failed build never leaves half a file under the real one.
bool ReplaceFile(const fs::path& target, const std::string& bytes) {
    fs::path tmp = target;
    // Next to the target, so the rename stays within one file system and replaces an older file in
    // one step.
    tmp += ".tmp";
    {
        // The inner scope closes the stream, flushing it, before the rename.
        std::ofstream f(tmp, std::ios::binary);
        if (!(f << bytes)) return false;
    }
    std::error_code ec;
    fs::rename(tmp, target, ec);
    return !ec;
}

// Callback for stb_image_write, which may deliver the PNG in several pieces; context is the
// std::string that collects them.
void AppendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

}  // namespace

// Returns 2 for bad arguments and 1 for any later failure. The work folder is removed only at the
// end of a successful run; a rerun accepts one that is already there.
int main(int argc, char** argv) {
    Args a;
    if (!ParseArgs(argc, argv, a)) {
        std::cerr
            << "usage: atlas_build --name NAME --out DIR --rsvg PATH [--padding N] [--extrude N] SVG...\n";
        return 2;
    }
    // Sorting by region name makes the output independent of the argument order, and puts equal
    // names side by side so the check below need only compare neighbours.
    std::sort(a.svgs.begin(), a.svgs.end(),
              [](const fs::path& x, const fs::path& y) { return x.stem().string() < y.stem().string(); });
    for (size_t i = 1; i < a.svgs.size(); ++i) {
        if (a.svgs[i].stem() == a.svgs[i - 1].stem()) {
            std::cerr << "atlas_build: two sources make region '" << a.svgs[i].stem().string()
                      << "': " << a.svgs[i - 1].string() << " and " << a.svgs[i].string() << "\n";
            return 1;
        }
    }

    const fs::path out = a.out;
    const fs::path work = out / (".work-" + a.name);
    std::error_code ec;
    fs::create_directories(work, ec);
    if (ec) {
        std::cerr << "atlas_build: cannot make " << work.string() << ": " << ec.message() << "\n";
        return 1;
    }

    std::vector<Job> jobs;
    // All sources at 1x come first, then all at 2x. The division by the source count further down
    // relies on this order: with 3 sources, job 4 is 4 / 3 = density index 1, the second source at
    // 2x.
    for (int scale : kScales)
        for (const auto& svg : a.svgs)
            jobs.push_back(
                {svg, work / (svg.stem().string() + "@" + std::to_string(scale) + "x.png"), scale});
    RunJobs(a.rsvg, jobs);

    // pictures[s][i]: source i at density s.
    std::vector<std::vector<atlas::Picture>> pictures(std::size(kScales));
    for (size_t j = 0; j < jobs.size(); ++j) {
        const Job& job = jobs[j];
        atlas::Picture pic;
        pic.name = job.svg.stem().string();
        // A conversion that succeeded but left a PNG that cannot be decoded also ends here, and is
        // then reported with exit 0.
        if (job.status != 0 || !LoadPng(job.png, pic)) {
            std::cerr << "atlas_build: " << job.svg.string() << ": rsvg-convert could not rasterise it at "
                      << job.scale << "x (exit " << job.status << ")\n";
            return 1;
        }
        pictures[j / a.svgs.size()].push_back(std::move(pic));
    }

    std::vector<atlas::Page> pages(std::size(kScales));
    for (size_t s = 0; s < std::size(kScales); ++s) {
        std::string error;
        const int scale = kScales[s];
        // Each density is packed on its own, with padding 2 becoming 4 at 2x. Positions on the 2x
        // page need not be double those at 1x, so the map lists a rectangle per page.
        if (!atlas::PackPage(pictures[s], a.padding * scale, a.extrude * scale, kMaxSide, pages[s], error)) {
            std::cerr << "atlas_build: atlas '" << a.name << "' at " << scale << "x: " << error << "\n";
            return 1;
        }
        std::string png;
        const auto& page = pages[s];
        stbi_write_png_to_func(AppendBytes, &png, page.width, page.height, 4, page.rgba.data(),
                               page.width * 4);
        const fs::path file = out / (a.name + "@" + std::to_string(scale) + "x.png");
        // Still empty after encoding means that the encoder delivered nothing.
        if (png.empty() || !ReplaceFile(file, png)) {
            std::cerr << "atlas_build: cannot write " << file.string() << "\n";
            return 1;
        }
    }

    // The map: 1x size of each region and its rectangle on every page.
    std::ostringstream j;
    j << "{\n  \"atlas\": " << JsonString(a.name) << ",\n";
    // The folder of the first source in sorted order stands for them all.
    j << "  \"source\": "
      << JsonString(fs::absolute(a.svgs.front().parent_path()).lexically_normal().string()) << ",\n";
    // The same cap PackPage applies, so the map states the extrusion really drawn: extrude 3 with
    // padding 2 is written as 2.
    j << "  \"padding\": " << a.padding << ",\n  \"extrude\": " << std::min(a.extrude, a.padding) << ",\n";
    j << "  \"pages\": [";
    for (size_t s = 0; s < pages.size(); ++s) {
        j << (s ? ", " : "") << "{\"scale\": " << kScales[s]
          << ", \"image\": " << JsonString(a.name + "@" + std::to_string(kScales[s]) + "x.png")
          << ", \"width\": " << pages[s].width << ", \"height\": " << pages[s].height << "}";
    }
    j << "],\n  \"regions\": {";
    for (size_t i = 0; i < a.svgs.size(); ++i) {
        const auto& base = pictures[0][i];
        j << (i ? "," : "") << "\n    " << JsonString(base.name) << ": {\"size\": [" << base.width << ", "
          << base.height << "], \"rects\": [";
        for (size_t s = 0; s < pages.size(); ++s) {
            // Pictures, placements and sorted sources share the index i.
            const auto& p = pages[s].placements[i];
            const auto& pic = pictures[s][i];
            j << (s ? ", " : "") << "[" << p.x << ", " << p.y << ", " << pic.width << ", " << pic.height
              << "]";
        }
        j << "]}";
    }
    j << "\n  }\n}\n";
    const fs::path map = out / (a.name + ".json");
    // Written after every page, so a failure while packing or writing a page leaves the previous
    // map in place.
    if (!ReplaceFile(map, j.str())) {
        std::cerr << "atlas_build: cannot write " << map.string() << "\n";
        return 1;
    }
    // The error code is ignored: a leftover work folder does not fail the build.
    fs::remove_all(work, ec);
    std::cout << "atlas " << a.name << ": " << a.svgs.size() << " regions on " << pages[0].width << " x "
              << pages[0].height << " (1x) and " << pages.back().width << " x " << pages.back().height
              << " (2x)\n";
    return 0;
}
