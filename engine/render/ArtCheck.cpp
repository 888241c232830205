/*
 * Walks the JSON files under the assets folder, picks out the Sprite and AnimationClip entries and
 * looks up the regions they name in their atlas maps, gathering a message for each one that fails.
 * The maps come through a cache that lives for one call, so an atlas file is read once however
 * many assets use it. Files that do not load and entries of another shape are passed over without
 * a message.
 */
#include "engine/render/ArtCheck.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/data/DataError.h"
#include "engine/data/JsonFile.h"
#include "engine/render/AtlasMap.h"

namespace eng {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Loads atlas maps by name on first use and keeps the outcome. Failures are kept too, so a missing
// atlas is tried once but can still be reported for each asset that names it.
class Atlases {
public:
    explicit Atlases(fs::path dir) : dir_(std::move(dir)) {}
    // Null, with the reason, when the atlas is not there.
    const AtlasMap* Get(const std::string& name, std::string& why) {
        auto it = maps_.find(name);
        if (it == maps_.end()) {
            Slot slot;
            slot.ok = AtlasMap::Load(dir_ / (name + ".json"), slot.map, slot.error);
            // std::map nodes do not move when others are added, so the pointers Get returns stay
            // good as long as this object lives.
            it = maps_.emplace(name, std::move(slot)).first;
        }
        why = it->second.error;
        return it->second.ok ? &it->second.map : nullptr;
    }
    std::string Where(const std::string& name) const { return (dir_ / (name + ".json")).generic_string(); }

private:
    struct Slot {
        AtlasMap map;
        bool ok = false;
        std::string error;
    };
    fs::path dir_;
    std::map<std::string, Slot> maps_;
};

// A missing key and a value that is not a string both give an empty string, so callers have one
// case to test.
std::string Text(const json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::vector<std::string> CheckArtRegions(const fs::path& assetsDir, const fs::path& atlasDir) {
    std::vector<std::string> faults;
    std::vector<fs::path> files;
    std::error_code ec;
    const fs::path dir = assetsDir / "assets";
    // With no such folder the file list stays empty and the result is no faults.
    if (fs::is_directory(dir, ec))
        for (const auto& e : fs::recursive_directory_iterator(dir, ec))
            if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    // Directory order is unspecified; sorting gives the messages the same order on each run.
    std::sort(files.begin(), files.end());

    Atlases atlases(atlasDir);
    auto fault = [&](const std::string& file, const std::string& pointer, const std::string& expected) {
        // The DataError is built for its text and not thrown, so the check goes on to the next
        // fault.
        faults.emplace_back(DataError(file, pointer, expected).what());
    };
    // Checks one region name at `pointer`.
    auto check = [&](const std::string& file, const std::string& base, const std::string& atlas,
                     const json& region, const std::string& pointer) {
        if (atlas.empty()) {
            fault(file, base + "/atlas", "the name of the atlas its regions are in");
            return;
        }
        std::string why;
        const AtlasMap* map = atlases.Get(atlas, why);
        if (!map) {
            fault(file, base + "/atlas", "an atlas built from assets/art/" + atlas + " (" + why + ")");
            return;
        }
        // The is_string test comes first because get<std::string> throws on other types. An absent
        // region arrives here as null and is printed as such by dump.
        if (!region.is_string() || !map->Find(region.get<std::string>()))
            fault(file, pointer,
                  "a region of atlas \"" + atlas + "\" (" + atlases.Where(atlas) + " has no " +
                      (region.is_string() ? "\"" + region.get<std::string>() + "\"" : region.dump()) +
                      "; regions are the SVG files of assets/art/" + atlas + "/)");
    };

    for (const auto& path : files) {
        const std::string file = path.generic_string();
        json doc;
        try {
            doc = ReadJsonFile(path, file);
        } catch (const std::exception&) {
            continue;  // the data check reports it
        }
        const json* list = doc.is_object() && doc.contains("assets") ? &doc["assets"] : nullptr;
        if (!list || !list->is_array()) continue;
        for (size_t i = 0; i < list->size(); ++i) {
            const json& a = (*list)[i];
            if (!a.is_object()) continue;
            // The JSON pointer of the entry: index 3 gives "/assets/3", and its first frame
            // "/assets/3/frames/0".
            const std::string type = Text(a, "type"), base = "/assets/" + std::to_string(i);
            // A sprite with neither key names no art and is skipped; with just one of them it is
            // checked, and the absent half becomes the fault.
            if (type == "Sprite" && (a.contains("atlas") || a.contains("region"))) {
                check(file, base, Text(a, "atlas"), a.value("region", json()), base + "/region");
            } else if (type == "AnimationClip") {
                const json frames = a.value("frames", json());
                if (!frames.is_array()) continue;  // the data check reports it
                // The atlas is checked again for each frame, so a clip of four frames with a
                // missing atlas gives four messages.
                for (size_t f = 0; f < frames.size(); ++f)
                    check(file, base, Text(a, "atlas"), frames[f], base + "/frames/" + std::to_string(f));
            }
        }
    }
    return faults;
}

}  // namespace eng
