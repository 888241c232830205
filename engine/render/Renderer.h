#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneService.h"
#include "engine/render/AtlasLibrary.h"
#include "engine/render/AtlasPageLoader.h"
#include "engine/render/RenderOverlay.h"
#include "engine/render/TextDrawer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_FRect;
struct SDL_Rect;

namespace eng {

class AssetDatabase;
class Camera;
class ParticleSystem;
class Scene;
class Sprite;
class SpriteRenderer;
class Window;

// Draws the scene's sprites through the main camera, into a window or an off-screen surface.
//
// Order: sorting layer, then order in layer, then z (higher z is farther and drawn first), then the
// tree's order. Sprites of active objects with an enabled renderer are drawn, and the live particles of
// particle systems (sorted the same way, each system as one item); atlases, PNG files and
// generated shapes become textures once, at first use. The art's density follows the target's size in
// pixels (ChooseDensity). With no target, or disabled, Draw does nothing,
// which is what a headless run wants. A headless run that wants one picture may keep the renderer
// disabled and enable it only for its last frame (software drawing is slow).
//
// The off-screen surface is stretched to the camera's aspect (Screen's), so give it Screen's proportions.
class Renderer : public SceneService {
public:
    explicit Renderer(Scene& scene);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draw into the window's renderer (the window must outlive this, or call Detach first).
    [[nodiscard]] bool AttachWindow(Window& window);
    // Draw into a software surface of w x h pixels; false with a log line if it cannot be made.
    [[nodiscard]] bool UseOffscreen(int width, int height);
    void Detach();
    bool hasTarget() const { return target_ != nullptr; }

    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }
    // Where sprite files are looked up (default: the source tree's assets/).
    void SetAssetsDir(std::string dir);
    const std::string& assetsDir() const { return assetsDir_; }
    // Where the built atlases are (empty: none; sprites draw as their file or shape).
    void SetAtlasDir(std::filesystem::path dir);
    // Off: every sprite draws as its generated shape (for debugging what the art hides).
    void SetArtEnabled(bool on);
    bool artEnabled() const { return artEnabled_; }
    int density() const { return atlases_.density(); }
    const AtlasLibrary& atlases() const { return atlases_; }
    // Makes the look of every sprite among `assets` now and again after a change of density (atlas pages
    // loaded, shapes made), so the first frame a sprite shows in allocates and loads nothing. The
    // assets must outlive the renderer, as the application's do.
    void PrepareLooks(const AssetDatabase& assets);
    // Lets go of an atlas page that does not show now (a screen that is gone, a place left behind); its
    // sprites' looks wait for ReadyAtlas or ShowAtlas. A sprite of it drawn after all loads it again on
    // the spot (one log line). It also makes the page decoder, once.
    void ReleaseAtlas(std::string_view atlas);
    // Has a let-go atlas's page decoded on the decoder's thread; it becomes a texture at the next frame
    // boundary (Draw), or at ShowAtlas. Nothing without a target.
    void ReadyAtlas(std::string_view atlas);
    // Makes sure the atlas's page is a texture now, waiting for its decoding if it has not finished (one
    // log line): for the moment its sprites are about to show.
    void ShowAtlas(std::string_view atlas);
    bool atlasHeld(std::string_view atlas) const { return atlases_.Held(atlas); }
    // Textures made so far (atlases, files, shapes): a steady frame makes none.
    int texturesCreated() const { return texturesCreated_ + atlases_.texturesCreated(); }

    void Draw() override;
    // Shows the frame in the window (after everything, interface included, has drawn).
    void Present();
    // Writes the last drawn frame as a PNG; false with a log line on failure. With a window, call it
    // before Present: the back buffer is undefined afterwards.
    [[nodiscard]] bool SaveScreenshot(const std::string& path);
    // Debug text in screen pixels, (x, y) the top left of the line measured from the target's top left.
    void DrawText(float x, float y, std::string_view text, Color color = {1, 1, 1, 1});

    // Overlays draw after the world, in the order they were added. They must be removed before they go.
    void AddOverlay(RenderOverlay* overlay);
    void RemoveOverlay(RenderOverlay* overlay);
    // The texture of a sprite on the current target (made at first use), or null when it cannot be made.
    // With `source`, the sprite's rectangle on it is filled in (its atlas region, or all of it); without,
    // a sprite drawn from an atlas gives its own generated shape, never the whole atlas page.
    SDL_Texture* Texture(const Sprite& sprite, SDL_Rect* source = nullptr);

    SDL_Renderer* sdl() const { return target_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int drawnLastFrame() const { return drawn_; }

private:
    struct Item {
        SpriteRenderer* renderer;  // one of these two
        const ParticleSystem* particles;
        int layer, order;
        float z;
        uint32_t seq;
    };
    // How a sprite draws: a texture and the rectangle on it (w == 0: all of it).
    struct Look {
        SDL_Texture* texture = nullptr;
        int x = 0, y = 0, w = 0, h = 0;
        bool owned = false;   // made for this sprite alone (not an atlas page)
        bool parked = false;  // its atlas page is let go for now
    };
    const Look& LookFor(const Sprite& sprite);
    SDL_Texture* OwnTexture(const Sprite& sprite);
    void ForgetLooks();
    void FollowTargetSize();
    void PrepareNow();
    bool Released(std::string_view atlas) const;
    void StartDecoder();
    void TakeDecoded();
    void PumpPages();
    void Revive(std::string_view atlas);
    void DrawItem(const Item& item, const Camera& camera);
    void DrawParticles(const ParticleSystem& system, const Camera& camera);
    void DrawTiled(const Look& look, const SDL_FRect& dst, float tileW, float tileH, int flip);
    void ReleaseTarget();

    Scene& scene_;
    Window* window_ = nullptr;
    SDL_Renderer* target_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // the off-screen picture
    int width_ = 0, height_ = 0;
    bool enabled_ = true;
    bool warnedNoCamera_ = false;
    int drawn_ = 0;
    std::string assetsDir_;
    bool artEnabled_ = true;
    int texturesCreated_ = 0;
    AtlasLibrary atlases_;
    std::unordered_map<const Sprite*, Look> looks_;  // a null texture: could not load (reported once)
    const AssetDatabase* prepared_ = nullptr;        // the sprites whose looks are kept made
    std::vector<std::string> released_;              // atlases left out of them
    AtlasPageLoader decoder_;
    std::vector<std::string> readying_;                       // waiting for the decoder
    std::string decoding_;                                    // the atlas the decoder has in hand
    std::unordered_map<const Sprite*, SDL_Texture*> shapes_;  // the shapes of atlas sprites, for Texture()
    std::vector<SpriteRenderer*> found_;
    std::vector<ParticleSystem*> foundParticles_;
    std::vector<Item> items_;
    TextDrawer text_;
    std::vector<RenderOverlay*> overlays_;
};

}  // namespace eng
