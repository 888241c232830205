#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The region map of one texture atlas, as the atlas build writes it (NAME.json beside NAME@1x.png and
// NAME@2x.png): for each region its size at 1x and its rectangle on every page (one page per density).
struct AtlasRect {
    int x = 0, y = 0, w = 0, h = 0;
};

struct AtlasRegion {
    int width = 0, height = 0;     // pixels at 1x
    std::vector<AtlasRect> rects;  // one per page
};

struct AtlasPage {
    int scale = 1;
    std::string image;  // file name beside the map
    int width = 0, height = 0;
};

class AtlasMap {
public:
    // Reads a map; false with a one-line reason (naming the file) when it is missing or malformed.
    static bool Load(const std::filesystem::path& file, AtlasMap& out, std::string& error);

    const AtlasRegion* Find(std::string_view region) const;
    // The page of that density, or else the densest page below it, or else the first.
    int PageFor(int density) const;

    std::string name;
    std::string source;  // the folder of SVG files it was built from
    int padding = 0;     // clear pixels around each region at 1x
    int extrude = 0;     // of which this many repeat the region's edge
    std::vector<AtlasPage> pages;
    std::map<std::string, AtlasRegion, std::less<>> regions;
};

// The art density (1 or 2) for a render target of that many pixels: the 1x art is drawn for a view
// about 900 pixels tall, so anything taller (a 1920 x 1080 phone, in either orientation) takes 2x.
int ChooseDensity(int pixelWidth, int pixelHeight);

}  // namespace eng
