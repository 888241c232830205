/*
 * Checks what the renderer shows by drawing to an off-screen target, saving a PNG and reading
 * single pixels back. Tests that need no target come first: camera mapping, sprite bounds and the
 * rasterizing of shapes. The rest share a fixture that starts SDL video, sets a 160 x 90 screen
 * and hands out coloured squares; a derived one adds the built atlases. Such a test usually makes
 * a camera, sets the target, places sprites, draws, then saves. Counts of sprites, textures and
 * log lines cover what a picture cannot show.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/platform/AllocCounter.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRaster.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/ScratchDir.h"

using namespace eng;

namespace {

// Remembers the process-wide screen size when made and restores it when destroyed, also when a
// failed ASSERT leaves the test early. It has to be made before the first SetSize.
struct ScreenSize {
    int w = Screen::width(), h = Screen::height();
    ~ScreenSize() { Screen::SetSize(w, h); }
};

Camera* MakeCamera(Scene& scene, Vec3 at, float size, const char* tag = "MainCamera") {
    GameObject* o = scene.CreateObject("Camera");
    o->SetTag(tag);
    o->transform().SetPosition(at);
    auto* c = o->AddComponent<Camera>();
    // This is half the height of the view in world units. At 4.5 the view is 9 units high, so on a
    // 160 x 90 target a unit is 10 pixels and the view is 16 units wide.
    c->orthographicSize = size;
    return c;
}

// Reads back pixels of a written PNG.
struct Picture {
    // Stays null when loading or converting fails. At does not check for that, so tests assert on
    // s before reading pixels.
    SDL_Surface* s = nullptr;
    explicit Picture(const std::string& path) {
        if (SDL_Surface* raw = IMG_Load(path.c_str())) {
            s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
    }
    // The surface belongs to this object, so a Picture must not be copied: both copies would free
    // it.
    ~Picture() {
        if (s) SDL_FreeSurface(s);
    }
    // Row 0 is the top of the picture, while world y grows upwards. Coordinates are not checked
    // against the size.
    SDL_Color At(int x, int y) const {
        const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
};

// Reads like Picture::At but without a conversion first, so it relies on the rasterizer handing
// out four bytes a pixel in red, green, blue, alpha order.
SDL_Color PixelOf(SDL_Surface* s, int x, int y) {
    const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace

TEST(Camera, WorldScreenRoundTripAndAspect) {
    ScreenSize keep;
    Screen::SetSize(1280, 720);
    Scene scene;
    Camera* cam = MakeCamera(scene, {5, 1, -10}, 5);
    EXPECT_FLOAT_EQ(cam->aspect(), 1280.0f / 720.0f);
    EXPECT_EQ(cam->WorldToScreenPoint({5, 1, 0}), (Vec2{640, 360}));
    // Half the view is 5 units high and 5 times the aspect wide, so this world point is the top
    // right corner. At 720 / 10 = 72 pixels a unit, 5 units up is 360 pixels above the centre.
    Vec2 corner = cam->WorldToScreenPoint({5 + 5 * cam->aspect(), 6, 0});
    EXPECT_NEAR(corner.x, 1280, 1e-3);
    EXPECT_NEAR(corner.y, 720, 1e-3);  // y grows upwards from the bottom left
    for (Vec2 p : {Vec2{0, 0}, Vec2{100, 650}, Vec2{1280, 1}}) {
        Vec3 w = cam->ScreenToWorldPoint(p);
        Vec2 back = cam->WorldToScreenPoint(w);
        EXPECT_NEAR(back.x, p.x, 1e-3);
        EXPECT_NEAR(back.y, p.y, 1e-3);
    }
}

TEST(Camera, MainIsTheFirstEnabledCameraTaggedMain) {
    Scene scene;
    EXPECT_EQ(Camera::Main(scene), nullptr);
    // The untagged camera is made first, so being first is not enough to be chosen.
    MakeCamera(scene, {}, 5, "Untagged");
    Camera* first = MakeCamera(scene, {}, 5);
    Camera* second = MakeCamera(scene, {}, 5);
    EXPECT_EQ(Camera::Main(scene), first);
    first->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(scene), second);
    // With the first camera inactive and this one destroyed no tagged camera is left, and the
    // untagged one is not used in its place.
    scene.Destroy(second->gameObject());
    scene.FlushDestroyed();
    EXPECT_EQ(Camera::Main(scene), nullptr);
    first->gameObject()->SetActive(true);
    EXPECT_EQ(Camera::Main(scene), first);
}

TEST(SpriteRenderer, DrawnSizeAndBounds) {
    Sprite sprite;
    sprite.size = {2, 1};
    // The drawn size is the size times the scale, with its sign and before rotation: width 2 at
    // scale -2 gives -4. The extents are half the sides of the upright box around the rotated
    // shape, so the same case gives 4 / 2 = 2. An override of zero means the sprite's own size.
    struct Case {
        Vec2 override_;
        Vec3 scale;
        float rotation;
        Vec2 drawn, extents;
    } cases[] = {
        {{0, 0}, {1, 1, 1}, 0, {2, 1}, {1, 0.5f}},    // the sprite's own size
        {{4, 4}, {1, 1, 1}, 0, {4, 4}, {2, 2}},       // the renderer's size wins
        {{0, 0}, {-2, 1, 1}, 0, {-4, 1}, {2, 0.5f}},  // mirrored: bounds stay positive
        {{0, 0}, {1, 1, 1}, 90, {2, 1}, {0.5f, 1}},   // a quarter turn swaps the sides
    };
    Scene scene;
    for (const Case& c : cases) {
        GameObject* o = scene.CreateObject("S");
        o->transform().SetPosition({3, -1, 0});
        o->transform().SetLocalScale(c.scale);
        o->transform().SetLocalRotation(c.rotation);
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite = &sprite;
        r->size = c.override_;
        EXPECT_EQ(r->DrawnSize(), c.drawn);
        Bounds b = r->bounds();
        EXPECT_EQ(b.center, (Vec2{3, -1}));
        EXPECT_NEAR(b.extents.x, c.extents.x, 1e-5);
        EXPECT_NEAR(b.extents.y, c.extents.y, 1e-5);
    }
    // A renderer with no sprite and no game object must still answer, with a size of zero.
    SpriteRenderer none;
    EXPECT_EQ(none.DrawnSize(), (Vec2{}));
}

TEST(SpriteRaster, ShapesFillOutlineAndEdges) {
    // The middle and the top left corner tell the shapes apart: only the full rectangle reaches
    // the corner, and only the ring leaves the middle clear.
    struct Case {
        SpriteShape shape;
        bool centre, corner;
    } cases[] = {
        {SpriteShape::Rect, true, true},         {SpriteShape::Circle, true, false},
        {SpriteShape::RoundedRect, true, false}, {SpriteShape::Triangle, true, false},
        {SpriteShape::Diamond, true, false},     {SpriteShape::Ring, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        Sprite s;
        s.shape = c.shape;
        s.size = {1, 1};
        s.pixelsPerUnit = 64;
        s.fill = {1, 0, 0, 1};
        SDL_Surface* px = RasterizeSprite(s);
        ASSERT_NE(px, nullptr);
        // One unit at 64 pixels a unit.
        EXPECT_EQ(px->w, 64);
        EXPECT_EQ(PixelOf(px, 32, 32).a, c.centre ? 255 : 0);
        EXPECT_EQ(PixelOf(px, 0, 0).a, c.corner ? 255 : 0);
        SDL_FreeSurface(px);
    }
    // The outline band lies on the inside of the edge; the middle keeps the fill.
    Sprite ringed;
    ringed.shape = SpriteShape::Circle;
    ringed.fill = {1, 1, 1, 1};
    ringed.outline = {0, 0, 1, 1};
    // The width is in world units: at 64 pixels a unit 0.1 is about 6 pixels, so column 3 of the
    // middle row lies inside the band.
    ringed.outlineWidth = 0.1f;
    SDL_Surface* px = RasterizeSprite(ringed);
    ASSERT_NE(px, nullptr);
    SDL_Color edge = PixelOf(px, 3, 32), middle = PixelOf(px, 32, 32);
    EXPECT_EQ(edge.r, 0);
    EXPECT_EQ(edge.b, 255);
    EXPECT_EQ(middle.r, 255);
    SDL_FreeSurface(px);
    // Absurd sizes are held to a sane texture.
    Sprite huge;
    // A million units would need 64 million pixels, so the width is held at 2048. The height is
    // limited on its own and loses its sign: 3 units at 64 pixels give 192.
    huge.size = {1e6f, -3};
    px = RasterizeSprite(huge);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(px->w, 2048);
    EXPECT_EQ(px->h, 192);
    SDL_FreeSurface(px);
}

namespace {

struct OffscreenFixture : ::testing::Test {
    void SetUp() override {
        // A skip here keeps the test body from running but not TearDown, so video records whether
        // there is anything to shut down.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
        video = true;
        Screen::SetSize(160, 90);
        // The texture is 2 x 8 = 16 pixels wide but covers 20 pixels in the usual view, so squares
        // are drawn scaled.
        square.size = {2, 2};
        square.pixelsPerUnit = 8;
    }
    void TearDown() override {
        if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Squares start at x = y = 0, so several of them cover each other exactly until a test moves
    // them. They share one sprite and differ by tint and sort keys, and the order of the calls is
    // their order in the scene.
    SpriteRenderer* Square(Color color, int layer, int order, float z) {
        GameObject* o = scene.CreateObject("Square");
        o->transform().SetPosition({0, 0, z});
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite = &square;
        r->color = color;
        r->sortingLayer = layer;
        r->sortingOrder = order;
        return r;
    }
    // Saves what the last Draw left on the target. A failed save is noted but does not stop the
    // test; the null check on the Picture does that.
    std::string Shot(Renderer& renderer, const char* name) {
        std::string path = (dir / name).string();
        EXPECT_TRUE(renderer.SaveScreenshot(path));
        return path;
    }
    // Constructed before SetUp changes the screen, so it holds the earlier size. As the first
    // member it is destroyed last, after the scene.
    ScreenSize keep;
    bool video = false;
    testsupport::ScratchDir scratch;
    std::filesystem::path dir = scratch.path();
    Sprite square;
    Scene scene;
};

constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

}  // namespace

TEST_F(OffscreenFixture, ScreenshotShowsSpritesInSortOrder) {
    Camera* cam = MakeCamera(scene, {0, 0, -10}, 4.5f);
    cam->backgroundColor = {0, 0, 0, 1};
    Renderer& renderer = scene.Service<Renderer>();
    ASSERT_TRUE(renderer.UseOffscreen(160, 90));

    // Both squares lie on the same spot, so the centre pixel has the colour of the one drawn last.
    // The camera stands at z = -10, which makes -1 nearer than 1. In a full tie the second square,
    // made later, ends on top.
    struct Case {
        const char* what;
        int layerA, orderA;
        float zA;
        int layerB, orderB;
        float zB;
        bool aOnTop;
    } cases[] = {
        {"higher layer wins over order", 1, -5, 0, 0, 9, 0, true},
        {"higher order within a layer", 0, 2, 0, 0, 1, 0, true},
        {"nearer z at equal order", 0, 0, -1, 0, 0, 1, true},
        {"ties keep the tree order", 0, 0, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpriteRenderer* a = Square(kRed, c.layerA, c.orderA, c.zA);
        SpriteRenderer* b = Square(kGreen, c.layerB, c.orderB, c.zB);
        renderer.Draw();
        // The hidden square counts too: being covered by another sprite does not take it out of
        // the draw.
        EXPECT_EQ(renderer.drawnLastFrame(), 2);
        Picture pic(Shot(renderer, "order.png"));
        ASSERT_NE(pic.s, nullptr);
        SDL_Color centre = pic.At(80, 45);
        EXPECT_EQ(centre.r, c.aOnTop ? 255 : 0);
        EXPECT_EQ(centre.g, c.aOnTop ? 0 : 255);
        EXPECT_EQ(pic.At(2, 2).r + pic.At(2, 2).g, 0);  // the background around them
        // Both squares must really be gone before the next case, or the count of two and the
        // centre colour would include old ones.
        scene.Destroy(a->gameObject());
        scene.Destroy(b->gameObject());
        scene.FlushDestroyed();
    }
}

TEST_F(OffscreenFixture, PlacementFollowsTheCamera) {
    Camera* cam = MakeCamera(scene, {10, 0, -10}, 4.5f);
    cam->backgroundColor = {0, 0, 0, 1};
    Renderer& renderer = scene.Service<Renderer>();
    ASSERT_TRUE(renderer.UseOffscreen(160, 90));
    SpriteRenderer* s = Square(kBlue, 0, 0, 0);
    s->transform().SetPosition({10 + 4, 2, 0});                   // right of and above the view's centre
    Square(kRed, 0, 0, 0)->transform().SetPosition({-50, 0, 0});  // far outside the view: culled
    // A long strip whose centre is far outside the view still shows where it crosses it.
    SpriteRenderer* strip = Square(kGreen, 0, 0, 0);
    // The strip reaches from -100 to 19900 and so crosses the view, which spans 2 to 18, though
    // its centre is far away. Culling must therefore go by the bounds. At y = -4 it fills rows 80
    // to 90, where row 85 is read.
    strip->transform().SetPosition({9900, -4, 0});
    strip->size = {20000, 1};
    renderer.Draw();
    // The blue square and the strip; the red square is the one culled.
    EXPECT_EQ(renderer.drawnLastFrame(), 2);
    Picture pic(Shot(renderer, "place.png"));
    ASSERT_NE(pic.s, nullptr);
    // 10 pixels a unit: (4, 2) from the centre is (120, 25) in a top-down picture.
    EXPECT_EQ(pic.At(120, 25).b, 255);
    EXPECT_EQ(pic.At(80, 45).b, 0);
    EXPECT_EQ(pic.At(3, 85).g, 255);
    EXPECT_EQ(pic.At(157, 85).g, 255);
}

// Tiled strips laid end to end, as the floor's pieces are, meet without a seam wherever the camera puts
// their joint between two pixels.
TEST_F(OffscreenFixture, TiledStripsEndToEndLeaveNoSeam) {
    Camera* cam = MakeCamera(scene, {0, 0, -10}, 4.5f);
    cam->backgroundColor = {0, 0, 0, 1};
    Renderer& renderer = scene.Service<Renderer>();
    ASSERT_TRUE(renderer.UseOffscreen(160, 90));
    // Each strip is as wide as the distance between centres, so the joints lie at 1.665 units
    // either side of the middle. That is 16.65 pixels, between two pixels; the camera steps below
    // move the joints to other fractions.
    for (float x : {-3.33f, 0.0f, 3.33f}) {
        SpriteRenderer* s = Square(kGreen, 0, 0, 0);
        s->tiled = true;
        s->size = {3.33f, 2};
        s->transform().SetPosition({x, 0, 0});
    }
    for (float camX : {0.0f, 0.037f, 0.051f, 0.113f, 0.166f, 0.2f}) {
        SCOPED_TRACE(camX);
        cam->transform().SetPosition({camX, 0, -10});
        renderer.Draw();
        Picture pic(Shot(renderer, "tiled.png"));
        ASSERT_NE(pic.s, nullptr);
        int gaps = 0;
        // Full green is 255, so a pixel through which the black background shows falls below 200.
        // The strips reach from about column 30 to 130, and the scan stays inside that at every
        // camera position, with both joints in it.
        for (int x = 40; x < 120; ++x) gaps += pic.At(x, 45).g < 200;
        EXPECT_EQ(gaps, 0);
    }
}

// Prepared looks: a sprite first shown mid-run makes no texture and allocates nothing in that frame.
TEST_F(OffscreenFixture, APreparedSpriteShowsWithoutMakingAnything) {
    MakeCamera(scene, {0, 0, -10}, 4.5f);
    Renderer& renderer = scene.Service<Renderer>();
    ASSERT_TRUE(renderer.UseOffscreen(160, 90));
    AssetDatabase assets;
    Sprite* late = assets.Create<Sprite>("Late");
    late->shape = SpriteShape::Circle;
    late->size = {2, 2};
    // Needs the target set first and the sprite already in the database. The texture made here is
    // what lets the later frame show the sprite without making one.
    renderer.PrepareLooks(assets);
    renderer.Draw();  // the frames before it shows
    const int made = renderer.texturesCreated();
    // The game object and its component are made before the count is taken, so their allocations
    // do not fall into the measured frame.
    Square(kRed, 0, 0, 0)->sprite = late;
    // SDL's software renderer, which draws here, makes scratch surfaces with malloc for scaled, tinted
    // copies in every frame: what the renderer's own code allocates is counted.
    const uint64_t before = AllocCounter::NewCount();
    renderer.Draw();
    EXPECT_EQ(renderer.drawnLastFrame(), 1);
    EXPECT_EQ(renderer.texturesCreated(), made);
    // When the counter is not active its numbers prove nothing, so the check is left out.
    if (AllocCounter::Active()) {
        EXPECT_EQ(AllocCounter::NewCount() - before, 0u);
    }
}

namespace {

// The shipped atlases on an off-screen target, and sprites of their regions.
struct AtlasFixture : OffscreenFixture {
    void SetUp() override {
        OffscreenFixture::SetUp();
        // A skip in the base SetUp returns only from that function, so without this line the work
        // below would go on without SDL video.
        if (IsSkipped()) return;
        // One file stands for the whole atlas build: when it is there, the loading atlas is
        // expected too.
        if (!std::filesystem::is_regular_file(std::filesystem::path(RUNNER_BUILD_ATLAS_DIR) / "ui.json"))
            GTEST_SKIP() << "no atlases built";
        MakeCamera(scene, {0, 0, -10}, 4.5f);
        drawer = &scene.Service<Renderer>();
        // The folder is given before the target is set and before any looks are prepared.
        drawer->SetAtlasDir(RUNNER_BUILD_ATLAS_DIR);
        ASSERT_TRUE(drawer->UseOffscreen(160, 90));
    }
    Sprite* AtlasSprite(const char* name, const char* atlas, const char* region) {
        Sprite* s = assets.Create<Sprite>(name);
        s->atlas = atlas;
        s->region = region;
        s->size = {2, 2};
        return s;
    }
    Renderer* drawer = nullptr;
    AssetDatabase assets;
};

}  // namespace

// A released atlas gives its page back and stays out of the prepared looks; the rest keep theirs.
TEST_F(AtlasFixture, AReleasedAtlasLetsGoOfItsPageOnly) {
    Renderer& renderer = *drawer;
    AtlasSprite("Meadow", "loading", "meadow");
    Sprite* button = AtlasSprite("Button", "ui", "button");
    renderer.PrepareLooks(assets);
    // Each atlas takes one texture here: one for loading and one for ui.
    ASSERT_EQ(renderer.atlases().textureCount(), 2);
    const size_t bothBytes = renderer.atlases().textureBytes();

    renderer.ReleaseAtlas("loading");
    EXPECT_EQ(renderer.atlases().textureCount(), 1);
    EXPECT_LT(renderer.atlases().textureBytes(), bothBytes);
    const int made = renderer.texturesCreated();
    ASSERT_TRUE(renderer.UseOffscreen(1920, 1080));  // a new target and density
    renderer.PrepareLooks(assets);
    EXPECT_EQ(renderer.atlases().textureCount(), 1);
    // The larger target raises the density from 1 to 2, so the ui page is made again, which is the
    // one new texture. The released atlas is not brought back, although its sprite is still in the
    // database.
    EXPECT_EQ(renderer.texturesCreated(), made + 1);
    Square(kRed, 0, 0, 0)->sprite = button;
    renderer.Draw();
    EXPECT_EQ(renderer.drawnLastFrame(), 1);
    // The draw finds the button's page prepared and makes nothing more.
    EXPECT_EQ(renderer.texturesCreated(), made + 1);
}

// A let-go page comes back decoded off the game thread: at the next frame boundary, or at once when its
// sprites are about to show; until then it is not held, and its sprites' looks are the page's again after.
TEST_F(AtlasFixture, ALetGoAtlasIsReadiedAheadAndShowsItsPageAgain) {
    Renderer& renderer = *drawer;
    Sprite* meadow = AtlasSprite("Meadow", "loading", "meadow");
    Sprite* hill = AtlasSprite("Hill", "loading", "dusk");
    Sprite* button = AtlasSprite("Button", "ui", "button");
    renderer.PrepareLooks(assets);
    SDL_Rect src{};
    SDL_Texture* page = renderer.Texture(*meadow, &src);
    ASSERT_NE(page, nullptr);
    // Both sprites are cut from the same page and differ only in the source rectangle.
    ASSERT_EQ(renderer.Texture(*hill, &src), page);  // one page for both

    LogCapture log;
    // Two rounds over the same atlas: first it is readied and picked up by a later Draw, then
    // ShowAtlas brings it back within the call. Each round starts by releasing what the one before
    // had loaded.
    for (bool atOnce : {false, true}) {
        SCOPED_TRACE(atOnce ? "shown at once" : "at the frame boundary");
        renderer.ReleaseAtlas("loading");
        EXPECT_FALSE(renderer.atlasHeld("loading"));
        EXPECT_EQ(renderer.atlases().textureCount(), 1);
        const int made = renderer.texturesCreated();
        if (atOnce) {
            renderer.ShowAtlas("loading");  // waits for the decoding, with a line
        } else {
            renderer.ReadyAtlas("loading");
            // Draw is where a decoded page is taken in, so the loop has to keep drawing. It gives
            // up after 500 rounds of at least 2 ms, about a second, and the assertion after it
            // then fails.
            for (int i = 0; i < 500 && !renderer.atlasHeld("loading"); ++i) {
                renderer.Draw();
                SDL_Delay(2);
            }
        }
        ASSERT_TRUE(renderer.atlasHeld("loading"));
        EXPECT_EQ(renderer.texturesCreated(), made + 1);
        SDL_Texture* again = renderer.Texture(*meadow, &src);
        // The old page pointer is stale after the release and a new texture may get the same
        // address, so the two are not compared. What counts is that there is a page and that both
        // sprites share it.
        EXPECT_NE(again, nullptr);
        EXPECT_EQ(renderer.Texture(*hill, &src), again);
        EXPECT_GT(src.w, 0);
        EXPECT_EQ(renderer.atlases().textureCount(), 2);
    }
    // One line over both rounds: the page that was readied ahead came without it.
    EXPECT_EQ(log.Count("was not ready in time"), 1);  // the wait at once: a line, no fault
    EXPECT_EQ(log.ErrorCount(), 0);

    // Drawn while let go, and never readied: it loads on the spot and says so once.
    renderer.ReleaseAtlas("loading");
    Square(kRed, 0, 0, 0)->sprite = meadow;
    Square(kRed, 0, 0, 0)->sprite = hill;
    Square(kRed, 0, 0, 0)->sprite = button;
    renderer.Draw();
    EXPECT_EQ(renderer.drawnLastFrame(), 3);
    EXPECT_TRUE(renderer.atlasHeld("loading"));
    // Two of the three sprites need the atlas that was let go, yet loading it on the spot gives
    // one error and not one for each sprite.
    EXPECT_EQ(log.ErrorCount(), 1);
}

// Four squares are left out for different reasons: a disabled renderer, an inactive object, no
// sprite and a fully transparent colour.
TEST_F(OffscreenFixture, WhatIsNotDrawn) {
    MakeCamera(scene, {0, 0, -10}, 4.5f);
    Renderer& renderer = scene.Service<Renderer>();
    ASSERT_TRUE(renderer.UseOffscreen(160, 90));
    SpriteRenderer* off = Square(kRed, 0, 0, 0);
    off->SetRendererEnabled(false);
    Square(kRed, 0, 0, 0)->gameObject()->SetActive(false);
    Square(kRed, 0, 0, 0)->sprite = nullptr;
    Square({1, 0, 0, 0}, 0, 0, 0);  // invisible
    renderer.Draw();
    EXPECT_EQ(renderer.drawnLastFrame(), 0);

    off->SetRendererEnabled(true);
    renderer.SetEnabled(false);  // a headless run: nothing at all
    renderer.Draw();
    EXPECT_EQ(renderer.drawnLastFrame(), 0);
    renderer.SetEnabled(true);
    renderer.Draw();
    // Only the first square was switched back on; the other three still have their reasons.
    EXPECT_EQ(renderer.drawnLastFrame(), 1);
}

TEST_F(OffscreenFixture, FailuresAreReportedNotThrown) {
    LogCapture log;
    Renderer& renderer = scene.Service<Renderer>();
    renderer.Draw();  // no target: nothing happens
    EXPECT_FALSE(renderer.SaveScreenshot((dir / "none.png").string()));
    EXPECT_FALSE(renderer.UseOffscreen(0, 90));
    // The screenshot without a target and the target of zero width give one error each; the Draw
    // before them adds none.
    EXPECT_EQ(log.ErrorCount(), 2);

    ASSERT_TRUE(renderer.UseOffscreen(160, 90));
    renderer.Draw();  // no main camera: reported once
    renderer.Draw();
    // Two frames without a camera still give one line, so a lasting fault does not fill the log at
    // every frame.
    EXPECT_EQ(log.Count("MainCamera"), 1);

    MakeCamera(scene, {0, 0, -10}, 4.5f);
    Sprite missing;
    missing.SetName("Ghost");
    // A picture file that does not exist: the message carries the sprite's name, comes once over
    // two frames, and the sprite does not count as drawn.
    missing.file = "sprites/no-such-picture.png";
    Square(kRed, 0, 0, 0)->sprite = &missing;
    renderer.Draw();
    renderer.Draw();
    EXPECT_EQ(log.Count("Ghost"), 1);
    EXPECT_EQ(renderer.drawnLastFrame(), 0);

    // The parent folder is missing, and saving fails instead of creating it.
    EXPECT_FALSE(renderer.SaveScreenshot((dir / "no-such-dir" / "x.png").string()));
    EXPECT_TRUE(log.Has("No screenshot written"));
}

TEST_F(OffscreenFixture, PngSpriteFilesLoadFromTheAssetsDir) {
    // A tiny picture made here, so the test owns its data.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    // IMG_SavePNG returns 0 on success.
    ASSERT_EQ(IMG_SavePNG(s, (dir / "blue.png").string().c_str()), 0);
    SDL_FreeSurface(s);

    MakeCamera(scene, {0, 0, -10}, 4.5f)->backgroundColor = {0, 0, 0, 1};
    Renderer& renderer = scene.Service<Renderer>();
    renderer.SetAssetsDir(dir.string() + "/");
    ASSERT_TRUE(renderer.UseOffscreen(160, 90));
    Sprite file;
    file.file = "blue.png";
    file.size = {2, 2};
    // A white tint leaves the colours of the picture as they are, so the blue read back comes from
    // the file.
    SpriteRenderer* r = Square({1, 1, 1, 1}, 0, 0, 0);
    r->sprite = &file;
    renderer.Draw();
    Picture pic(Shot(renderer, "file.png"));
    ASSERT_NE(pic.s, nullptr);
    EXPECT_EQ(pic.At(80, 45).b, 255);
    EXPECT_EQ(pic.At(80, 45).r, 0);
}

TEST_F(OffscreenFixture, DebugTextIsDrawnWhereAsked) {
    MakeCamera(scene, {0, 0, -10}, 4.5f)->backgroundColor = {0, 0, 0, 1};
    Renderer& renderer = scene.Service<Renderer>();
    ASSERT_TRUE(renderer.UseOffscreen(160, 90));
    LogCapture log;
    renderer.Draw();
    // The text goes onto the frame that Draw has just made, so the order of these two calls and
    // the picture after them matters.
    renderer.DrawText(90, 50, "8 coins\n\x01");  // a second line with an unprintable byte
    EXPECT_EQ(log.ErrorCount(), 0);
    Picture pic(Shot(renderer, "text.png"));
    ASSERT_NE(pic.s, nullptr);
    int lit = 0, litElsewhere = 0;
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 160; ++x) {
            // The background is black, so a bright red channel marks a pixel of the text. Lit
            // pixels are counted apart for the area right of and below (90, 50) and for the rest,
            // which must stay dark.
            bool on = pic.At(x, y).r > 128;
            (x >= 90 && y >= 50 ? lit : litElsewhere) += on ? 1 : 0;
        }
    // A loose lower bound that shows there is text without fixing the shape of its letters.
    EXPECT_GT(lit, 20);
    EXPECT_EQ(litElsewhere, 0);
}

TEST_F(OffscreenFixture, ParticlesDrawAsTintedSpritesInTheirSortOrder) {
    Camera* cam = MakeCamera(scene, {0, 0, -10}, 4.5f);
    cam->backgroundColor = {0, 0, 0, 1};
    Renderer& renderer = scene.Service<Renderer>();
    ASSERT_TRUE(renderer.UseOffscreen(160, 90));
    Sprite white;
    white.fill = {1, 1, 1, 1};
    white.pixelsPerUnit = 8;
    GameObject* o = scene.CreateObject("Sparks");
    auto* sparks = o->AddComponent<ParticleSystem>();
    sparks->burstCount = 5;
    sparks->speed = 0;  // they stay where they are born
    sparks->lifetime = 10;
    sparks->size = 2;
    // The same colour at start and end keeps the tint independent of a particle's age.
    sparks->startColor = sparks->endColor = kGreen;
    sparks->sprite = &white;
    sparks->sortingLayer = 1;
    // Its order of 5 does not lift it above the particles, because the layer is compared first.
    Square(kRed, 0, 5, 0);  // under them: a lower layer
    sparks->Play();
    renderer.Draw();
    // Each particle counts as a drawn sprite: the red square and the five of the burst.
    EXPECT_EQ(renderer.drawnLastFrame(), 1 + 5);
    Picture pic(Shot(renderer, "sparks.png"));
    ASSERT_NE(pic.s, nullptr);
    EXPECT_EQ(pic.At(80, 45).g, 255);  // the white sprite tinted green, over the red square
    EXPECT_EQ(pic.At(80, 45).r, 0);

    // Without a sprite a particle is a plain square of its colour; a stopped burst that has faded is gone.
    sparks->sprite = nullptr;
    // Colour and sprite are changed after Play, and the particles already alive must follow. No
    // time passes between the draws, so the same burst is still there.
    sparks->startColor = sparks->endColor = kBlue;
    renderer.Draw();
    Picture plain(Shot(renderer, "plain.png"));
    ASSERT_NE(plain.s, nullptr);
    EXPECT_EQ(plain.At(80, 45).b, 255);
    o->SetActive(false);
    renderer.Draw();
    // An inactive object takes its particles out of the frame at once, and just the red square is
    // left.
    EXPECT_EQ(renderer.drawnLastFrame(), 1);
}
