#pragma once
#include <string>
#include <string_view>

#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace eng {

// Plain debug text: printable ASCII glyphs rendered once into textures, then drawn glyph by glyph,
// so drawing a line every frame allocates nothing.
class TextDrawer {
public:
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    TextDrawer() = default;
    ~TextDrawer();
    TextDrawer(const TextDrawer&) = delete;
    TextDrawer& operator=(const TextDrawer&) = delete;

    // Glyphs belong to one SDL renderer; changing it drops them.
    void Reset();
    // Top left of the line at (x, y) in target pixels. Returns false (one log line, once) without a font.
    bool Draw(SDL_Renderer* target, float x, float y, std::string_view text, Color color);

private:
    static constexpr int kFirst = 32, kLast = 126, kPointSize = 22;
    bool Load(SDL_Renderer* target);

    SDL_Renderer* owner_ = nullptr;
    TTF_Font* font_ = nullptr;
    bool failed_ = false;
    bool ownsTtf_ = false;
    int lineHeight_ = 0;
    SDL_Texture* glyphs_[kLast - kFirst + 1] = {};
    int w_[kLast - kFirst + 1] = {}, h_[kLast - kFirst + 1] = {}, advance_[kLast - kFirst + 1] = {};
};

}  // namespace eng
