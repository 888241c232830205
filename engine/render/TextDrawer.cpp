/*
 * Draws text from a cache of one texture per printable ASCII character. Draw compares its target
 * with the renderer that owns the cache, and on a change drops the textures and has Load build
 * them again. The font is opened once and outlives such rebuilds, while a failure to start SDL_ttf
 * or open the font is remembered for good.
 */
#include "engine/render/TextDrawer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include "engine/core/Log.h"

namespace eng {

TextDrawer::~TextDrawer() {
    Reset();
    if (font_) TTF_CloseFont(font_);
    // The font has to be closed before SDL_ttf shuts down, and the library is stopped only if this
    // object started it.
    if (ownsTtf_) TTF_Quit();
}

// SDL frees a renderer's textures along with it, so call this before destroying the renderer that
// owns the glyphs. The font stays open for the next Load.
void TextDrawer::Reset() {
    for (auto& g : glyphs_) {
        if (g) SDL_DestroyTexture(g);
        g = nullptr;
    }
    owner_ = nullptr;
}

bool TextDrawer::Load(SDL_Renderer* target) {
    if (failed_) return false;
    if (!font_) {
        if (!TTF_WasInit()) {
            if (TTF_Init() != 0) {
                Log::Error(std::string("ERROR: Text drawing is off: SDL_ttf could not start (") +
                           TTF_GetError() + ").");
                failed_ = true;
                return false;
            }
            ownsTtf_ = true;
        }
        font_ = TTF_OpenFont(kDefaultFont, kPointSize);
        if (!font_) {
            Log::Error(std::string("ERROR: Text drawing is off: no font at ") + kDefaultFont + " (" +
                       TTF_GetError() + ").");
            failed_ = true;
            return false;
        }
        lineHeight_ = TTF_FontLineSkip(font_);
    }
    const SDL_Color white{255, 255, 255, 255};
    for (int c = kFirst; c <= kLast; ++c) {
        const int i = c - kFirst;
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (TTF_GlyphMetrics(font_, static_cast<Uint16>(c), &minx, &maxx, &miny, &maxy, &advance) == 0)
            advance_[i] = advance;
        SDL_Surface* s = TTF_RenderGlyph_Blended(font_, static_cast<Uint16>(c), white);
        // A glyph that cannot be rendered leaves its slot null; Draw then shows nothing there but
        // still moves on by the stored advance.
        if (!s) continue;
        glyphs_[i] = SDL_CreateTextureFromSurface(target, s);
        w_[i] = s->w;
        h_[i] = s->h;
        SDL_FreeSurface(s);
        if (glyphs_[i]) SDL_SetTextureBlendMode(glyphs_[i], SDL_BLENDMODE_BLEND);
    }
    owner_ = target;
    return true;
}

bool TextDrawer::Draw(SDL_Renderer* target, float x, float y, std::string_view text, Color color) {
    if (!target) return false;
    if (owner_ != target) {
        Reset();
        if (!Load(target)) return false;
    }
    float pen = x;
    for (char ch : text) {
        // Going through unsigned char keeps bytes above 127 from turning negative. They fall
        // outside the range and are skipped without moving the pen.
        const int c = static_cast<unsigned char>(ch);
        if (c == '\n') {
            pen = x;
            y += static_cast<float>(lineHeight_);
            continue;
        }
        if (c < kFirst || c > kLast) continue;
        const int i = c - kFirst;
        if (SDL_Texture* g = glyphs_[i]) {
            // The glyphs were rendered white, so multiplying by the colour yields exactly the
            // wanted tint.
            SDL_SetTextureColorMod(g, static_cast<Uint8>(math::Clamp01(color.r) * 255),
                                   static_cast<Uint8>(math::Clamp01(color.g) * 255),
                                   static_cast<Uint8>(math::Clamp01(color.b) * 255));
            SDL_SetTextureAlphaMod(g, static_cast<Uint8>(math::Clamp01(color.a) * 255));
            SDL_FRect dst{pen, y, static_cast<float>(w_[i]), static_cast<float>(h_[i])};
            SDL_RenderCopyF(target, g, nullptr, &dst);
        }
        pen += static_cast<float>(advance_[i]);
    }
    return true;
}

}  // namespace eng
