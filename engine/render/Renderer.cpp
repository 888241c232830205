/*
 * Turns sprites and particle systems into SDL draw calls on one target, either a window's renderer
 * or a software renderer over a surface held here. A sprite draws through its cached look: a
 * rectangle on a shared atlas page, or a texture of its own. Looks and pages belong to the current
 * target and density, so they are dropped before either changes. A released atlas is queued,
 * decoded on the loader's thread and made a texture on the calling thread. Draw takes in a
 * finished page, then collects, sorts and draws the items, and the overlays last.
 */
#include "engine/render/Renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/AtlasMap.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRaster.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Window.h"

namespace eng {

namespace {

// Clamps first, since casting a float outside the range of Uint8 is undefined, then rounds to
// nearest: 0.5 gives 127.5 + 0.5 = 128.
Uint8 Channel(float v) {
    return static_cast<Uint8>(math::Clamp01(v) * 255.0f + 0.5f);
}

// The item that sorts first is drawn first, so later ones cover it: at equal layer and order, z 5
// goes before z 0. The unique seq settles ties.
bool Before(const auto& a, const auto& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;  // farther first
    return a.seq < b.seq;
}

}  // namespace

Renderer::Renderer(Scene& scene) : scene_(scene), assetsDir_(RUNNER_SOURCE_DIR "/assets") {
    found_.reserve(1024);
    foundParticles_.reserve(256);
    items_.reserve(1024);
    released_.reserve(8);
    readying_.reserve(8);
    decoding_.reserve(64);
}

Renderer::~Renderer() {
    ReleaseTarget();
}

// Must run while the target still lives, as it destroys textures made for it. Only owned looks are
// destroyed one by one; page textures are shared and go with atlases_. The released_ list is kept.
void Renderer::ForgetLooks() {
    // A page still being decoded goes back to the head of the queue: with A in hand and B waiting,
    // readying_ becomes A, B. Wait comes before Done because the thread may still be writing to
    // the surface.
    if (!decoding_.empty()) {
        (void)decoder_.Wait();  // the page in hand was for the old target
        decoder_.Done();
        readying_.insert(readying_.begin(), decoding_);
        decoding_.clear();
    }
    for (auto& [sprite, look] : looks_)
        if (look.owned && look.texture) SDL_DestroyTexture(look.texture);
    looks_.clear();
    for (auto& [sprite, texture] : shapes_)
        if (texture) SDL_DestroyTexture(texture);
    shapes_.clear();
    atlases_.Release();
}

// Textures go before their renderer, because SDL frees a renderer's textures with it and the
// pointers kept here would dangle. A non-null surface_ also means that target_ is ours to destroy;
// a window's renderer is left to the window.
void Renderer::ReleaseTarget() {
    text_.Reset();
    ForgetLooks();
    if (surface_) {
        // The software renderer draws into the surface: it goes first.
        if (target_) SDL_DestroyRenderer(target_);
        SDL_FreeSurface(surface_);
    }
    surface_ = nullptr;
    target_ = nullptr;
    window_ = nullptr;
    width_ = height_ = 0;
}

void Renderer::Detach() {
    ReleaseTarget();
}

// A closed window is refused before the old target is released, so that target stays in use after
// the failure.
bool Renderer::AttachWindow(Window& window) {
    if (!window.isOpen()) {
        Log::Error("ERROR: Renderer cannot draw into a window that is not open.");
        return false;
    }
    ReleaseTarget();
    window_ = &window;
    target_ = window.sdlRenderer();
    window.SyncSize();
    width_ = window.drawableWidth();
    height_ = window.drawableHeight();
    atlases_.SetDensity(ChooseDensity(width_, height_));
    return true;
}

bool Renderer::UseOffscreen(int width, int height) {
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        Log::Error("ERROR: Off-screen picture size " + std::to_string(width) + " x " +
                   std::to_string(height) + " is out of range (1 to 8192).");
        return false;
    }
    ReleaseTarget();
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) target_ = SDL_CreateSoftwareRenderer(surface_);
    // target_ is null here if either the surface or its renderer failed, so one test covers both.
    // ReleaseTarget then frees a surface left without a renderer.
    if (!target_) {
        Log::Error(std::string("ERROR: Off-screen drawing is unavailable: ") + SDL_GetError());
        ReleaseTarget();
        return false;
    }
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
    width_ = width;
    height_ = height;
    atlases_.SetDensity(ChooseDensity(width_, height_));
    return true;
}

void Renderer::SetAssetsDir(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    assetsDir_ = std::move(dir);
}

void Renderer::SetAtlasDir(std::filesystem::path dir) {
    ForgetLooks();
    atlases_.SetDir(std::move(dir));
    PrepareNow();
}

void Renderer::SetArtEnabled(bool on) {
    if (on == artEnabled_) return;
    ForgetLooks();
    artEnabled_ = on;
    PrepareNow();
}

// A resize costs a reload only when it leads to another density. The old looks and pages go first,
// while they still match the density they were made for.
void Renderer::FollowTargetSize() {
    const int density = ChooseDensity(width_, height_);
    if (density == atlases_.density()) return;
    ForgetLooks();  // the pages of the other density load now, or at the next draw
    atlases_.SetDensity(density);
    PrepareNow();
}

void Renderer::PrepareLooks(const AssetDatabase& assets) {
    prepared_ = &assets;
    PrepareNow();
}

// Without a target, PrepareLooks only remembers the list. Sprites of a released atlas get a parked
// look, so the page let go is not loaded again here. Looks that exist already are kept as they
// are.
void Renderer::PrepareNow() {
    if (!prepared_ || !target_) return;
    looks_.reserve(looks_.size() + prepared_->size());
    for (size_t i = 0; i < prepared_->size(); ++i) {
        const auto* sprite = dynamic_cast<const Sprite*>(prepared_->at(i));
        if (!sprite) continue;
        if (!Released(sprite->atlas)) {
            LookFor(*sprite);
        } else if (artEnabled_ && sprite->hasRegion() && atlases_.Know(sprite->atlas)) {
            // Its place is kept, so readying the page later fills it in without allocating.
            Look parked;
            parked.parked = true;
            looks_.emplace(sprite, parked);
        }
    }
    if (!released_.empty()) StartDecoder();
}

bool Renderer::Released(std::string_view atlas) const {
    return std::find(released_.begin(), released_.end(), atlas) != released_.end();
}

// The decoder is made once and keeps its first size. A later page that does not fit is refused by
// Request, and PumpPages then loads it on the calling thread.
void Renderer::StartDecoder() {
    if (decoder_.started() || !target_) return;
    int w = 0, h = 0;
    atlases_.LargestPage(w, h);
    if (w > 0 && h > 0) (void)decoder_.Start(w, h);
}

// Looks are parked before the page goes, so none keeps a pointer to its texture; owned looks do
// not use the page and stay. A decode already under way is not stopped: TakeDecoded finds the
// atlas in released_ and drops the result.
void Renderer::ReleaseAtlas(std::string_view atlas) {
    if (!Released(atlas)) released_.emplace_back(atlas);
    readying_.erase(std::remove(readying_.begin(), readying_.end(), atlas), readying_.end());
    for (auto& [sprite, look] : looks_) {
        if (look.owned || sprite->atlas != atlas) continue;
        look = {};
        look.parked = true;
    }
    atlases_.Release(atlas);
    StartDecoder();
}

// The atlas leaves released_ before the early return, so one let go and wanted again while still
// decoding is adopted when it finishes. One that is held, in hand or queued is not queued twice.
void Renderer::ReadyAtlas(std::string_view atlas) {
    if (!target_ || !artEnabled_ || atlas.empty()) return;
    released_.erase(std::remove(released_.begin(), released_.end(), atlas), released_.end());
    if (atlases_.Held(atlas) || decoding_ == atlas ||
        std::find(readying_.begin(), readying_.end(), atlas) != readying_.end())
        return;
    readying_.emplace_back(atlas);
    PumpPages();
}

void Renderer::ShowAtlas(std::string_view atlas) {
    ReadyAtlas(atlas);
    if (!target_ || !artEnabled_ || atlases_.Held(atlas)) return;
    // With A in hand and B next in the queue, showing B waits for A in the first round, PumpPages
    // hands B to the decoder, and the second round waits for B.
    bool waited = false;
    // The page in hand first (it may be another), then this one if it was still queued.
    for (int round = 0; round < 2 && !atlases_.Held(atlas); ++round) {
        if (decoder_.busy()) {
            waited = waited || !decoder_.finished();
            (void)decoder_.Wait();
            TakeDecoded();
        }
        PumpPages();
    }
    // A wait is no fault (a headless run outpaces the decoder), only worth a line.
    if (waited)
        Log::InfoFormat("Atlas '%.*s' was not ready in time; the change waited for it.",
                        static_cast<int>(atlas.size()), atlas.data());
    if (!atlases_.Held(atlas)) Revive(atlas);  // no decoder: loads here
}

// Waits if the decoder is still at work, then makes the texture and fills in the parked looks,
// unless the atlas was released meanwhile. Done comes after Adopt, because the next request may
// overwrite the surface Adopt reads.
void Renderer::TakeDecoded() {
    if (decoding_.empty()) return;
    const bool decoded = decoder_.Wait();
    if (!Released(decoding_)) {
        if (decoded && decoder_.surface())
            (void)atlases_.Adopt(target_, decoding_, *decoder_.surface());
        else
            Log::Error("ERROR: Atlas '" + decoding_ + "' could not be decoded ahead; it loads on the spot.");
        Revive(decoding_);
    }
    decoder_.Done();
    decoding_.clear();
}

// Keeps one page with the decoder and the others in readying_. The loop passes over atlases that
// are already held or must load here, and stops once the decoder accepts a request.
void Renderer::PumpPages() {
    if (!target_) return;
    if (!decoding_.empty() && decoder_.finished()) TakeDecoded();
    while (decoding_.empty() && !readying_.empty()) {
        const std::string& next = readying_.front();
        int w = 0, h = 0;
        const std::string* file = atlases_.Know(next) ? atlases_.PageFile(next, w, h) : nullptr;
        if (!atlases_.Held(next) && file && decoder_.Request(*file, w, h)) {
            decoding_.assign(next);
        } else if (!atlases_.Held(next)) {
            Revive(next);  // no decoder for it: loads here
        }
        // next refers to this front string, so it is erased only after its last use.
        readying_.erase(readying_.begin());
    }
}

// Changes only parked looks already in the map and inserts nothing, so iterators into looks_ stay
// valid, which LookFor relies on. A sprite whose region is not found gets its own texture.
void Renderer::Revive(std::string_view atlas) {
    for (auto& [sprite, look] : looks_) {
        if (!look.parked || sprite->atlas != atlas) continue;
        AtlasLibrary::Frame frame;
        if (atlases_.Find(target_, sprite->atlas, sprite->region, frame))
            look = {frame.texture, frame.x, frame.y, frame.w, frame.h, false, false};
        else
            look = {OwnTexture(*sprite), 0, 0, 0, 0, true, false};
    }
}

// A caller that passes no source cannot know the region, so an atlas sprite then gets a separate
// texture kept in shapes_.
SDL_Texture* Renderer::Texture(const Sprite& sprite, SDL_Rect* source) {
    if (!target_) return nullptr;
    const Look& look = LookFor(sprite);
    if (source) {
        *source = {look.x, look.y, look.w, look.h};
        if (look.texture && look.w == 0)
            SDL_QueryTexture(look.texture, nullptr, nullptr, &source->w, &source->h);
        return look.texture;
    }
    if (look.owned) return look.texture;
    auto it = shapes_.find(&sprite);
    // A null result is stored too, so a picture that cannot be made is not tried again until
    // ForgetLooks.
    if (it == shapes_.end()) it = shapes_.emplace(&sprite, OwnTexture(sprite)).first;
    return it->second;
}

// An empty file name means the pixels are generated from the sprite itself. The surface is freed
// once SDL has copied it into the texture, which the caller stores and later destroys.
SDL_Texture* Renderer::OwnTexture(const Sprite& sprite) {
    SDL_Surface* pixels = nullptr;
    if (sprite.file.empty()) {
        pixels = RasterizeSprite(sprite);
        if (!pixels)
            Log::Error("ERROR: Could not make the picture of sprite '" + sprite.name() +
                       "': " + SDL_GetError());
    } else {
        const std::string path = assetsDir_ + "/" + sprite.file;
        pixels = IMG_Load(path.c_str());
        if (!pixels)
            Log::Error("ERROR: Sprite '" + sprite.name() + "' could not load " + path + ": " +
                       IMG_GetError() + "; it is not drawn.");
    }
    SDL_Texture* texture = pixels ? SDL_CreateTextureFromSurface(target_, pixels) : nullptr;
    if (pixels) SDL_FreeSurface(pixels);
    if (texture) {
        ++texturesCreated_;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return texture;
}

// The returned reference survives later inserts, since unordered_map does not move its elements,
// but it ends with ForgetLooks.
const Renderer::Look& Renderer::LookFor(const Sprite& sprite) {
    auto it = looks_.find(&sprite);
    if (it != looks_.end() && it->second.parked) {
        Log::Error("ERROR: Atlas '" + sprite.atlas + "' shows before it was readied; it loads on the spot.");
        // Must come before TakeDecoded, which drops the page of an atlas still listed as released.
        // If that call has already filled in the looks, Revive finds none parked.
        released_.erase(std::remove(released_.begin(), released_.end(), sprite.atlas), released_.end());
        if (decoding_ == sprite.atlas) TakeDecoded();
        Revive(sprite.atlas);
    }
    if (it != looks_.end()) return it->second;
    Look look;
    AtlasLibrary::Frame frame;
    if (artEnabled_ && sprite.hasRegion() && atlases_.Find(target_, sprite.atlas, sprite.region, frame)) {
        look = {frame.texture, frame.x, frame.y, frame.w, frame.h, false};
    } else {
        look.texture = OwnTexture(sprite);
        look.owned = true;
    }
    return looks_.emplace(&sprite, look).first->second;
}

// Pages are taken in even while drawing is disabled, as PumpPages runs before that test. The size
// is followed before items are drawn, because a new density drops the looks.
void Renderer::Draw() {
    drawn_ = 0;
    PumpPages();  // a page decoded ahead becomes a texture between frames
    if (!enabled_ || !target_) return;
    if (window_) {
        window_->SyncSize();
        width_ = window_->drawableWidth();
        height_ = window_->drawableHeight();
        FollowTargetSize();
    }
    Camera* camera = Camera::Main(scene_);
    const Color bg = camera ? camera->backgroundColor : Color{0, 0, 0, 1};
    SDL_SetRenderDrawColor(target_, Channel(bg.r), Channel(bg.g), Channel(bg.b), 255);
    SDL_RenderClear(target_);
    if (!camera) {
        // Logs once for each stretch without a camera, as the flag is cleared when one is found.
        // Overlays still draw, on black.
        if (!warnedNoCamera_)
            Log::Error("ERROR: Renderer found no camera tagged MainCamera; nothing is drawn.");
        warnedNoCamera_ = true;
        for (RenderOverlay* overlay : overlays_) overlay->DrawOverlay(*this);
        return;
    }
    warnedNoCamera_ = false;

    found_.clear();
    scene_.FindObjectsOfType<SpriteRenderer>(found_);
    items_.clear();
    uint32_t seq = 0;
    for (SpriteRenderer* r : found_) {
        if (!r->isActiveAndEnabled() || !r->sprite || r->color.a <= 0) continue;
        items_.push_back({r, nullptr, r->sortingLayer, r->sortingOrder, r->transform().position().z, seq++});
    }
    foundParticles_.clear();
    scene_.FindObjectsOfType<ParticleSystem>(foundParticles_);
    for (ParticleSystem* p : foundParticles_) {
        if (!p->isActiveAndEnabled() || p->aliveCount() == 0) continue;
        // seq runs on from the sprites, so at equal layer, order and z a particle system draws
        // over them.
        items_.push_back({nullptr, p, p->sortingLayer, p->sortingOrder, p->transform().position().z, seq++});
    }
    // Unique sequence numbers make the plain sort stable without stable_sort's scratch buffer.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return Before(a, b); });
    for (const Item& item : items_) DrawItem(item, *camera);
    for (RenderOverlay* overlay : overlays_) overlay->DrawOverlay(*this);
}

void Renderer::AddOverlay(RenderOverlay* overlay) {
    if (overlay && std::find(overlays_.begin(), overlays_.end(), overlay) == overlays_.end())
        overlays_.push_back(overlay);
}

void Renderer::RemoveOverlay(RenderOverlay* overlay) {
    overlays_.erase(std::remove(overlays_.begin(), overlays_.end(), overlay), overlays_.end());
}

void Renderer::DrawParticles(const ParticleSystem& system, const Camera& camera) {
    const Vec3 c = camera.transform().position();
    const float halfH = std::max(camera.orthographicSize, 1e-4f);
    const float halfW = halfH * camera.aspect();
    // Pixels per world unit: a size of 5 on 1080 rows gives sy = 540 / 5 = 108. SDL's y runs down,
    // so a particle 2 units above the camera has cy = 540 - 216 = 324.
    const float sx = static_cast<float>(width_) * 0.5f / halfW;
    const float sy = static_cast<float>(height_) * 0.5f / halfH;
    SDL_Texture* texture = nullptr;
    SDL_Rect src{0, 0, 0, 0};
    if (system.sprite) {
        const Look& look = LookFor(*system.sprite);
        texture = look.texture;
        src = {look.x, look.y, look.w, look.h};
        if (texture && look.w == 0) SDL_QueryTexture(texture, nullptr, nullptr, &src.w, &src.h);
    }
    for (const ParticleSystem::Particle& p : system.particles()) {
        if (!p.alive) continue;
        const float size = system.SizeAt(p);
        if (size <= 0) continue;
        const float w = size * sx, h = size * sy;
        const float cx = (p.position.x - c.x) * sx + static_cast<float>(width_) * 0.5f;
        const float cy = static_cast<float>(height_) * 0.5f - (p.position.y - c.y) * sy;
        if (cx + w < 0 || cx - w > static_cast<float>(width_) || cy + h < 0 ||
            cy - h > static_cast<float>(height_))
            continue;
        const Color col = system.ColorAt(p);
        if (col.a <= 0) continue;
        const SDL_FRect dst{cx - w * 0.5f, cy - h * 0.5f, w, h};
        if (texture) {
            SDL_SetTextureColorMod(texture, Channel(col.r), Channel(col.g), Channel(col.b));
            SDL_SetTextureAlphaMod(texture, Channel(col.a));
            SDL_RenderCopyF(target_, texture, &src, &dst);
        } else {
            SDL_SetRenderDrawColor(target_, Channel(col.r), Channel(col.g), Channel(col.b), Channel(col.a));
            SDL_RenderFillRectF(target_, &dst);
        }
        ++drawn_;
    }
}

void Renderer::DrawItem(const Item& item, const Camera& camera) {
    if (item.particles) {
        DrawParticles(*item.particles, camera);
        return;
    }
    const SpriteRenderer& r = *item.renderer;
    const Vec2 size = r.DrawnSize();
    if (size.x == 0 || size.y == 0) return;
    const Vec3 c = camera.transform().position();
    const float halfH = std::max(camera.orthographicSize, 1e-4f);
    const float halfW = halfH * camera.aspect();
    const float sx = static_cast<float>(width_) * 0.5f / halfW;  // pixels per world unit
    const float sy = static_cast<float>(height_) * 0.5f / halfH;

    // Skip what lies wholly outside the view.
    const Bounds b = r.bounds();
    // Tested before LookFor, so a sprite out of view does not make its atlas page load.
    if (b.Max().x < c.x - halfW || b.Min().x > c.x + halfW || b.Max().y < c.y - halfH ||
        b.Min().y > c.y + halfH)
        return;

    const Look& look = LookFor(*r.sprite);
    SDL_Texture* texture = look.texture;
    if (!texture) return;
    int flip = SDL_FLIP_NONE;
    // Two mirrorings cancel out: flipX with a negative width draws unflipped. The sign ends here,
    // as w is taken absolute below.
    if (r.flipX != (size.x < 0)) flip |= SDL_FLIP_HORIZONTAL;
    if (size.y < 0) flip |= SDL_FLIP_VERTICAL;
    // The pivot sits at the object's position; a mirrored quad mirrors it too.
    const Vec2 pivot = r.sprite->pivot;
    const float px = (flip & SDL_FLIP_HORIZONTAL) ? 1 - pivot.x : pivot.x;
    const float py = (flip & SDL_FLIP_VERTICAL) ? 1 - pivot.y : pivot.y;
    const Vec3 p = r.transform().position();
    const float w = std::fabs(size.x) * sx, h = std::fabs(size.y) * sy;
    const float cx = (p.x - c.x) * sx + static_cast<float>(width_) * 0.5f;
    const float cy = static_cast<float>(height_) * 0.5f - (p.y - c.y) * sy;
    // The pivot's y counts from the bottom and SDL's from the top, hence 1 - py. With py 0, h 100
    // and cy 400 the quad spans 300 to 400, standing on the object's position.
    SDL_FRect dst{cx - w * px, cy - h * (1 - py), w, h};
    // Colour and alpha stay set on a texture, and an atlas page is shared between sprites, so both
    // are set before drawing.
    SDL_SetTextureColorMod(texture, Channel(r.color.r), Channel(r.color.g), Channel(r.color.b));
    SDL_SetTextureAlphaMod(texture, Channel(r.color.a));
    const float angle = r.transform().rotation();
    const auto sdlFlip = static_cast<SDL_RendererFlip>(flip);
    const float tw = static_cast<float>(width_), th = static_cast<float>(height_);
    SDL_Rect whole{look.x, look.y, look.w, look.h};
    if (look.w == 0) SDL_QueryTexture(texture, nullptr, nullptr, &whole.w, &whole.h);
    const bool halfTurn = std::fabs(std::fabs(angle) - 180.0f) < 1e-3f;
    if (r.tiled && (angle == 0 || halfTurn)) {
        // Half a turn of a quad about its middle is the same quad mirrored both ways.
        const int tileFlip = halfTurn ? flip ^ (SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL) : flip;
        // The turn is about the pivot, so the quad changes sides: with px 0.25 and w 100 it
        // spanned cx - 25 to cx + 75, and now spans cx - 75 to cx + 25.
        if (halfTurn) dst = {cx - w * (1 - px), cy - h * py, w, h};
        const Vec3 scale = r.transform().lossyScale();
        DrawTiled(look, dst, std::fabs(r.sprite->size.x * scale.x) * sx,
                  std::fabs(r.sprite->size.y * scale.y) * sy, tileFlip);
    } else if (angle == 0 && (w > 4 * tw || h > 4 * th)) {
        // A quad many screens long (a floor strip): copy only the part in view. SDL's scaler cannot stretch
        // a few texels over millions of pixels, and it need not.
        SDL_FRect vis{std::max(dst.x, 0.0f), std::max(dst.y, 0.0f), 0, 0};
        vis.w = std::min(dst.x + dst.w, tw) - vis.x;
        vis.h = std::min(dst.y + dst.h, th) - vis.y;
        if (vis.w <= 0 || vis.h <= 0) return;
        // The part in view as fractions of the quad: with dst.x -1000, dst.w 10000 and a target
        // 1920 wide, u runs from 0.1 to 0.292, or mirrored from 0.708 to 0.9.
        float u0 = (vis.x - dst.x) / dst.w, u1 = (vis.x + vis.w - dst.x) / dst.w;
        float v0 = (vis.y - dst.y) / dst.h, v1 = (vis.y + vis.h - dst.y) / dst.h;
        if (flip & SDL_FLIP_HORIZONTAL) {  // the copy mirrors the source rectangle, so pick it mirrored
            const float m0 = 1 - u1, m1 = 1 - u0;
            u0 = m0;
            u1 = m1;
        }
        if (flip & SDL_FLIP_VERTICAL) {
            const float m0 = 1 - v1, m1 = 1 - v0;
            v0 = m0;
            v1 = m1;
        }
        const float texW = static_cast<float>(whole.w), texH = static_cast<float>(whole.h);
        // Floor and ceil widen the cut to whole texels, at least one: on 64 texels, 0.1 to 0.292
        // becomes 6 to 19, so 13 texels.
        SDL_Rect src{whole.x + static_cast<int>(std::floor(u0 * texW)),
                     whole.y + static_cast<int>(std::floor(v0 * texH)), 0, 0};
        src.w = std::max(1, whole.x + static_cast<int>(std::ceil(u1 * texW)) - src.x);
        src.h = std::max(1, whole.y + static_cast<int>(std::ceil(v1 * texH)) - src.y);
        SDL_RenderCopyExF(target_, texture, &src, &vis, 0, nullptr, sdlFlip);
    } else {
        // Our angles turn counter-clockwise with y up; SDL's turn clockwise with y down.
        const SDL_FPoint centre{w * px, h * (1 - py)};
        // centre is measured from dst's top left and falls on (cx, cy), so the sprite turns about
        // its pivot.
        SDL_RenderCopyExF(target_, texture, &whole, &dst, -static_cast<double>(angle), &centre, sdlFlip);
    }
    ++drawn_;
}

void Renderer::DrawTiled(const Look& look, const SDL_FRect& dst, float tileW, float tileH, int flip) {
    constexpr int kMaxCopies = 4096;  // a tile far too small for its strip stops here
    // Tiles under half a pixel draw nothing, which also keeps zero out of the divisions below.
    if (tileW < 0.5f || tileH < 0.5f) return;
    const float tw = static_cast<float>(width_), th = static_cast<float>(height_);
    SDL_Rect whole{look.x, look.y, look.w, look.h};
    if (look.w == 0) SDL_QueryTexture(look.texture, nullptr, nullptr, &whole.w, &whole.h);
    // Copies start at the quad's top left; only those in view are drawn, the last ones cut short.
    const float firstX = dst.x + std::floor(std::max(0.0f, -dst.x) / tileW) * tileW;
    // Whole tiles above the target are stepped over, as on the left: with dst.y -250 and tileH
    // 100, floor(2.5) * 100 = 200, so the first row starts at -50.
    const float firstY = dst.y + std::floor(std::max(0.0f, -dst.y) / tileH) * tileH;
    int copies = 0;
    for (float y = firstY; y < std::min(dst.y + dst.h, th) && copies < kMaxCopies; y += tileH) {
        const float hh = std::min(tileH, dst.y + dst.h - y);
        for (float x = firstX; x < std::min(dst.x + dst.w, tw) && copies < kMaxCopies; x += tileW, ++copies) {
            const float ww = std::min(tileW, dst.x + dst.w - x);
            // A copy cut short takes the same share of the source, so its scale holds: with 64
            // texels on a 100 pixel tile, 25 pixels take 16 texels.
            SDL_Rect src{whole.x, whole.y, std::max(1, static_cast<int>(std::lround(whole.w * ww / tileW))),
                         std::max(1, static_cast<int>(std::lround(whole.h * hh / tileH)))};
            // Edges on whole pixels, so a copy meets the next one (and a strip the next strip, as the
            // floor's pieces do) without a seam; one pixel of overlap between copies besides.
            const float x0 = std::round(x), x1 = std::round(x + ww);
            SDL_FRect out{x0, y, x1 - x0 + (ww == tileW ? 1.0f : 0.0f), hh};
            SDL_RenderCopyExF(target_, look.texture, &src, &out, 0, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
        }
    }
}

void Renderer::Present() {
    if (target_ && window_) SDL_RenderPresent(target_);
}

// Off-screen, surface_ already holds the pixels and is only borrowed. With a window they are read
// back into a surface made here, which is freed on failure too.
bool Renderer::SaveScreenshot(const std::string& path) {
    if (!target_) {
        Log::Error("ERROR: No screenshot written to " + path + ": there is no window or off-screen picture.");
        return false;
    }
    SDL_Surface* picture = surface_;
    SDL_Surface* read = nullptr;
    if (!picture) {
        read = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!read || SDL_RenderReadPixels(target_, nullptr, SDL_PIXELFORMAT_ARGB8888, read->pixels,
                                          read->pitch) != 0) {
            Log::Error("ERROR: No screenshot written to " + path + ": " + SDL_GetError());
            if (read) SDL_FreeSurface(read);
            return false;
        }
        picture = read;
    }
    const bool ok = IMG_SavePNG(picture, path.c_str()) == 0;
    if (!ok) Log::Error("ERROR: No screenshot written to " + path + ": " + IMG_GetError());
    if (read) SDL_FreeSurface(read);
    return ok;
}

void Renderer::DrawText(float x, float y, std::string_view text, Color color) {
    if (!enabled_ || !target_) return;
    text_.Draw(target_, x, y, text, color);
}

}  // namespace eng
