#pragma once

namespace eng {

class GameObject;
class Component;

// A server below the scene tree (physics, tweens, drawing, input). The frame loop calls its stages
// in a fixed order; the scene tells it when objects and components go away.
class SceneService {
public:
    virtual ~SceneService() = default;
    virtual void PollInput() {}
    // One fixed step: push moved bodies, step the world, dispatch contacts.
    virtual void PhysicsStep(float /*dt*/) {}
    virtual void UpdateTweens() {}
    virtual void Draw() {}
    // Once per frame, after everything else: servers that keep time of their own (audio fades).
    virtual void EndFrame() {}
    // The application went to the background (true) or came back (false).
    virtual void ApplicationPause(bool /*paused*/) {}
    virtual void OnComponentDestroyed(Component*) {}
    virtual void OnObjectDestroyed(GameObject*) {}
};

}  // namespace eng
