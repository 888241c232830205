#pragma once

struct SDL_Surface;

namespace eng {

class Sprite;

// Draws a generated sprite's shape, fill and outline into a new RGBA surface (anti-aliased edges).
// Size: the sprite's size times its pixels per unit, 1 to 2048 pixels a side. The caller frees it.
SDL_Surface* RasterizeSprite(const Sprite& sprite);

}  // namespace eng
