#pragma once
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace eng {

// The desktop window: landscape, resizable, high-DPI aware, with a vsync renderer (it presents at the
// display's own refresh rate). Keeps Screen's size equal to the drawable size in pixels.
class Window {
public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False, with one line in the log, when there is no display or SDL cannot make the window.
    [[nodiscard]] bool Open(const std::string& title = "Runner", int width = kDefaultWidth,
                            int height = kDefaultHeight);
    void Close();
    bool isOpen() const { return renderer_ != nullptr; }

    // Reads the drawable size (it changes on resize and between displays) into Screen.
    void SyncSize();
    int drawableWidth() const { return width_; }
    int drawableHeight() const { return height_; }

    SDL_Window* sdlWindow() const { return window_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    int width_ = 0, height_ = 0;
    bool ownsVideo_ = false;
};

}  // namespace eng
