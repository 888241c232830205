/*
 * Forwards drawing calls to the scene's renderer and owns the window it can draw into. The
 * constructor only stores the renderer, sets its assets folder and turns drawing off; a target
 * comes later from OpenWindow or OpenOffscreen. Calls that can fail capture the engine's log while
 * they run and hand the first error back as text. The renderer is held by reference, so the scene
 * must outlive this object.
 */
#include "app/AppWindow.h"

#include <string_view>

#include "engine/core/AssetDatabase.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace app {

namespace {

// The engine reports its failures in the log; the user gets its first error as the one line.
std::string FirstError(const eng::LogCapture& log, const char* fallback) {
    // The program puts its own prefix before it, so the engine's "ERROR: " is left out.
    constexpr std::string_view kPrefix = "ERROR: ";
    // The earliest error wins, as later ones may only follow from it: "ERROR: no display" comes
    // back as "no display". Warnings and other levels are passed over.
    for (const auto& line : log.Lines())
        if (line.level == eng::LogLevel::Error)
            return line.text.starts_with(kPrefix) ? line.text.substr(kPrefix.size()) : line.text;
    // A call can fail without logging an error, and the user still needs a line.
    return fallback;
}

}  // namespace

// Keeps the engine's window and renderer types out of the header. The destructor is defined in
// this file because unique_ptr needs the complete type to delete it.
struct AppWindow::Impl {
    explicit Impl(eng::Renderer& r) : renderer(r) {}
    eng::Renderer& renderer;
    eng::Window window;
};

AppWindow::AppWindow(eng::Scene& scene, const std::string& assetsDir)
    : impl_(std::make_unique<Impl>(scene.Service<eng::Renderer>())) {
    impl_->renderer.SetAssetsDir(assetsDir);
    // Headless runs draw nothing unless a picture is asked for.
    impl_->renderer.SetEnabled(false);
}

AppWindow::~AppWindow() {
    // Must come before impl_ is destroyed, or the renderer would stay attached to a window that no
    // longer exists.
    impl_->renderer.Detach();
}

bool AppWindow::OpenWindow(int width, int height, std::string& error) {
    // Made before the calls it watches, so that their error lines are there for FirstError.
    eng::LogCapture log;
    // The renderer is attached only once the window has opened; on either failure drawing is not
    // switched on here.
    if (!impl_->window.Open("Runner", width, height) || !impl_->renderer.AttachWindow(impl_->window)) {
        error = FirstError(log, "cannot open a window");
        return false;
    }
    impl_->renderer.SetEnabled(true);
    return true;
}

bool AppWindow::OpenOffscreen(std::string& error) {
    eng::LogCapture log;
    if (!impl_->renderer.UseOffscreen(eng::Screen::width(), eng::Screen::height())) {
        error = FirstError(log, "cannot make an off-screen picture");
        return false;
    }
    impl_->renderer.SetEnabled(false);
    return true;
}

void AppWindow::SetDrawing(bool drawing) {
    impl_->renderer.SetEnabled(drawing);
}

void AppWindow::SetArt(const std::string& dir, bool art) {
    impl_->renderer.SetAtlasDir(dir);
    impl_->renderer.SetArtEnabled(art);
}

void AppWindow::PrepareArt(const eng::AssetDatabase& assets) {
    impl_->renderer.PrepareLooks(assets);
}

void AppWindow::ReleaseArt(std::string_view atlas) {
    impl_->renderer.ReleaseAtlas(atlas);
}

void AppWindow::Present() {
    impl_->renderer.Present();
}

bool AppWindow::SaveScreenshot(const std::string& file, std::string& error) {
    eng::LogCapture log;
    // On success `error` is left as it was, so callers should go by the result, not by the text.
    if (impl_->renderer.SaveScreenshot(file)) return true;
    error = FirstError(log, "cannot write the screenshot");
    return false;
}

}  // namespace app
