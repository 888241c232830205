#pragma once
#include <array>
#include <string_view>
#include <vector>

#include "engine/ui/Text.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace eng {

// Glyph textures of the interface's faces, one set per face and pixel size, made at first use: a label
// whose text changes every frame draws from them and builds nothing.
class FontCache {
public:
    // Each face's files, in the order tried: the heavy geometric display face for titles and numbers
    // (Debian's fonts-league-spartan), else the bold plain one, so a machine without it still shows
    // every label.
    static constexpr const char* kPlainFonts[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    static constexpr const char* kDisplayFonts[] = {
        "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-ExtraBold.otf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
    static constexpr int kFirst = 32, kLast = 126, kGlyphs = kLast - kFirst + 1;

    struct Face {
        TextFont font = TextFont::Plain;
        int pixels = 0;
        TTF_Font* ttf = nullptr;
        int lineSkip = 0, ascent = 0;
        std::array<SDL_Texture*, kGlyphs> glyph{};
        std::array<int, kGlyphs> w{}, h{}, advance{};
    };

    FontCache() = default;
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The face for this font at this size on `target`, or null (one log line per font) when it cannot load.
    const Face* Get(SDL_Renderer* target, TextFont font, int pixels);
    // Drops every texture (the target changed or goes away).
    void Reset();

    static int GlyphIndex(char c) {
        const int i = static_cast<unsigned char>(c) - kFirst;
        return i >= 0 && i < kGlyphs ? i : '?' - kFirst;
    }

private:
    bool StartTtf();

    SDL_Renderer* owner_ = nullptr;
    std::vector<Face> faces_;
    bool ownsTtf_ = false;
    bool ttfFailed_ = false;
    bool fontFailed_[2] = {};
};

}  // namespace eng
