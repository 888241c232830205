#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/AtlasMap.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

// The atlases of one folder, loaded at first use with SDL_image into textures of the chosen density.
// A missing atlas or region is reported once in the log; the caller draws something else.
class AtlasLibrary {
public:
    AtlasLibrary() = default;
    ~AtlasLibrary();
    AtlasLibrary(const AtlasLibrary&) = delete;
    AtlasLibrary& operator=(const AtlasLibrary&) = delete;

    // Empty: no atlases (everything draws as its generated shape).
    void SetDir(std::filesystem::path dir);
    const std::filesystem::path& dir() const { return dir_; }
    // 1 or 2; a change lets go of the loaded textures (they load again at the new density).
    void SetDensity(int density);
    int density() const { return density_; }

    struct Frame {
        SDL_Texture* texture = nullptr;
        int x = 0, y = 0, w = 0, h = 0;  // on the texture
    };
    // The region's picture on `target`; false when the atlas or the region is missing.
    bool Find(SDL_Renderer* target, std::string_view atlas, std::string_view region, Frame& out);

    // Destroys the textures (before their renderer goes).
    void Release();
    // Destroys one atlas's texture; a later Find loads it again.
    void Release(std::string_view atlas);

    int textureCount() const;
    size_t textureBytes() const;                      // 4 bytes a pixel
    int texturesCreated() const { return created_; }  // over the library's life

private:
    struct Entry {
        std::string name;
        AtlasMap map;
        int page = 0;
        SDL_Texture* texture = nullptr;
        bool failed = false;  // reported; not tried again
        std::vector<std::string> missingReported;
    };
    Entry* Load(SDL_Renderer* target, std::string_view atlas);

    std::filesystem::path dir_;
    int density_ = 1;
    int created_ = 0;
    std::vector<std::unique_ptr<Entry>> entries_;
};

}  // namespace eng
