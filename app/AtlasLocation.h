#pragma once
#include <filesystem>
#include <string>

namespace app {

// Where the atlases built from an assets folder's art are.
struct AtlasLocation {
    std::filesystem::path dir;  // empty: none (sprites draw as their generated shapes)
    std::string note;           // one line for the user when the art has no atlases, or the flag is wrong
    bool bad = false;           // --atlases names a folder without atlases
};

// `flag` is --atlases (empty: not given). Otherwise the atlases beside the executable, then those of
// this build, are used when they were built from `assetsDir`/art.
AtlasLocation FindAtlases(const std::string& flag, const std::filesystem::path& assetsDir);

}  // namespace app
