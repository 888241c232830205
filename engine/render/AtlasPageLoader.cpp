#include "engine/render/AtlasPageLoader.h"

#include <SDL2/SDL.h>
#include <png.h>

#include "engine/core/Log.h"

namespace eng {

namespace {

constexpr size_t kLongestPath = 4096;

// Reads the PNG into the surface's pixels, row by row at its pitch; the page must be that size.
bool DecodeInto(const char* file, int width, int height, SDL_Surface& into) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file)) return false;
    if (static_cast<int>(image.width) != width || static_cast<int>(image.height) != height) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    const bool ok = png_image_finish_read(&image, nullptr, into.pixels, into.pitch, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

}  // namespace

AtlasPageLoader::~AtlasPageLoader() {
    if (thread_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    if (surface_) SDL_FreeSurface(surface_);
}

bool AtlasPageLoader::Start(int maxWidth, int maxHeight) {
    if (surface_) return true;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, maxWidth, maxHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) {
        Log::Error(std::string("ERROR: The atlas page loader has no surface: ") + SDL_GetError() +
                   "; pages load when they first show.");
        return false;
    }
    maxWidth_ = maxWidth;
    maxHeight_ = maxHeight;
    file_.reserve(kLongestPath);
    thread_ = std::thread([this] { Run(); });
    return true;
}

bool AtlasPageLoader::Request(const std::string& file, int width, int height) {
    if (!surface_ || width > maxWidth_ || height > maxHeight_ || file.size() >= kLongestPath) return false;
    {
        std::lock_guard lock(mutex_);
        if (state_ != State::Idle) return false;
        file_.assign(file);  // within the reserved capacity
        width_ = width;
        height_ = height;
        state_ = State::Decoding;
    }
    wake_.notify_one();
    return true;
}

bool AtlasPageLoader::busy() const {
    std::lock_guard lock(mutex_);
    return state_ != State::Idle;
}

bool AtlasPageLoader::finished() const {
    std::lock_guard lock(mutex_);
    return state_ == State::Decoded || state_ == State::Failed;
}

bool AtlasPageLoader::Wait() {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return state_ != State::Decoding; });
    return state_ == State::Decoded;
}

void AtlasPageLoader::Done() {
    std::lock_guard lock(mutex_);
    if (state_ != State::Decoding) state_ = State::Idle;
}

void AtlasPageLoader::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || state_ == State::Decoding; });
        if (stop_) return;
        lock.unlock();
        const bool ok = DecodeInto(file_.c_str(), width_, height_, *surface_);
        lock.lock();
        state_ = ok ? State::Decoded : State::Failed;
        finished_.notify_all();
    }
}

}  // namespace eng
