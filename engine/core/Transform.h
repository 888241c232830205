#pragma once
#include <bit>
#include <cstdint>

#include "engine/core/Math.h"

namespace eng {

class GameObject;

// Told of every change of a transform: the one component that keeps something derived from it (an
// interface element's layout) and would otherwise have to poll it.
class TransformListener {
public:
    virtual void OnTransformChanged() = 0;

protected:
    ~TransformListener() = default;
};

// Position, z rotation (degrees) and scale relative to the parent. The world pose is worked out when
// first asked for and kept until this transform or one of its ancestors changes: every change marks
// the subtree below it, so a read of a pose that did not move costs no walk up the parents.
class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    // The kept world pose belongs to this place in the tree.
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        if (SameBits(p, localPosition_)) return;
        localPosition_ = p;
        const bool kept = !worldStale_;
        Touch();
        if (kept) KeepRotationAndScale();
    }
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) {
        if (SameBits(degrees, localRotation_)) return;
        localRotation_ = degrees;
        Touch();
    }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        if (SameBits(s, localScale_)) return;
        localScale_ = s;
        Touch();
    }

    Vec3 position() const {
        if (worldStale_) Refresh();
        return worldPosition_;
    }
    void SetPosition(Vec3 world);
    float rotation() const {  // world z rotation, degrees
        if (worldStale_) Refresh();
        return worldRotation_;
    }
    void SetRotation(float worldDegrees);
    Vec3 lossyScale() const {
        if (worldStale_) Refresh();
        return worldScale_;
    }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Transform* parent() const;
    GameObject* gameObject() const { return owner_; }
    // Bumped on every change of this transform; physics uses it to notice moves made by code. Setting a
    // value it already holds, bit for bit, changes nothing and bumps nothing: a follower or a layer that
    // stood still costs the physics sync and the interface's layout no work.
    uint32_t version() const { return version_; }
    // A change of the world pose that no setter made (a new parent), or of what physics filters by.
    void MarkChanged() { Touch(); }

    // Bodies and colliders registered on this object, so the physics sync visits only objects with one.
    int physicsRefs() const { return physicsRefs_; }
    void AddPhysicsRef(int delta) { physicsRefs_ += delta; }
    // Listed in the scene's ChangedTransforms.
    bool changeListed() const { return listed_; }
    // At most one; null to stop. The listener outlives its registration or clears it.
    void SetListener(TransformListener* listener) { listener_ = listener; }
    TransformListener* listener() const { return listener_; }

private:
    friend class ChangedTransforms;
    friend class GameObject;
    static bool SameBits(float a, float b) {
        return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
    }
    static bool SameBits(Vec3 a, Vec3 b) {
        return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
    }
    void Touch() {
        ++version_;
        if (!worldStale_) StaleSubtree();
        if (!listed_) NoteChange();
        if (listener_) listener_->OnTransformChanged();
    }
    void NoteChange();
    // Marks the kept world pose of this transform and everything below it as out of date. A stale
    // transform's subtree is stale already, so the walk stops there.
    void StaleSubtree();
    // Works the world pose out again, from the parent's (brought up to date first).
    void Refresh() const;
    // After a move of a kept pose: its rotation and scale still hold, and under no parent or an identity
    // one the new world position is the local one, so the pose is kept whole.
    void KeepRotationAndScale();
    // The point transforms on an up-to-date pose; through a run of identity ancestors (the scene root,
    // empty rigs) they give, bit for bit, what applying each of them would.
    Vec3 ApplyUp(Vec3 local) const;
    Vec3 ApplyDown(Vec3 world) const;
    bool LocalIdentity() const;

    GameObject* owner_;
    Vec3 localPosition_;
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    uint32_t version_ = 0;
    int physicsRefs_ = 0;
    bool listed_ = false;
    TransformListener* listener_ = nullptr;
    // The kept world pose. worldIdentity_: this transform and all its ancestors are the identity.
    mutable bool worldStale_ = true;
    mutable bool worldIdentity_ = false;
    mutable float worldRotation_ = 0;
    mutable Vec3 worldPosition_;
    mutable Vec3 worldScale_{1, 1, 1};
};

}  // namespace eng
