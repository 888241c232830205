/*
 * Checks the built atlases, the loading of their JSON maps, the choice of pixel density and the
 * search for missing regions. The longest test takes each map in the build folder, compares its
 * rectangles with one another and then looks at the real pixels around them. The others feed small
 * hand-written maps to the loader, sizes to the density rule, and both faulty and shipped art data
 * to CheckArtRegions. The tests of shipped art read the output of the atlas build and fail when it
 * is absent.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/ArtCheck.h"
#include "engine/render/AtlasMap.h"
#include "engine/render/Renderer.h"
#include "tests/support/ScratchDir.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {

const fs::path kAtlases = RUNNER_BUILD_ATLAS_DIR;

std::vector<fs::path> AtlasMaps() {
    std::vector<fs::path> maps;
    // With an error code, a folder that cannot be opened gives an empty range instead of an
    // exception, and the caller reports the empty list.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(kAtlases, ec))
        if (e.path().extension() == ".json") maps.push_back(e.path());
    return maps;
}

}  // namespace

// Every shipped atlas: regions lie on their page, keep their padding clear of each other, and the
// pixels just outside a region repeat its edge (so filtering never reads a neighbour).
TEST(Atlas, ShippedRegionsKeepTheirPaddingAndExtrudedEdges) {
    const auto maps = AtlasMaps();
    ASSERT_FALSE(maps.empty()) << "no atlases built in " << kAtlases;
    for (const auto& file : maps) {
        AtlasMap map;
        std::string error;
        ASSERT_TRUE(AtlasMap::Load(file, map, error)) << error;
        ASSERT_GE(map.padding, 1) << file;
        // With no extrusion the pixel checks below would compare each edge pixel with itself and
        // prove nothing.
        ASSERT_GE(map.extrude, 1) << file;
        for (size_t p = 0; p < map.pages.size(); ++p) {
            const AtlasPage& page = map.pages[p];
            // Padding and extrusion are stored for scale 1: a padding of 2 is 4 pixels on a page
            // of scale 2.
            const int pad = map.padding * page.scale, ext = map.extrude * page.scale;
            std::vector<std::pair<std::string, AtlasRect>> rects;
            for (const auto& [name, region] : map.regions) {
                // A region holds one rectangle for each page, in the order of the pages, so the
                // page index picks it.
                const AtlasRect& r = region.rects[p];
                EXPECT_EQ(r.w, region.width * page.scale) << name;
                EXPECT_EQ(r.h, region.height * page.scale) << name;
                EXPECT_GE(r.x, pad) << name;
                EXPECT_GE(r.y, pad) << name;
                rects.emplace_back(name, r);
            }
            // Padded rectangles never overlap: each region's padding is its own.
            for (size_t i = 0; i < rects.size(); ++i)
                for (size_t j = i + 1; j < rects.size(); ++j) {
                    const AtlasRect& a = rects[i].second;
                    const AtlasRect& b = rects[j].second;
                    // Both rectangles are grown by pad on every side, and being clear along one
                    // axis is enough. With pad 2, a region at x = 2 and 8 wide reaches to 12 when
                    // grown, so a neighbour on its right must start at 14 or later.
                    const bool apart = a.x + a.w + pad <= b.x - pad || b.x + b.w + pad <= a.x - pad ||
                                       a.y + a.h + pad <= b.y - pad || b.y + b.h + pad <= a.y - pad;
                    EXPECT_TRUE(apart)
                        << file << " page " << p << ": " << rects[i].first << " and " << rects[j].first;
                }

            SDL_Surface* raw = IMG_Load((kAtlases / page.image).string().c_str());
            ASSERT_NE(raw, nullptr) << page.image;
            // PNG files load in various pixel formats. Converting them makes each pixel four
            // bytes, which the offsets in px depend on.
            SDL_Surface* pic = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
            ASSERT_NE(pic, nullptr);
            EXPECT_EQ(pic->w, page.width);
            EXPECT_EQ(pic->h, page.height);
            auto px = [&](int x, int y) {
                // Rows are pitch bytes apart, which can be more than four times the width, so the
                // row offset must not be worked out from the width.
                return *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pic->pixels) +
                                                          y * pic->pitch + x * 4);
            };
            for (const auto& [name, r] : rects) {
                // Mismatches are summed over all four sides, so a bad region gives one failure and
                // not one for every pixel.
                int wrong = 0;
                for (int y = r.y; y < r.y + r.h; ++y) {
                    // Looks at the outermost extruded column: with ext 2 and r.x = 10, pixel 8
                    // must equal pixel 10. The columns between them and the corners are not
                    // compared.
                    wrong += px(r.x - ext, y) != px(r.x, y);
                    wrong += px(r.x + r.w - 1 + ext, y) != px(r.x + r.w - 1, y);
                }
                for (int x = r.x; x < r.x + r.w; ++x) {
                    wrong += px(x, r.y - ext) != px(x, r.y);
                    wrong += px(x, r.y + r.h - 1 + ext) != px(x, r.y + r.h - 1);
                }
                EXPECT_EQ(wrong, 0) << name << " on " << page.image;
                // Beyond the extrusion the padding stays clear.
                if (pad > ext) {
                    // Alpha is the fourth byte of a pixel, the top one of a uint32_t on a
                    // little-endian machine. The sample lies one pixel left of the extrusion, in
                    // the region's first row.
                    EXPECT_EQ(px(r.x - ext - 1, r.y) >> 24, 0u) << name;
                }
            }
            SDL_FreeSurface(pic);
        }
    }
}

TEST(Atlas, MapRejectsRegionsOffTheirPage) {
    testsupport::ScratchDir scratch;
    const fs::path file = scratch.path() / "a.json";
    // The first region ends at 2 + 8 = 10 on a page 32 wide and is accepted; the second would end
    // at 30 + 8 = 38. The next maps name a picture outside the folder and have no pages, and the
    // last text does not parse. No picture is written here, so the accepted map also shows that
    // Load does not need one.
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {
        {R"({"atlas": "a", "pages": [{"scale": 1, "image": "a@1x.png", "width": 32, "height": 32}],
             "regions": {"r": {"size": [8, 8], "rects": [[2, 2, 8, 8]]}}})",
         true},
        {R"({"atlas": "a", "pages": [{"scale": 1, "image": "a@1x.png", "width": 32, "height": 32}],
             "regions": {"r": {"size": [8, 8], "rects": [[30, 2, 8, 8]]}}})",
         false},
        {R"({"atlas": "a", "pages": [{"scale": 1, "image": "../a.png", "width": 32, "height": 32}],
             "regions": {}})",
         false},
        {R"({"atlas": "a", "pages": [], "regions": {}})", false},
        {"not json", false},
    };
    for (const auto& c : cases) {
        scratch.Write("a.json", c.text);
        AtlasMap map;
        std::string error;
        EXPECT_EQ(AtlasMap::Load(file, map, error), c.ok) << c.text << "\n" << error;
        if (!c.ok) {
            EXPECT_NE(error.find(file.generic_string()), std::string::npos) << error;
        }
    }
}

TEST(Atlas, DensityFollowsThePixelSize) {
    struct Case {
        // 1600 x 900 still gives 1 and one more row gives 2, which pins the border. 1080 x 1920
        // shows that turning the screen changes nothing.
        int w, h, density;
    } cases[] = {{1920, 1080, 2}, {1080, 1920, 2}, {2400, 1080, 2}, {1280, 720, 1},
                 {960, 540, 1},   {1600, 900, 1},  {1600, 901, 2},  {1, 1, 1}};
    for (const auto& c : cases) EXPECT_EQ(ChooseDensity(c.w, c.h), c.density) << c.w << " x " << c.h;

    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
    {
        // The scene and its renderer go at the end of this block, before SDL's video part is shut
        // down.
        Scene scene;
        Renderer& r = scene.Service<Renderer>();
        ASSERT_TRUE(r.UseOffscreen(1920, 1080));  // as a headless screenshot
        EXPECT_EQ(r.density(), 2);
        // The same renderer takes a second target, so the density must be worked out anew and not
        // kept from the first.
        ASSERT_TRUE(r.UseOffscreen(1280, 720));
        EXPECT_EQ(r.density(), 1);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A sprite region or clip frame that is not in its atlas names the file and the JSON pointer.
TEST(Atlas, MissingRegionsAndFramesAreDataErrors) {
    const fs::path fixture = fs::path(RUNNER_SOURCE_DIR) / "tests/tools/fixtures/missing_region_assets";
    const auto faults = CheckArtRegions(fixture, kAtlases);
    // Exactly two faults, so the sound entries of the fixture raise none; it also guards the
    // indexing below. Positions in the messages count from zero: /assets/2/frames/1 is the second
    // frame of the third asset.
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_NE(faults[0].find("missing_region.json: /assets/0/region: a region of atlas \"course\""),
              std::string::npos)
        << faults[0];
    EXPECT_NE(faults[0].find("no \"no_such_region\""), std::string::npos) << faults[0];
    EXPECT_NE(faults[1].find("missing_region.json: /assets/2/frames/1: a region of atlas \"course\""),
              std::string::npos)
        << faults[1];

    // No atlas of that name at all: the sprite's atlas is what is wrong.
    const auto none = CheckArtRegions(fixture, fixture);
    ASSERT_FALSE(none.empty());
    EXPECT_NE(none[0].find("/assets/0/atlas: an atlas built from assets/art/course"), std::string::npos)
        << none[0];
}

TEST(Atlas, ShippedArtHasEveryRegion) {
    // Comparing with an empty list, and not just asking for empty(), prints the faults themselves
    // on failure.
    EXPECT_EQ(CheckArtRegions(fs::path(RUNNER_SOURCE_DIR) / "assets", kAtlases), std::vector<std::string>{});
}
