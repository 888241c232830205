/*
 * Holds one entry per atlas name and takes it in steps from a name to a drawable texture. Map
 * reads the JSON map and picks the page for the density, Load turns that page into a texture, and
 * Find adds the region lookup. Know stops after the first step; PageFile and Adopt then let the
 * page be decoded elsewhere and handed in. The entries own their textures as raw pointers, so
 * these have to be destroyed here before an entry is dropped and while the renderer still exists.
 */
#include "engine/render/AtlasLibrary.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace eng {

// The renderer must still be alive at this point unless Release was called before it went.
AtlasLibrary::~AtlasLibrary() {
    Release();
}

void AtlasLibrary::SetDir(std::filesystem::path dir) {
    // Release has to come before clear, which would otherwise lose the texture pointers. The clear
    // then also drops failed entries, so their names are tried again in the new folder.
    Release();
    entries_.clear();
    dir_ = std::move(dir);
}

void AtlasLibrary::SetDensity(int density) {
    // Out of range values are pulled in: 0 becomes 1 and 3 becomes 2.
    density = std::clamp(density, 1, 2);
    if (density == density_) return;
    Release();
    // The page and file of an entry were chosen for the old density, so the entries go along with
    // the textures.
    entries_.clear();
    density_ = density;
}

// Entries that have not failed are erased after their textures, so Know or Find must run again
// before PageFile or Adopt can succeed. Failed ones remain, which keeps them from being retried
// and logged again.
void AtlasLibrary::Release() {
    for (auto& e : entries_) {
        if (e->texture) SDL_DestroyTexture(e->texture);
        e->texture = nullptr;
    }
    // The maps stay; textures load again on the next Find (a new renderer).
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->failed; }),
                   entries_.end());
}

// The entry itself stays, so PageFile and Adopt work afterwards without another Know.
void AtlasLibrary::Release(std::string_view atlas) {
    Entry* e = Known(atlas);
    if (!e || !e->texture) return;
    SDL_DestroyTexture(e->texture);
    e->texture = nullptr;
}

// Looks up without loading. The pointer survives later additions because each entry has its own
// heap block and the vector holds just the owners.
AtlasLibrary::Entry* AtlasLibrary::Known(std::string_view atlas) const {
    for (const auto& e : entries_)
        if (e->name == atlas) return e.get();
    return nullptr;
}

AtlasLibrary::Entry* AtlasLibrary::Map(std::string_view atlas) {
    if (Entry* known = Known(atlas)) return known->failed ? nullptr : known;
    auto entry = std::make_unique<Entry>();
    entry->name = std::string(atlas);
    Entry* e = entry.get();
    // Added before loading, so that a failure is remembered and the next call returns null without
    // reading or logging again.
    entries_.push_back(std::move(entry));
    std::string error;
    if (dir_.empty()) {
        e->failed = true;
        return nullptr;
    }
    if (!AtlasMap::Load(dir_ / (e->name + ".json"), e->map, error)) {
        Log::Error("ERROR: Atlas '" + e->name + "' is not drawn: " + error + ".");
        e->failed = true;
        return nullptr;
    }
    // AtlasMap::Load refuses a map without pages, so this index is in range here and wherever the
    // page is used for an entry that has not failed.
    e->page = e->map.PageFor(density_);
    e->file = (dir_ / e->map.pages[static_cast<size_t>(e->page)].image).string();
    return e;
}

void AtlasLibrary::Finish(Entry& e) {
    ++created_;
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
}

// Returns at once when the texture exists, so the target matters only when one is created. A
// failure marks the entry, and later calls return null without touching the file.
AtlasLibrary::Entry* AtlasLibrary::Load(SDL_Renderer* target, std::string_view atlas) {
    Entry* e = Map(atlas);
    if (!e || e->texture) return e;
    SDL_Surface* pixels = IMG_Load(e->file.c_str());
    if (pixels) e->texture = SDL_CreateTextureFromSurface(target, pixels);
    if (!e->texture) {
        // With no surface the decoding failed and SDL_image has the reason; with one, the texture
        // creation failed and SDL has it.
        Log::Error("ERROR: Atlas '" + e->name + "' could not load " + e->file + ": " +
                   (pixels ? SDL_GetError() : IMG_GetError()) + "; it is not drawn.");
        if (pixels) SDL_FreeSurface(pixels);
        e->failed = true;
        return nullptr;
    }
    SDL_FreeSurface(pixels);
    Finish(*e);
    return e;
}

bool AtlasLibrary::Know(std::string_view atlas) {
    return Map(atlas) != nullptr;
}

bool AtlasLibrary::Held(std::string_view atlas) const {
    const Entry* e = Known(atlas);
    return e && e->texture;
}

// Does not read the map itself, so Know must have succeeded first. The pointer leads into the
// entry and dies when that is erased by SetDir, a density change or a full Release.
const std::string* AtlasLibrary::PageFile(std::string_view atlas, int& width, int& height) const {
    const Entry* e = Known(atlas);
    if (!e || e->failed) return nullptr;
    const AtlasPage& page = e->map.pages[static_cast<size_t>(e->page)];
    width = page.width;
    height = page.height;
    return &e->file;
}

// Width and height are maximised separately: pages of 1024 x 512 and 512 x 2048 give 1024 x 2048,
// a size that holds either one.
void AtlasLibrary::LargestPage(int& width, int& height) const {
    width = height = 0;
    for (const auto& e : entries_) {
        if (e->failed || e->map.pages.empty()) continue;
        const AtlasPage& page = e->map.pages[static_cast<size_t>(e->page)];
        width = std::max(width, page.width);
        height = std::max(height, page.height);
    }
}

bool AtlasLibrary::Adopt(SDL_Renderer* target, std::string_view atlas, const SDL_Surface& pixels) {
    Entry* e = Known(atlas);
    if (!target || !e || e->failed) return false;
    // A texture already held counts as success, and the given pixels are not used.
    if (e->texture) return true;
    const AtlasPage& page = e->map.pages[static_cast<size_t>(e->page)];
    if (page.width > pixels.w || page.height > pixels.h) return false;
    e->texture =
        SDL_CreateTexture(target, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, page.width, page.height);
    // The surface may be wider than the page. The pitch steps over the rest: for a 1024 page in a
    // 2048 surface, 4096 bytes are copied from each row of 8192.
    if (e->texture && SDL_UpdateTexture(e->texture, nullptr, pixels.pixels, pixels.pitch) != 0) {
        SDL_DestroyTexture(e->texture);
        e->texture = nullptr;
    }
    if (!e->texture) {
        Log::Error("ERROR: Atlas '" + e->name + "' could not become a texture: " + SDL_GetError() + ".");
        // The entry is not marked failed, so a later Find can still load the page from its file.
        return false;
    }
    Finish(*e);
    return true;
}

bool AtlasLibrary::Find(SDL_Renderer* target, std::string_view atlas, std::string_view region, Frame& out) {
    if (!target) return false;
    Entry* e = Load(target, atlas);
    if (!e) return false;
    const AtlasRegion* r = e->map.Find(region);
    if (!r) {
        // One log line per region, however often it is asked for; a draw loop would otherwise
        // repeat it.
        if (std::find(e->missingReported.begin(), e->missingReported.end(), region) ==
            e->missingReported.end()) {
            e->missingReported.emplace_back(region);
            Log::Error("ERROR: Atlas '" + e->name + "' has no region '" + std::string(region) + "'.");
        }
        return false;
    }
    // Rectangles stand in the same order as the pages, so the page index selects the one for this
    // texture.
    const AtlasRect& rect = r->rects[static_cast<size_t>(e->page)];
    out = {e->texture, rect.x, rect.y, rect.w, rect.h};
    return true;
}

int AtlasLibrary::textureCount() const {
    int n = 0;
    for (const auto& e : entries_) n += e->texture ? 1 : 0;
    return n;
}

size_t AtlasLibrary::textureBytes() const {
    size_t bytes = 0;
    for (const auto& e : entries_) {
        if (!e->texture) continue;
        const AtlasPage& page = e->map.pages[static_cast<size_t>(e->page)];
        // Widened before multiplying, so the product is not computed in int. A 2048 x 1024 page
        // counts 8388608 bytes.
        bytes += static_cast<size_t>(page.width) * static_cast<size_t>(page.height) * 4;
    }
    return bytes;
}

}  // namespace eng
