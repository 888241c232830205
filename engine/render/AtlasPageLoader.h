#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct SDL_Surface;

namespace eng {

// Decodes one atlas page at a time from PNG on its own thread, into a surface made at start-up as large
// as the largest page, so the game thread neither reads files nor decodes. The thread and the surface are
// made once (Start), with the decoder's own scratch memory; a request copies its path into a buffer sized
// then, too, so the thread allocates nothing after start-up.
class AtlasPageLoader {
public:
    AtlasPageLoader() = default;
    ~AtlasPageLoader();
    AtlasPageLoader(const AtlasPageLoader&) = delete;
    AtlasPageLoader& operator=(const AtlasPageLoader&) = delete;

    // Makes the thread and the surface; false with a log line when the surface cannot be made.
    bool Start(int maxWidth, int maxHeight);
    bool started() const { return surface_ != nullptr; }
    int maxWidth() const { return maxWidth_; }
    int maxHeight() const { return maxHeight_; }

    // Starts decoding `file` (width x height pixels); false while another page is in hand or when it
    // does not fit.
    bool Request(const std::string& file, int width, int height);
    bool busy() const;
    // Waits for the page in hand; true when it decoded. The pixels (width x height, RGBA bytes, the
    // surface's pitch) stay until Done.
    bool Wait();
    // True when the page in hand has finished (decoded or not), without waiting.
    bool finished() const;
    const SDL_Surface* surface() const { return surface_; }
    // The page in hand is taken: the next request may come.
    void Done();

private:
    enum class State { Idle, Decoding, Decoded, Failed };
    void Run();

    SDL_Surface* surface_ = nullptr;
    int maxWidth_ = 0, maxHeight_ = 0;
    std::string file_;  // capacity reserved at start-up
    std::unique_ptr<unsigned char[]> scratch_;
    int width_ = 0, height_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    State state_ = State::Idle;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace eng
