/*
 * Loads fonts through SDL_ttf and renders their printable ASCII glyphs into textures for one
 * renderer. Get returns a stored face or builds it whole, starting SDL_ttf when first needed. A
 * different renderer empties the cache first, and failures are remembered so that they are logged
 * and tried once.
 */
#include "engine/ui/FontCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <span>

#include <string>

#include "engine/core/Log.h"

namespace eng {

FontCache::~FontCache() {
    Reset();
    // Fonts must be closed before SDL_ttf shuts down, and it is shut down only if this cache
    // started it.
    if (ownsTtf_ && TTF_WasInit()) TTF_Quit();
}

// Face has no destructor of its own, so its textures and font are freed here. Face pointers handed
// out by Get end here too; the failure flags stay set.
void FontCache::Reset() {
    for (Face& f : faces_) {
        for (SDL_Texture* t : f.glyph)
            if (t) SDL_DestroyTexture(t);
        if (f.ttf) TTF_CloseFont(f.ttf);
    }
    faces_.clear();
    owner_ = nullptr;
}

bool FontCache::StartTtf() {
    if (TTF_WasInit()) return true;
    if (ttfFailed_) return false;
    if (TTF_Init() != 0) {
        Log::Error(std::string("ERROR: Interface text is off: SDL_ttf could not start (") + TTF_GetError() +
                   ").");
        ttfFailed_ = true;
        return false;
    }
    ownsTtf_ = true;
    return true;
}

const FontCache::Face* FontCache::Get(SDL_Renderer* target, TextFont font, int pixels) {
    if (!target) return nullptr;
    if (target != owner_) {
        Reset();
        owner_ = target;
        // Get returns pointers into this vector, and growing past the reserved room would move the
        // faces they point to.
        faces_.reserve(16);
    }
    for (const Face& f : faces_)
        if (f.font == font && f.pixels == pixels) return &f;
    const int which = font == TextFont::Display ? 1 : 0;
    // The failure flag covers the font at every size, but sizes already loaded are still found
    // above.
    if (fontFailed_[which] || !StartTtf()) return nullptr;
    const std::span<const char* const> paths =
        which ? std::span<const char* const>(kDisplayFonts) : std::span<const char* const>(kPlainFonts);
    TTF_Font* ttf = nullptr;
    // The first file that opens wins; the error below names only the last one tried.
    for (const char* path : paths)
        if ((ttf = TTF_OpenFont(path, pixels))) break;
    if (!ttf) {
        Log::Error(std::string("ERROR: Interface text is off for this face: no font at ") + paths.back() +
                   " (" + TTF_GetError() + ").");
        fontFailed_[which] = true;
        return nullptr;
    }
    Face face;
    face.font = font;
    face.pixels = pixels;
    face.ttf = ttf;
    face.lineSkip = TTF_FontLineSkip(ttf);
    face.ascent = TTF_FontAscent(ttf);
    const SDL_Color white{255, 255, 255, 255};
    for (int c = kFirst; c <= kLast; ++c) {
        const int i = c - kFirst;
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (TTF_GlyphMetrics(ttf, static_cast<Uint16>(c), &minx, &maxx, &miny, &maxy, &advance) == 0)
            face.advance[static_cast<size_t>(i)] = advance;
        SDL_Surface* s = TTF_RenderGlyph_Blended(ttf, static_cast<Uint16>(c), white);
        // A glyph that cannot be rendered keeps a null texture and zero size, though its advance
        // may be set.
        if (!s) continue;
        SDL_Texture* t = SDL_CreateTextureFromSurface(target, s);
        face.w[static_cast<size_t>(i)] = s->w;
        face.h[static_cast<size_t>(i)] = s->h;
        SDL_FreeSurface(s);
        if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        face.glyph[static_cast<size_t>(i)] = t;
    }
    // The copy takes over the raw handles; the local face frees nothing when it goes out of scope.
    faces_.push_back(face);
    return &faces_.back();
}

}  // namespace eng
