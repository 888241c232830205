/*
 * Packs pictures onto one page by trial. Page sizes are tried in growing order, and each picture
 * goes to stb_rect_pack as a rectangle already widened by its padding. The first size that takes
 * them all is cleared and painted; until then the caller's page is left untouched. The drawing
 * step writes its repeated border outside the picture without checking bounds, which holds because
 * extrude is capped at padding and the padding lies inside the packed rectangle.
 */
#include "tools/atlas/AtlasPacker.h"

#include <algorithm>
#include <cstring>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>

namespace atlas {

namespace {

// Tries one page size; fills `out` in the pictures' order when all fit.
bool TryPack(const std::vector<Picture>& pictures, int padding, int w, int h, std::vector<Placement>& out) {
    std::vector<stbrp_rect> rects(pictures.size());
    for (size_t i = 0; i < pictures.size(); ++i) {
        rects[i].id = static_cast<int>(i);
        // With padding 2, a picture 10 pixels wide asks for 14.
        rects[i].w = pictures[i].width + 2 * padding;
        rects[i].h = pictures[i].height + 2 * padding;
    }
    // With as many nodes as the page is wide, stb_rect_pack need not round widths up.
    std::vector<stbrp_node> nodes(static_cast<size_t>(w));
    stbrp_context ctx;
    stbrp_init_target(&ctx, w, h, nodes.data(), static_cast<int>(nodes.size()));
    if (!stbrp_pack_rects(&ctx, rects.data(), static_cast<int>(rects.size()))) return false;
    out.assign(pictures.size(), {});
    // The id ties a rectangle to its picture whatever order the packer leaves; adding the padding
    // moves from the cell's corner to the picture's.
    for (const auto& r : rects) out[static_cast<size_t>(r.id)] = {r.x + padding, r.y + padding};
    return true;
}

void Blit(const Picture& pic, const Placement& at, int extrude, Page& page) {
    auto px = [&](int x, int y) { return &page.rgba[(static_cast<size_t>(y) * page.width + x) * 4]; };
    for (int y = 0; y < pic.height; ++y)
        std::memcpy(px(at.x, at.y + y), &pic.rgba[static_cast<size_t>(y) * pic.width * 4],
                    static_cast<size_t>(pic.width) * 4);
    // Repeat the outermost rows and columns outwards (corners too).
    for (int y = -extrude; y < pic.height + extrude; ++y) {
        const int sy = std::clamp(y, 0, pic.height - 1);
        for (int x = -extrude; x < pic.width + extrude; ++x) {
            if (y >= 0 && y < pic.height && x >= 0 && x < pic.width) continue;
            // The nearest edge pixel: x = -1 reads column 0. It is read back from the page, so the
            // picture's rows must be copied first.
            const int sx = std::clamp(x, 0, pic.width - 1);
            std::memcpy(px(at.x + x, at.y + y), px(at.x + sx, at.y + sy), 4);
        }
    }
}

}  // namespace

bool PackPage(const std::vector<Picture>& pictures, int padding, int extrude, int maxSide, Page& page,
              std::string& error) {
    extrude = std::min(extrude, padding);
    long long area = 0;
    for (const auto& p : pictures) {
        if (p.width <= 0 || p.height <= 0 || p.rgba.size() != static_cast<size_t>(p.width) * p.height * 4) {
            error = "picture '" + p.name + "' has no pixels";
            return false;
        }
        area += static_cast<long long>(p.width + 2 * padding) * (p.height + 2 * padding);
    }
    // Grow the page side by side, wide before tall, from the first that could hold the area.
    for (int h = 16; h <= maxSide; h *= 2) {
        // Tries 16 x 16, 32 x 16, 32 x 32, 64 x 32 and so on.
        for (int w = h; w <= std::min(maxSide, h * 2); w *= 2) {
            // Enough area is necessary but not sufficient, so TryPack still decides.
            if (static_cast<long long>(w) * h < area) continue;
            std::vector<Placement> placements;
            if (!TryPack(pictures, padding, w, h, placements)) continue;
            page.width = w;
            page.height = h;
            // Zeroed, so padding beyond the extruded edge stays transparent.
            page.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
            page.placements = std::move(placements);
            for (size_t i = 0; i < pictures.size(); ++i) Blit(pictures[i], page.placements[i], extrude, page);
            return true;
        }
    }
    error =
        "the pictures do not fit on a " + std::to_string(maxSide) + " x " + std::to_string(maxSide) + " page";
    return false;
}

}  // namespace atlas
