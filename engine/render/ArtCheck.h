#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace eng {

// Checks that every sprite's region and every animation clip's frame in the asset files of `assetsDir`
// exists in the atlases of `atlasDir`. One message per fault: the file, the JSON pointer and what was
// expected (as a load error reads).
std::vector<std::string> CheckArtRegions(const std::filesystem::path& assetsDir,
                                         const std::filesystem::path& atlasDir);

}  // namespace eng
