/*
 * Picks the folder of atlases to draw with. A folder named by the flag is taken or refused by
 * itself, with no fallback. Without the flag, each candidate folder is accepted only if the art
 * folder recorded in its map is the one under the given assets folder, so atlases made from other
 * art are not used by mistake.
 */
#include "app/AtlasLocation.h"

#include <SDL.h>

#include <vector>

#include "engine/render/AtlasMap.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// Resolves links and ".." so that two spellings of one folder compare equal. The path need not
// exist; if resolving fails, it is only tidied as text.
fs::path Canonical(const fs::path& p) {
    std::error_code ec;
    fs::path c = fs::weakly_canonical(p, ec);
    return ec ? p.lexically_normal() : c;
}

// The atlas maps in `dir` and the art folder their first one was built from (empty: none there).
bool HasAtlases(const fs::path& dir, fs::path* artDir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return false;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        if (e.path().extension() != ".json") continue;
        eng::AtlasMap map;
        std::string error;
        // A .json file that does not load as a map is skipped, not reported. The first map that
        // loads settles the answer for the whole folder.
        if (!eng::AtlasMap::Load(e.path(), map, error)) continue;
        // The parent of the map's source is the art folder: a source of /g/assets/art/hero gives
        // /g/assets/art.
        if (artDir) *artDir = Canonical(fs::path(map.source).parent_path());
        return true;
    }
    return false;
}

// SDL hands over a string that the caller must free. A null result gives an empty path, which
// FindAtlases leaves out of its candidates.
fs::path ExecutableDir() {
    fs::path dir;
    if (char* base = SDL_GetBasePath()) {
        dir = base;
        SDL_free(base);
    }
    return dir;
}

}  // namespace

AtlasLocation FindAtlases(const std::string& flag, const fs::path& assetsDir) {
    AtlasLocation out;
    if (!flag.empty()) {
        // The art folder is not asked for here: a folder the user names may come from any art.
        if (HasAtlases(flag, nullptr)) {
            out.dir = flag;
        } else {
            out.bad = true;
            out.note = "runner: --atlases: " + flag + " holds no atlases (NAME.json beside NAME@1x.png)";
        }
        return out;
    }
    const fs::path art = Canonical(assetsDir / "art");
    std::vector<fs::path> candidates;
    if (fs::path exe = ExecutableDir(); !exe.empty()) candidates.push_back(exe / "atlases");
    candidates.emplace_back(RUNNER_BUILD_ATLAS_DIR);
    for (const auto& c : candidates) {
        fs::path builtFrom;
        if (HasAtlases(c, &builtFrom) && builtFrom == art) {
            out.dir = c;
            return out;
        }
    }
    std::error_code ec;
    // With no art folder there is nothing to build, so the result stays empty without a note.
    if (fs::is_directory(art, ec))
        out.note = "runner: no atlases are built from " + art.string() +
                   "; build them with `tools/build-atlases.sh " + art.string() +
                   " OUT` and pass --atlases OUT (until then sprites draw as plain shapes)";
    return out;
}

}  // namespace app
