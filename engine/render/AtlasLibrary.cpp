#include "engine/render/AtlasLibrary.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace eng {

AtlasLibrary::~AtlasLibrary() {
    Release();
}

void AtlasLibrary::SetDir(std::filesystem::path dir) {
    Release();
    entries_.clear();
    dir_ = std::move(dir);
}

void AtlasLibrary::SetDensity(int density) {
    density = std::clamp(density, 1, 2);
    if (density == density_) return;
    Release();
    entries_.clear();
    density_ = density;
}

void AtlasLibrary::Release() {
    for (auto& e : entries_) {
        if (e->texture) SDL_DestroyTexture(e->texture);
        e->texture = nullptr;
    }
    // The maps stay; textures load again on the next Find (a new renderer).
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->failed; }),
                   entries_.end());
}

void AtlasLibrary::Release(std::string_view atlas) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e->name == atlas; });
    if (it == entries_.end() || (*it)->failed) return;
    if ((*it)->texture) SDL_DestroyTexture((*it)->texture);
    entries_.erase(it);
}

AtlasLibrary::Entry* AtlasLibrary::Load(SDL_Renderer* target, std::string_view atlas) {
    for (auto& e : entries_)
        if (e->name == atlas) return e->failed ? nullptr : e.get();
    auto entry = std::make_unique<Entry>();
    entry->name = std::string(atlas);
    Entry* e = entry.get();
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
    e->page = e->map.PageFor(density_);
    const AtlasPage& page = e->map.pages[static_cast<size_t>(e->page)];
    const std::string file = (dir_ / page.image).string();
    SDL_Surface* pixels = IMG_Load(file.c_str());
    if (pixels) e->texture = SDL_CreateTextureFromSurface(target, pixels);
    if (!e->texture) {
        Log::Error("ERROR: Atlas '" + e->name + "' could not load " + file + ": " +
                   (pixels ? SDL_GetError() : IMG_GetError()) + "; it is not drawn.");
        if (pixels) SDL_FreeSurface(pixels);
        e->failed = true;
        return nullptr;
    }
    SDL_FreeSurface(pixels);
    ++created_;
    SDL_SetTextureBlendMode(e->texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e->texture, SDL_ScaleModeLinear);
    return e;
}

bool AtlasLibrary::Find(SDL_Renderer* target, std::string_view atlas, std::string_view region, Frame& out) {
    if (!target) return false;
    Entry* e = Load(target, atlas);
    if (!e) return false;
    const AtlasRegion* r = e->map.Find(region);
    if (!r) {
        if (std::find(e->missingReported.begin(), e->missingReported.end(), region) ==
            e->missingReported.end()) {
            e->missingReported.emplace_back(region);
            Log::Error("ERROR: Atlas '" + e->name + "' has no region '" + std::string(region) + "'.");
        }
        return false;
    }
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
        bytes += static_cast<size_t>(page.width) * static_cast<size_t>(page.height) * 4;
    }
    return bytes;
}

}  // namespace eng
