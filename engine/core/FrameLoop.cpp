/*
 * Drives the scene through one frame: physics in steps of constant length, the rest once per
 * frame.
 */
#include "engine/core/FrameLoop.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace eng {

int FrameLoop::Tick(double realDelta) {
    Time::BeginFrame(realDelta);
    scene_.PollInput();
    scene_.RunStarts();
    int steps = 0;
    while (Time::BeginFixedStep()) {
        scene_.RunFixedUpdate();
        scene_.RunPhysicsStep(Time::kFixedDeltaTime);
        Time::EndFixedStep();
        ++steps;
    }
    // Fixed hooks and contacts may have added components, whose Start should run before their
    // first Update.
    scene_.RunStarts();
    scene_.RunUpdate();
    scene_.RunSequencesAndInvokes();
    scene_.RunTweens();
    scene_.RunLateUpdate();
    scene_.RunDraw();
    scene_.RunEndOfFrame();
    return steps;
}

}  // namespace eng
