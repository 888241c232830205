#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/platform/AllocCounter.h"
#include "engine/render/AtlasMap.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiService.h"

namespace eng {
namespace {

// A 200 x 200 off-screen picture with one full-screen canvas on it.
struct Picture {
    Scene scene;
    Renderer* renderer = nullptr;
    GameObject* root = nullptr;
    LogCapture quiet;  // no camera: the world is not drawn, the interface is

    Picture() {
        Screen::SetSize(200, 200);
        renderer = &scene.Service<Renderer>();
        EXPECT_TRUE(renderer->UseOffscreen(200, 200));
        root = scene.CreateObject("HUD");
        auto* c = root->AddComponent<Canvas>();
        c->SetReferenceResolution({200, 200});
    }
    ~Picture() { Screen::SetSize(1920, 1080); }
    template <class G>
    G* Full(const char* name) {
        GameObject* o = scene.CreateObject(name, root);
        auto* r = o->AddComponent<RectTransform>();
        r->SetAnchorMin({0, 0});
        r->SetAnchorMax({1, 1});
        r->SetSizeDelta({0, 0});
        return o->AddComponent<G>();
    }
    // The pixel at (x, y) from the bottom left, as 0xAARRGGBB.
    Uint32 Pixel(int x, int y) {
        Uint32 px = 0;
        SDL_Rect one{x, 199 - y, 1, 1};
        SDL_RenderReadPixels(renderer->sdl(), &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
        return px;
    }
    int Red(int x, int y) { return static_cast<int>((Pixel(x, y) >> 16) & 0xff); }
};

TEST(UiDrawTest, FillsCutTheirShape) {
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        int x, y;    // a pixel inside the fill
        int ox, oy;  // a pixel outside it
    };
    const Case cases[] = {
        {FillMethod::Horizontal, 0, 0.25f, 20, 100, 80, 100},
        {FillMethod::Horizontal, 1, 0.25f, 180, 100, 120, 100},
        {FillMethod::Vertical, 0, 0.5f, 100, 50, 100, 150},
        // A quarter sweep clockwise from the top covers the upper right quarter only.
        {FillMethod::Radial360, 2, 0.25f, 150, 150, 50, 150},
        {FillMethod::Radial360, 2, 0.75f, 50, 50, 50, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.method) * 10 + c.origin);
        Picture p;
        auto* image = p.Full<Image>("Meter");
        image->color = {1, 0, 0, 1};
        image->imageType = ImageType::Filled;
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillAmount = c.amount;
        p.renderer->Draw();
        EXPECT_GT(p.Red(c.x, c.y), 200);
        EXPECT_LT(p.Red(c.ox, c.oy), 50);
    }
}

// A sliced image keeps its picture's border at its own size however far the element stretches; a simple
// one stretches the border with the rest.
TEST(UiDrawTest, ASlicedImageKeepsItsBorderAtItsOwnSize) {
    Sprite framed;  // 20 x 20 pixels: white inside a red outline 4 pixels wide
    framed.shape = SpriteShape::Rect;
    framed.fill = {1, 1, 1, 1};
    framed.outline = {1, 0, 0, 1};
    framed.outlineWidth = 0.2f;
    framed.size = {1, 1};
    framed.pixelsPerUnit = 20;
    framed.borderMin = {5, 5};
    framed.borderMax = {5, 5};
    auto green = [](Uint32 px) { return static_cast<int>((px >> 8) & 0xff); };
    for (ImageType type : {ImageType::Sliced, ImageType::Simple}) {
        SCOPED_TRACE(static_cast<int>(type));
        Picture p;
        auto* image = p.Full<Image>("Panel");
        image->sprite = &framed;
        image->imageType = type;
        p.renderer->Draw();
        EXPECT_LT(green(p.Pixel(1, 100)), 50) << "the outline at the edge";
        EXPECT_GT(green(p.Pixel(100, 100)), 200) << "white in the middle";
        // 12 pixels in: past the 4-pixel outline when sliced, deep in the ten-fold outline when not.
        if (type == ImageType::Sliced) {
            EXPECT_GT(green(p.Pixel(12, 100)), 200);
            EXPECT_GT(green(p.Pixel(100, 187)), 200);
        } else {
            EXPECT_LT(green(p.Pixel(12, 100)), 50);
        }
    }
}

// An image of an atlas sprite draws its region of the atlas page, not the stand-in shape.
TEST(UiDrawTest, AnAtlasSpriteDrawsItsRegion) {
    namespace fs = std::filesystem;
    const fs::path atlases = RUNNER_BUILD_ATLAS_DIR;
    // A region of the shipped art whose middle pixel is opaque, and that colour at 1x.
    Sprite sprite;
    Uint8 want[3] = {0, 0, 0};
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(atlases, ec)) {
        if (entry.path().extension() != ".json" || sprite.hasRegion()) continue;
        AtlasMap map;
        std::string error;
        if (!AtlasMap::Load(entry.path(), map, error)) continue;
        const AtlasPage& page = map.pages[static_cast<size_t>(map.PageFor(1))];
        SDL_Surface* raw = IMG_Load((atlases / page.image).string().c_str());
        SDL_Surface* pic = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        SDL_FreeSurface(raw);
        if (!pic) continue;
        for (const auto& [name, region] : map.regions) {
            const AtlasRect& r = region.rects[static_cast<size_t>(map.PageFor(1))];
            const Uint8* px =
                static_cast<const Uint8*>(pic->pixels) + (r.y + r.h / 2) * pic->pitch + (r.x + r.w / 2) * 4;
            if (px[3] != 255) continue;
            sprite.atlas = map.name;
            sprite.region = name;
            want[0] = px[0];
            want[1] = px[1];
            want[2] = px[2];
            break;
        }
        SDL_FreeSurface(pic);
    }
    if (!sprite.hasRegion()) GTEST_SKIP() << "no atlases built in " << atlases;
    // The stand-in shape is the colour farthest from the region's.
    sprite.fill = {want[0] < 128 ? 1.0f : 0.0f, want[1] < 128 ? 1.0f : 0.0f, want[2] < 128 ? 1.0f : 0.0f, 1};

    Picture p;
    p.renderer->SetAtlasDir(atlases);
    p.renderer->SetArtEnabled(true);
    auto* image = p.Full<Image>("Icon");
    image->sprite = &sprite;
    p.renderer->Draw();
    const Uint32 got = p.Pixel(100, 100);
    SCOPED_TRACE(sprite.atlas + "/" + sprite.region);
    EXPECT_NEAR(static_cast<int>((got >> 16) & 0xff), want[0], 24);
    EXPECT_NEAR(static_cast<int>((got >> 8) & 0xff), want[1], 24);
    EXPECT_NEAR(static_cast<int>(got & 0xff), want[2], 24);
}

TEST(UiDrawTest, ACounterChangingEveryFrameDrawsWithoutAllocating) {
    Picture p;
    auto* label = p.Full<Text>("Distance");
    label->font = TextFont::Display;
    label->SetText("0000m");
    p.renderer->Draw();  // the face is made here, once
    int lit = 0;
    for (int x = 0; x < 200; x += 2) lit += p.Red(x, 100) > 128;
    EXPECT_GT(lit, 3);  // white glyphs across the middle line
    // The software renderer maps each glyph's texture onto the target at its first blit: every digit
    // has been shown once in a steady state.
    label->SetText("0123456789m");
    p.renderer->Draw();
    const uint64_t before = AllocCounter::Count();
    for (int i = 0; i < 50; ++i) {
        label->SetNumber(1000 + i);
        p.renderer->Draw();
    }
    EXPECT_EQ(AllocCounter::Count() - before, 0u);
}

}  // namespace
}  // namespace eng
