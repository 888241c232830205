/*
 * Decodes atlas pages from PNG on a worker thread, one at a time, into a single surface made in
 * Start. The calls run in a cycle: Request hands over a file and size, the worker decodes, Wait or
 * finished tells the outcome, and Done frees the loader for the next page. state_, guarded by the
 * mutex, says who may touch the surface: the worker while Decoding, the caller after that until
 * Done. The path buffer, the scratch memory and the surface are allocated once and reused.
 */
#include "engine/render/AtlasPageLoader.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace eng {

namespace {

constexpr size_t kLongestPath = 4096;
constexpr size_t kScratchBytes = size_t{1} << 20;  // libpng's and zlib's state for one page, with room

// libpng's memory comes from the scratch made at start-up, taken afresh for each page.
struct Scratch {
    unsigned char* bytes = nullptr;
    size_t used = 0;
    int fd = -1;
};

// Hands out the block front to back. Offsets are rounded up to a multiple of 16 for alignment:
// with 20 bytes used, the next piece starts at 32.
png_voidp ScratchAlloc(png_structp png, png_alloc_size_t size) {
    auto* scratch = static_cast<Scratch*>(png_get_mem_ptr(png));
    const size_t start = (scratch->used + 15) & ~size_t{15};
    if (start + size > kScratchBytes) return nullptr;  // libpng reports it as out of memory
    scratch->used = start + size;
    return scratch->bytes + start;
}

// Pieces are not given back one by one; Decode takes the whole block back by resetting the count.
void ScratchFree(png_structp, png_voidp) {}

void ReadFd(png_structp png, png_bytep out, size_t length) {
    auto* scratch = static_cast<Scratch*>(png_get_io_ptr(png));
    // read may return fewer bytes than asked for, hence the loop. End of file and an error both go
    // to png_error, which does not return.
    while (length > 0) {
        const ssize_t n = ::read(scratch->fd, out, length);
        if (n <= 0) png_error(png, "short read");
        out += n;
        length -= static_cast<size_t>(n);
    }
}

// libpng requires that an error handler does not return, so this jumps back to the setjmp in
// Decode. The message is dropped and the caller sees just false.
void Fail(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void Ignore(png_structp, png_const_charp) {}

// Reads the PNG as RGBA into the surface's pixels, row by row at its pitch; the page must be that size.
bool Decode(Scratch& scratch, int width, int height, SDL_Surface& into) {
    // Reuses the memory of the previous page, so no libpng structure may outlive a call.
    scratch.used = 0;
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, Fail, Ignore, &scratch,
                                               ScratchAlloc, ScratchFree);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // Errors raised further down land here a second time and are cleaned up. The jump skips
    // destructors, so keep objects that need one out of this function.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return false;
    }
    png_set_read_fn(png, &scratch, ReadFd);
    png_read_info(png, info);
    // The rows below are written by the requested size, so a file of another size must stop here
    // before it can run past the pixels.
    if (static_cast<int>(png_get_image_width(png, info)) != width ||
        static_cast<int>(png_get_image_height(png, info)) != height)
        png_error(png, "size");
    const int color = png_get_color_type(png, info);
    // Palettes become RGB, low bit depths become 8 and a tRNS chunk becomes alpha; the calls after
    // it bring the other formats to 8-bit RGBA as well.
    png_set_expand(png);
    png_set_strip_16(png);
    if (color == PNG_COLOR_TYPE_GRAY || color == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Opaque alpha is added just where neither an alpha channel nor a tRNS chunk supplies one.
    if (!(color & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Confirms four bytes a pixel before rows are written: a page 1024 wide must have rows of 4096
    // bytes.
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) png_error(png, "format");
    auto* pixels = static_cast<unsigned char*>(into.pixels);
    // An interlaced file takes several passes, each refining the rows the last one left, so all
    // rows are visited in each pass.
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < height; ++y)
            png_read_row(png, pixels + static_cast<size_t>(y) * into.pitch, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

AtlasPageLoader::~AtlasPageLoader() {
    if (thread_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            // Set under the lock so the worker cannot miss it between testing its condition and
            // going to sleep.
            stop_ = true;
        }
        wake_.notify_all();
        // Waits for a page in progress to finish; the surface can be freed only after that, as the
        // worker writes into it.
        thread_.join();
    }
    if (surface_) SDL_FreeSurface(surface_);
}

bool AtlasPageLoader::Start(int maxWidth, int maxHeight) {
    // A second call keeps the first surface and its limits, whatever sizes it is given.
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
    scratch_ = std::make_unique<unsigned char[]>(kScratchBytes);
    // Started last, when the buffers the worker uses are in place.
    thread_ = std::thread([this] { Run(); });
    return true;
}

bool AtlasPageLoader::Request(const std::string& file, int width, int height) {
    if (!surface_ || width > maxWidth_ || height > maxHeight_ || file.size() >= kLongestPath) return false;
    {
        std::lock_guard lock(mutex_);
        // Also refuses while a decoded page awaits Done, since a new one would overwrite its
        // pixels.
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

// Returns at once when nothing is decoding; with no request made the result is false.
bool AtlasPageLoader::Wait() {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return state_ != State::Decoding; });
    return state_ == State::Decoded;
}

void AtlasPageLoader::Done() {
    std::lock_guard lock(mutex_);
    // Ignored during decoding, as going Idle then would let a new Request change the path and size
    // the worker is using.
    if (state_ != State::Decoding) state_ = State::Idle;
}

void AtlasPageLoader::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // The condition covers spurious wakeups and a request made before the worker first waits.
        wake_.wait(lock, [this] { return stop_ || state_ == State::Decoding; });
        if (stop_) return;
        // Decoding runs unlocked so that busy and finished do not block. The path and size can be
        // read without the lock because Request leaves them alone until the state is Idle again.
        lock.unlock();
        Scratch scratch{scratch_.get(), 0, ::open(file_.c_str(), O_RDONLY | O_CLOEXEC)};
        const bool ok = scratch.fd >= 0 && Decode(scratch, width_, height_, *surface_);
        if (scratch.fd >= 0) ::close(scratch.fd);
        // Publishing the state under the lock makes the finished pixels visible to the thread that
        // reads it.
        lock.lock();
        state_ = ok ? State::Decoded : State::Failed;
        finished_.notify_all();
    }
}

}  // namespace eng
