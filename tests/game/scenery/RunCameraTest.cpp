/*
 * Drives a follow camera frame by frame and checks what a player would see: the follow tightening,
 * the shake, the slow-motion zoom and the edges other code reads from the camera. The camera hangs
 * under a rig object, so the follow writes the camera's own position while the shake moves the
 * parent, and the view is the sum of both. The fixture builds that hierarchy, points the
 * controller at a target and a sky object, and records two named events. Time, the screen size and
 * the helper's cache are shared between tests, so set-up puts them in a known state before a
 * camera exists.
 */
#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "game/scenery/CameraHelper.h"
#include "game/scenery/Game_Camera_Controller.h"
#include "game/scenery/cameraZoomController.h"
#include "tests/game/player/PlayerTestKit.h"

using testkit::RunFor;

namespace {

// A camera under a shake parent, a sky container and one target.
struct CameraRig : ::testing::Test {
    testkit::EventProbe events;  // its assets outlive the scene, whose teardown still unregisters listeners
    eng::Scene scene;
    eng::FrameLoop loop{scene};
    eng::GameObject* rigObject = nullptr;
    eng::GameObject* cameraObject = nullptr;
    eng::GameObject* target = nullptr;
    eng::GameObject* sky = nullptr;
    eng::Camera* camera = nullptr;
    game::Game_Camera_Controller* controller = nullptr;

    void SetUp() override {
        eng::Time::Reset();
        eng::Screen::SetSize(1920, 1080);
        // The cache is reached through static calls and outlives a fixture. A width left by an
        // earlier test could otherwise answer for this test's camera, so it is emptied here and
        // again in TearDown.
        game::CameraHelper::ClearCache();
        events.Listen(scene, {"StartObstacleSpawnEvent", "OnPlayerAttackEvent"});
        target = scene.CreateObject("Target");
        sky = scene.CreateObject("Sky");
        auto rig = std::make_unique<eng::GameObject>("CameraRig");
        auto* cam = rig->AddChild(std::make_unique<eng::GameObject>("Main Camera"));
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<eng::Camera>();
        camera->orthographicSize = 6.85f;
        controller = cam->AddComponent<game::Game_Camera_Controller>();
        controller->GameEventManager = events.manager;
        controller->Targets = {target};
        controller->skycont = sky;
        // Adding the rig to the scene moves only the owning pointer, not the objects, so the raw
        // pointers to the camera object, camera and controller taken above stay valid.
        cameraObject = cam;
        rigObject = scene.Add(std::move(rig));
    }
    void TearDown() override {
        game::CameraHelper::ClearCache();
        eng::Time::Reset();
    }
};

}  // namespace

// The tightening starts by itself with the scene. The runs add up to 1.5, 2.95 and 3.1 s, so the
// last two sit just before and just after the 3 s mark, where the event must come. Another 3 s
// must not raise it again.
TEST_F(CameraRig, TightensOverThreeSecondsThenAnnouncesSpawningOnce) {
    controller->Targets.clear();  // with no targets it still tightens, but never moves
    target->transform().SetPosition({10, 3, 0});
    RunFor(loop, 1.5f);
    EXPECT_GT(controller->SmoothingTime, 0.2f);
    EXPECT_LT(controller->SmoothingTime, 0.3f);
    RunFor(loop, 1.45f);
    EXPECT_EQ(events.Count("StartObstacleSpawnEvent"), 0);
    RunFor(loop, 0.15f);
    EXPECT_EQ(events.Count("StartObstacleSpawnEvent"), 1);
    EXPECT_FLOAT_EQ(controller->SmoothingTime, 0.01f);
    RunFor(loop, 3.0f);
    EXPECT_EQ(events.Count("StartObstacleSpawnEvent"), 1);
    // The target stands at x = 10, so an exact origin here proves that the empty list, and not a
    // slow follow, kept the camera still.
    EXPECT_EQ(cameraObject->transform().position(), (eng::Vec3{0, 0, 0}));

    // A later loosening starts a new tightening, and announces again when it ends.
    controller->SetSmoothingTime(2);
    // Going from 2 to 0.01 in 3 s, the value is about 1.97 after 0.05 s and about 1.90 after 0.15
    // s, so both lower bounds hold only if the lerp starts again from 2.
    RunFor(loop, 0.05f);
    EXPECT_GT(controller->SmoothingTime, 1.9f);
    RunFor(loop, 0.1f);  // the reset 0.1 s later is overwritten by the running lerp
    EXPECT_GT(controller->SmoothingTime, 1.8f);
    EXPECT_FALSE(controller->reachedTargetState());
    // Brings the second tightening to 2.95 s, still short of its end. The next 0.2 s carries it to
    // 3.15 s and the count to 2.
    RunFor(loop, 2.8f);
    EXPECT_EQ(events.Count("StartObstacleSpawnEvent"), 1);
    RunFor(loop, 0.2f);
    EXPECT_EQ(events.Count("StartObstacleSpawnEvent"), 2);
}

// The target gains 0.1 per frame for 300 frames, which is 5 s and so well past the tightening. It
// ends at 299 * 0.1 = 29.9, and the offset puts the camera near 31.9. The tolerance of 0.2 allows
// a lag of two frames of target movement.
TEST_F(CameraRig, FollowsAlongAtHeightZeroAndCarriesTheSky) {
    controller->Offset = {2, 0, 0};
    for (int i = 0; i < 300; ++i) {
        target->transform().SetPosition({i * 0.1f, 3, 0});
        loop.Tick(1.0f / 60);
    }
    eng::Vec3 cam = cameraObject->transform().position();
    EXPECT_NEAR(cam.x, 29.9f + 2, 0.2f);
    // The target is at height 3 throughout, so an exact zero shows that its height is ignored
    // while the camera is attached.
    EXPECT_EQ(cam.y, 0.0f);
    EXPECT_NEAR(cam.z, 0, 1e-3);
    EXPECT_EQ(sky->transform().position(), (eng::Vec3{cam.x, 0, cam.z}));

    // Detached (as during the explosion zoom) it follows the height within the limits.
    controller->detachCam = true;
    // Limits of 10 and -10 leave the target's height of 3 untouched. Lowering the upper one to 1
    // must then clamp the camera within a single frame, without any smoothing.
    controller->maxYLimit = 10;
    controller->minYLimit = -10;
    RunFor(loop, 1.0f);
    EXPECT_NEAR(cameraObject->transform().position().y, 3, 0.05);
    controller->maxYLimit = 1;
    loop.Tick(1.0f / 60);
    EXPECT_FLOAT_EQ(cameraObject->transform().position().y, 1);
}

// Freezing stops the follow but not the shake. The first 3.5 s let the tightening finish, so that
// it cannot interfere with the frozen state.
TEST_F(CameraRig, FrozenCameraStillShakesThroughItsParent) {
    RunFor(loop, 3.5f);
    controller->SetTargetState(false);
    eng::Vec3 frozen = cameraObject->transform().position();
    target->transform().SetPosition({50, 0, 0});
    RunFor(loop, 0.5f);
    EXPECT_EQ(cameraObject->transform().position(), frozen);

    controller->ShakeCamera(0.5f, 1.0f);
    bool moved = false;
    for (int i = 0; i < 20; ++i) {
        loop.Tick(1.0f / 60);
        // Collected over all 20 frames, because a shake may pass through its rest position in a
        // single one.
        moved |= cameraObject->transform().position().xy() != frozen.xy();
        // A local position can be compared with the world position taken earlier because the rig
        // was resting at the origin then.
        EXPECT_EQ(cameraObject->transform().localPosition(), frozen);  // the follow itself is untouched
    }
    EXPECT_TRUE(moved);
    // With the 20 frames before it this makes about 1.33 s, longer than either number given to the
    // shake.
    RunFor(loop, 1.0f);
    EXPECT_NEAR(rigObject->transform().position().x, 0, 1e-3);  // the shake settles back
}

TEST_F(CameraRig, TheViewIsTheFollowPlusTheShake) {
    controller->Offset = {4, 0, 0};
    target->transform().SetPosition({10, 0, 0});
    RunFor(loop, 4.0f);  // tight and settled on the target
    // Taken before the shake starts, so that subtracting it later leaves the shake's own
    // displacement.
    const eng::Vec3 rest = rigObject->transform().position();
    const eng::Vec3 follow{14, 0, 0};
    ASSERT_NEAR(cameraObject->transform().position().x, follow.x, 1e-3);

    // Over 30 frames the camera must stand at 14 plus the rig's displacement in x, and at the
    // displacement alone in y. A follow that corrected for the shake, or a shake written to the
    // camera itself, would break the sum.
    controller->ShakeCamera(0.6f, 0.5f);
    float largest = 0;
    for (int i = 0; i < 30; ++i) {
        loop.Tick(1.0f / 60);
        const eng::Vec3 shake = rigObject->transform().position() - rest;
        const eng::Vec3 view = cameraObject->transform().position();
        // Keeps the loop from passing emptily: with no shake at all, the sums above would hold
        // too.
        largest = std::max(largest, std::abs(shake.x) + std::abs(shake.y));
        EXPECT_NEAR(view.x, follow.x + shake.x, 1e-3) << "frame " << i;
        EXPECT_NEAR(view.y, follow.y + shake.y, 1e-3) << "frame " << i;
    }
    EXPECT_GT(largest, 0.1f);  // it did shake
}

// Compares the number of active tweens with the count before the call, so tweens that were already
// running do not matter. A duration of 0 must add none, and 0.3 exactly one.
TEST_F(CameraRig, ZeroLengthDefaultShakeDoesNothing) {
    ASSERT_EQ(controller->shakeDuration, 0.0f);
    int before = eng::Tween::ActiveCount(scene);
    controller->ShakeCamera();
    EXPECT_EQ(eng::Tween::ActiveCount(scene), before);
    controller->SetShakeDuration(0.3f);
    controller->ShakeCamera();
    EXPECT_EQ(eng::Tween::ActiveCount(scene), before + 1);
}

TEST_F(CameraRig, ExplosionZoomSlowsZoomsAndAnnouncesTheAttack) {
    RunFor(loop, 3.2f);
    controller->BeginExplosionZoom();
    EXPECT_TRUE(controller->detachCam);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.5f);
    // The attack is announced between 0.45 and 0.55 s of loop time, and normal speed is back by
    // then. The zoom back out takes longer and is checked 1.2 s later, together with the released
    // camera and its height limit.
    RunFor(loop, 0.45f);
    EXPECT_LT(camera->orthographicSize, 4.0f);
    EXPECT_EQ(events.Count("OnPlayerAttackEvent"), 0);
    RunFor(loop, 0.1f);
    EXPECT_EQ(events.Count("OnPlayerAttackEvent"), 1);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
    RunFor(loop, 1.2f);
    EXPECT_NEAR(camera->orthographicSize, 6.85f, 1e-3);
    EXPECT_FALSE(controller->detachCam);
    EXPECT_FLOAT_EQ(controller->maxYLimit, 0);
}

TEST_F(CameraRig, HelperCachesHalfWidthPerCamera) {
    cameraObject->transform().SetLocalPosition({4, 1, -10});
    float half = 6.85f * 1920.0f / 1080.0f;
    // This first call fills the cache while the size is 6.85, giving 6.85 * 1920 / 1080, or about
    // 12.18. After the zoom the right edge is still 4 + 12.18 = 16.18, where the live size of 3.5
    // would give about 10.22.
    EXPECT_NEAR(game::CameraHelper::GetCameraHalfWidth(camera), half, 1e-3);
    camera->orthographicSize = 3.5f;  // a zoom does not move the edges the course uses
    EXPECT_NEAR(game::CameraHelper::GetCameraRightX(camera), 4 + half, 1e-3);
    EXPECT_NEAR(game::CameraHelper::GetCameraLeftX(camera), 4 - half, 1e-3);
    // Heights read the live size.
    EXPECT_NEAR(game::CameraHelper::GetCameraTopY(camera), 1 + 3.5f, 1e-4);
    EXPECT_NEAR(game::CameraHelper::GetCameraBottomY(camera), 1 - 3.5f, 1e-4);
    EXPECT_EQ(game::CameraHelper::GetCameraTransform(camera), cameraObject);
}

TEST_F(CameraRig, HelperRejectsPerspectiveCamerasEveryTime) {
    camera->orthographic = false;
    cameraObject->transform().SetLocalPosition({4, 0, 0});
    eng::LogCapture log;
    // The camera is at x = 4, so 3 means that the half width came back as -1 for the unsupported
    // projection. Asking twice and counting two errors shows that this -1 is not kept.
    EXPECT_FLOAT_EQ(game::CameraHelper::GetCameraRightX(camera), 3);
    EXPECT_FLOAT_EQ(game::CameraHelper::GetCameraRightX(camera), 3);
    EXPECT_EQ(log.Count("ERROR: Non-orthographic cameras are not currently supported."), 2);
    EXPECT_EQ(log.ErrorCount(), 2);
    // Nothing was cached: once orthographic, the real width comes back.
    camera->orthographic = true;
    EXPECT_GT(game::CameraHelper::GetCameraHalfWidth(camera), 0);
}

TEST_F(CameraRig, ZoomControllerOnlyPushesTheCameraBackInDepth) {
    cameraObject->transform().SetLocalPosition({1, 2, 0});
    auto* zoom = scene.CreateObject("Zoom")->AddComponent<game::cameraZoomController>();
    zoom->adaptPosition = 1;
    // The follow would otherwise write the camera's position in the same frame and hide what the
    // zoom controller did.
    controller->SetEnabled(false);
    loop.Tick(1.0f / 60);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 6.85f);
    eng::Vec3 p = cameraObject->transform().position();
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    EXPECT_NEAR(p.z, -10, 1e-5);
}
