/*
 * Turns an atlas's JSON file into an AtlasMap and checks it on the way, so that code using a
 * loaded map can index it without tests of its own. A successful Load means at least one page, one
 * rectangle per page for each region, and rectangles that lie inside their pages. Pages are read
 * before regions because the region checks compare with them. PageFor and ChooseDensity then
 * settle which page to draw from.
 */
#include "engine/render/AtlasMap.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

namespace eng {

namespace {

constexpr int kDensity1xMaxPixels = 900;

// Accepts four integers from 0 to 65536 with a size above zero. The range is tested as long long
// before narrowing, and it keeps x + w at 131072 or less, well within int.
bool ReadRect(const nlohmann::json& j, AtlasRect& r) {
    if (!j.is_array() || j.size() != 4) return false;
    for (const auto& v : j)
        if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 65536) return false;
    r = {j[0].get<int>(), j[1].get<int>(), j[2].get<int>(), j[3].get<int>()};
    return r.w > 0 && r.h > 0;
}

}  // namespace

bool AtlasMap::Load(const std::filesystem::path& file, AtlasMap& out, std::string& error) {
    const std::string where = file.generic_string();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = where + ": no such atlas map";
        return false;
    }
    // Exceptions are off, so broken JSON gives a discarded value, which fails the is_object test
    // below.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    auto bad = [&](const std::string& what) {
        error = where + ": not an atlas map (" + what + ")";
        return false;
    };
    if (!j.is_object()) return bad("not a JSON object");
    // Cleared just after the file has parsed to an object. A later failure leaves it partly
    // filled, so use it only when Load returns true.
    out = AtlasMap{};
    // The null default lets one test catch both an absent name and one of the wrong type.
    if (!j.value("atlas", nlohmann::json()).is_string()) return bad("no \"atlas\" name");
    out.name = j["atlas"].get<std::string>();
    if (j.contains("source") && j["source"].is_string()) out.source = j["source"].get<std::string>();
    out.padding = j.value("padding", 0);
    out.extrude = j.value("extrude", 0);
    const auto& pages = j.value("pages", nlohmann::json());
    if (!pages.is_array() || pages.empty()) return bad("no \"pages\"");
    for (const auto& p : pages) {
        AtlasPage page;
        if (!p.is_object() || !p.value("image", nlohmann::json()).is_string())
            return bad("a page without an image");
        page.scale = p.value("scale", 0);
        page.image = p["image"].get<std::string>();
        page.width = p.value("width", 0);
        page.height = p.value("height", 0);
        // Absent numbers were read as 0 and fail here. Refusing a slash keeps the image a plain
        // name beside the map.
        if (page.scale < 1 || page.width < 1 || page.height < 1 || page.image.find('/') != std::string::npos)
            return bad("a page with a bad scale, size or image name");
        out.pages.push_back(page);
    }
    const auto& regions = j.value("regions", nlohmann::json());
    if (!regions.is_object()) return bad("no \"regions\"");
    for (auto it = regions.begin(); it != regions.end(); ++it) {
        AtlasRegion r;
        const auto& v = it.value();
        const auto& size = v.value("size", nlohmann::json());
        const auto& rects = v.value("rects", nlohmann::json());
        // The equal counts let a page index serve as the index into rects.
        if (!size.is_array() || size.size() != 2 || !size[0].is_number_integer() ||
            !size[1].is_number_integer() || !rects.is_array() || rects.size() != out.pages.size())
            return bad("region \"" + it.key() + "\" needs a size and one rectangle per page");
        r.width = size[0].get<int>();
        r.height = size[1].get<int>();
        for (size_t i = 0; i < rects.size(); ++i) {
            AtlasRect rect;
            const AtlasPage& page = out.pages[i];
            // The far edges may touch the border: on a page 1024 wide, x 1000 with w 24 fits and w
            // 25 does not.
            if (!ReadRect(rects[i], rect) || rect.x + rect.w > page.width || rect.y + rect.h > page.height)
                return bad("region \"" + it.key() + "\" lies outside its page");
            r.rects.push_back(rect);
        }
        out.regions.emplace(it.key(), std::move(r));
    }
    return true;
}

const AtlasRegion* AtlasMap::Find(std::string_view region) const {
    // The map's std::less<> comparator finds a string_view without building a std::string.
    auto it = regions.find(region);
    return it == regions.end() ? nullptr : &it->second;
}

// An exact match returns at once. With only a 1x page, density 2 gives that page; with only a 2x
// page, density 1 finds nothing below it and falls back to index 0.
int AtlasMap::PageFor(int density) const {
    int best = -1;
    for (size_t i = 0; i < pages.size(); ++i) {
        if (pages[i].scale == density) return static_cast<int>(i);
        if (pages[i].scale < density && (best < 0 || pages[i].scale > pages[static_cast<size_t>(best)].scale))
            best = static_cast<int>(i);
    }
    return best < 0 ? 0 : best;
}

int ChooseDensity(int pixelWidth, int pixelHeight) {
    // The shorter side decides, so turning the screen changes nothing: 1920 x 1080 gives 2, while
    // 1600 x 900 gives 1 because 900 is not above the limit.
    return std::min(pixelWidth, pixelHeight) > kDensity1xMaxPixels ? 2 : 1;
}

}  // namespace eng
