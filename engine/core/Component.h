#pragma once
#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectId.h"
#include "engine/sequence/Sequence.h"

namespace eng {

class GameObject;
class Scene;
class Transform;
class Collider2D;

// What a contact hook is told: the other collider and its object's layer.
struct Contact2D {
    Collider2D* collider = nullptr;       // ours
    Collider2D* otherCollider = nullptr;  // theirs
    GameObject* otherObject = nullptr;
    int otherLayer = 0;
    Vec2 point;
    Vec2 normal;
};

// Behaviour attached to a GameObject. The hooks are called by the scene; a component overrides
// the ones it needs. Per-frame hooks that are not overridden cost nothing after their first call.
class Component : public Object {
public:
    Component();
    ~Component() override;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Slot and generation: what a Ref<T> to this component holds.
    ObjectId id() const { return id_; }
    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const { return *transform_; }
    Scene* scene() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return enabledState_; }

    // Hooks, in the order the scene may call them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() { skipHooks_ |= kUpdate; }
    virtual void LateUpdate() { skipHooks_ |= kLateUpdate; }
    virtual void FixedUpdate() { skipHooks_ |= kFixedUpdate; }
    virtual void OnTriggerEnter2D(const Contact2D&) {}
    virtual void OnTriggerStay2D(const Contact2D&) { skipHooks_ |= kTriggerStay; }
    virtual void OnTriggerExit2D(const Contact2D&) {}
    virtual void OnCollisionEnter2D(const Contact2D&) {}
    virtual void OnCollisionStay2D(const Contact2D&) { skipHooks_ |= kCollisionStay; }
    virtual void OnCollisionExit2D(const Contact2D&) {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnDestroy() {}

    // Timed sequences owned by this component; stopped when its object is deactivated or destroyed.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(SequenceHandle& handle);
    void StopAllSequences();

    // Calls the named operation (no arguments; the most derived override) after `delay` seconds of game time.
    void Invoke(std::string_view operation, float delay);
    void CancelInvoke();

    // Scene bookkeeping.
    // The contact hooks called every step for every touching pair are skipped the same way.
    enum Hook : uint8_t {
        kUpdate = 1,
        kLateUpdate = 2,
        kFixedUpdate = 4,
        kTriggerStay = 8,
        kCollisionStay = 16
    };
    uint8_t skipHooks() const { return skipHooks_; }

    // Set by the scene service that keeps this component in a registry of its own (0: none), so the
    // service can pick its own out of an object's components without a cast on every pass.
    uint8_t serviceTag() const { return serviceTag_; }
    void SetServiceTag(uint8_t tag) { serviceTag_ = tag; }

private:
    friend class GameObject;
    friend class Scene;
    ObjectId id_;
    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;  // its object's, read on every move: no call through the object
    bool enabled_ = true;
    bool enabledState_ = false;  // enabled and its object active in a live scene
    bool awoken_ = false;
    bool started_ = false;
    bool pendingStart_ = false;
    uint8_t skipHooks_ = 0;
    uint8_t serviceTag_ = 0;
    int hookIndex_[3] = {-1, -1, -1};
};

}  // namespace eng
