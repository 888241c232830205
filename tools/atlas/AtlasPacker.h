#pragma once
// Packs pictures into one page: each keeps `padding` clear pixels on every side, of which the first
// `extrude` repeat its edge, so filtering at a region's border never reads a neighbour.
#include <cstdint>
#include <string>
#include <vector>

namespace atlas {

struct Picture {
    std::string name;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4
};

struct Placement {
    int x = 0, y = 0;  // top left of the picture itself (its padding lies around it)
};

struct Page {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    std::vector<Placement> placements;  // one per picture, in the pictures' order
};

// Finds the smallest power-of-two page (up to maxSide) that holds every picture and draws them in.
// False with `error` set when they do not fit.
bool PackPage(const std::vector<Picture>& pictures, int padding, int extrude, int maxSide, Page& page,
              std::string& error);

}  // namespace atlas
