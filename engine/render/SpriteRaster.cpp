/*
 * Turns a sprite's shape settings into pixels by evaluating a signed distance at each pixel
 * centre. The size in units becomes a clamped pixel size, and ShapeDistance picks the distance
 * function, negative inside and measured in pixels about the image centre with y up.
 * RasterizeSprite derives both the edge coverage and the fill-to-outline blend from that one
 * number.
 */
#include "engine/render/SpriteRaster.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace eng {

namespace {

constexpr int kMaxSide = 2048;

float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

// Signed distance in pixels to a box of half size (hx, hy): negative inside.
float BoxDistance(float x, float y, float hx, float hy) {
    float qx = std::fabs(x) - hx, qy = std::fabs(y) - hy;
    // Outside, the first term measures to the nearest side or corner; inside it is 0 and the
    // second gives the depth. With half size 10 by 10, the point (7, 2) gives -3.
    return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f);
}

// A convex polygon (counter-clockwise): the largest distance to its edge lines. Exact inside, which is
// where the outline and the anti-aliased edge are measured.
float PolygonDistance(float x, float y, const Vec2* v, int n) {
    float d = -1e9f;
    for (int i = 0; i < n; ++i) {
        Vec2 a = v[i], b = v[(i + 1) % n];
        float ex = b.x - a.x, ey = b.y - a.y;
        float len = Length(ex, ey);
        if (len <= 0) continue;
        float nx = ey / len, ny = -ex / len;  // outward for a counter-clockwise polygon
        d = std::max(d, (x - a.x) * nx + (y - a.y) * ny);
    }
    return d;
}

float EllipseDistance(float x, float y, float hx, float hy) {
    // Scaled radius, 1 on the edge, turned back to pixels by the shorter half-side. It is exact
    // for a circle and approximate for a stretched ellipse. Side returns at least 1, so the half
    // sizes never make this divide by zero.
    float k = Length(x / hx, y / hy);
    return (k - 1.0f) * std::min(hx, hy);
}

float ShapeDistance(SpriteShape shape, float x, float y, float hx, float hy) {
    switch (shape) {
        case SpriteShape::Rect:
            return BoxDistance(x, y, hx, hy);
        case SpriteShape::RoundedRect: {
            float r = 0.25f * std::min(hx, hy);
            // Shrinking the box by r and then moving its edge out by r rounds the corners without
            // changing the overall size.
            return BoxDistance(x, y, hx - r, hy - r) - r;
        }
        case SpriteShape::Circle:
            return EllipseDistance(x, y, hx, hy);
        case SpriteShape::Ring: {
            float band = std::max(1.0f, 0.3f * std::min(hx, hy));
            // Folds the distance around the band's middle, so both rims come out as 0. With a band
            // of 6, ellipse distances 0 and -6 give 0, and -3 gives -3.
            return std::fabs(EllipseDistance(x, y, hx, hy) + band * 0.5f) - band * 0.5f;
        }
        case SpriteShape::Triangle: {
            const Vec2 v[3] = {{-hx, -hy}, {hx, -hy}, {0, hy}};
            return PolygonDistance(x, y, v, 3);
        }
        case SpriteShape::Diamond: {
            const Vec2 v[4] = {{0, -hy}, {hx, 0}, {0, hy}, {-hx, 0}};
            return PolygonDistance(x, y, v, 4);
        }
    }
    return BoxDistance(x, y, hx, hy);
}

uint8_t Byte(float v) {
    return static_cast<uint8_t>(math::Clamp01(v) * 255.0f + 0.5f);
}

int Side(float units, float ppu) {
    float px = std::round(std::fabs(units) * ppu);
    if (!(px >= 1)) return 1;  // also NaN
    return px > kMaxSide ? kMaxSide : static_cast<int>(px);
}

}  // namespace

SDL_Surface* RasterizeSprite(const Sprite& sprite) {
    const float ppu = sprite.pixelsPerUnit > 0 ? sprite.pixelsPerUnit : 64.0f;
    const int w = Side(sprite.size.x, ppu), h = Side(sprite.size.y, ppu);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    const float hx = static_cast<float>(w) * 0.5f, hy = static_cast<float>(h) * 0.5f;
    const float outline = std::max(0.0f, sprite.outlineWidth) * static_cast<float>(std::min(w, h));
    const Color f = sprite.fill, o = sprite.outline;
    SDL_LockSurface(surface);
    for (int row = 0; row < h; ++row) {
        // Rows are stepped by pitch, since SDL may pad them beyond w * 4 bytes.
        auto* px = reinterpret_cast<uint8_t*>(surface->pixels) + row * surface->pitch;
        // Row 0 is the top of the image while shapes have y up, hence the flip; at height 64 it
        // samples y = 31.5.
        const float y = hy - (static_cast<float>(row) + 0.5f);
        for (int col = 0; col < w; ++col, px += 4) {
            const float x = (static_cast<float>(col) + 0.5f) - hx;
            const float d = ShapeDistance(sprite.shape, x, y, hx, hy);
            // A ramp one pixel wide centred on the edge: d = 0 gives half coverage, d = -0.5 or
            // less gives full.
            const float cover = math::Clamp01(0.5f - d);
            const float t = outline > 0 ? math::Clamp01(0.5f + d + outline) : 0.0f;  // 1 on the outline band
            px[0] = Byte(f.r + (o.r - f.r) * t);
            px[1] = Byte(f.g + (o.g - f.g) * t);
            px[2] = Byte(f.b + (o.b - f.b) * t);
            px[3] = Byte(cover * (f.a + (o.a - f.a) * t));
        }
    }
    SDL_UnlockSurface(surface);
    return surface;
}

}  // namespace eng
