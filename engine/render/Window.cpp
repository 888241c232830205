/*
 * Owns the SDL window and its renderer, and passes the drawable pixel size on to Screen. Open
 * either completes or undoes its partial work through Close, so isOpen needs to test only the
 * renderer.
 */
#include "engine/render/Window.h"

#include <SDL2/SDL.h>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"

namespace eng {

Window::~Window() {
    Close();
}

bool Window::Open(const std::string& title, int width, int height) {
    if (isOpen()) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("ERROR: No window: SDL video could not start (") + SDL_GetError() + ").");
        return false;
    }
    // Set as soon as video has started, so that Close on a later failure gives back this one
    // subsystem reference.
    ownsVideo_ = true;
    // SDL reads this hint when a texture is created, so it must be set before textures are made.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");  // smooth scaling of sprite textures
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               width > 0 ? width : kDefaultWidth, height > 0 ? height : kDefaultHeight,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        Log::Error(std::string("ERROR: No window: ") + SDL_GetError());
        Close();
        return false;
    }
    // Tries an accelerated renderer with vsync first, then a software one with vsync, then
    // whatever SDL offers without requested flags.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) {
        Log::Error(std::string("ERROR: No window renderer: ") + SDL_GetError());
        Close();
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SyncSize();
    return true;
}

void Window::Close() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    // Clearing the pointers and the flag makes a second Close, such as the destructor's, do
    // nothing.
    renderer_ = nullptr;
    window_ = nullptr;
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ownsVideo_ = false;
}

void Window::SyncSize() {
    if (!renderer_) return;
    int w = 0, h = 0;
    // A failed query or an empty size keeps the last good size, so Screen is not given a zero
    // dimension from here.
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
    if (w == width_ && h == height_) return;
    width_ = w;
    height_ = h;
    Screen::SetSize(w, h);
}

}  // namespace eng
