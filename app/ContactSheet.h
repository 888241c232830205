#pragma once
#include <filesystem>
#include <iosfwd>

namespace app {

// Writes one PNG of every sprite of the game's data and every frame of every animation clip, each
// in a cell of its own with its name under it, drawn with the atlases in `atlasDir` (a sprite whose
// region is missing shows its plain shape, so a gap in the art is plain to see). Returns an exit code;
// failures are one line on `err`.
int WriteContactSheet(const std::filesystem::path& assetsDir, const std::filesystem::path& atlasDir,
                      const std::string& file, std::ostream& out, std::ostream& err);

}  // namespace app
