#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/AtlasMap.h"

struct SDL_Renderer;
struct SDL_Surface;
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
    // Destroys one atlas's texture (its map stays); a later Find loads it again.
    void Release(std::string_view atlas);

    // Reads an atlas's map without its page; false when it cannot be drawn (reported).
    bool Know(std::string_view atlas);
    // Whether the atlas's page is a texture now.
    bool Held(std::string_view atlas) const;
    // The file of a known atlas's page at this density and its size, or null.
    const std::string* PageFile(std::string_view atlas, int& width, int& height) const;
    // The largest page among the known atlases.
    void LargestPage(int& width, int& height) const;
    // Makes a known atlas's texture from pixels decoded elsewhere (RGBA bytes, the page's size at the
    // top left of `pixels`); false with a log line when the texture cannot be made.
    bool Adopt(SDL_Renderer* target, std::string_view atlas, const SDL_Surface& pixels);

    int textureCount() const;
    size_t textureBytes() const;                      // 4 bytes a pixel
    int texturesCreated() const { return created_; }  // over the library's life

private:
    struct Entry {
        std::string name;
        AtlasMap map;
        int page = 0;
        std::string file;  // the page's image
        SDL_Texture* texture = nullptr;
        bool failed = false;  // reported; not tried again
        std::vector<std::string> missingReported;
    };
    Entry* Load(SDL_Renderer* target, std::string_view atlas);
    Entry* Map(std::string_view atlas);
    Entry* Known(std::string_view atlas) const;
    void Finish(Entry& e);

    std::filesystem::path dir_;
    int density_ = 1;
    int created_ = 0;
    std::vector<std::unique_ptr<Entry>> entries_;
};

}  // namespace eng
