#pragma once

namespace eng {

// The drawable size in pixels. The window (or the headless default, 1920 x 1080) sets it.
class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static float aspect() {
        return height_ > 0 ? static_cast<float>(width_) / static_cast<float>(height_) : 1.0f;
    }
    static void SetSize(int w, int h) {
        width_ = w > 0 ? w : 1;
        height_ = h > 0 ? h : 1;
    }

private:
    static inline int width_ = 1920;
    static inline int height_ = 1080;
};

}  // namespace eng
