/*
 * Works out world poses for a tree of transforms and keeps them until something moves. A change
 * marks the subtree stale, and the next read calls Refresh, which brings the parent up to date
 * first, so a chain settles from the top down. The point transforms stop early at an ancestor
 * whose worldIdentity_ is set, so that flag must be current before ApplyUp or ApplyDown runs.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace eng {

namespace {
Vec3 Rotate(Vec3 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * math::kDeg2Rad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

void Transform::NoteChange() {
    // Without an owner or a scene the change goes unlisted; listed_ stays false, so the next Touch
    // tries again.
    if (Scene* s = owner_ ? owner_->scene() : nullptr) s->changedTransforms().Note(*this);
}

void Transform::StaleSubtree() {
    worldStale_ = true;
    if (!owner_) return;
    // Skipping stale children misses nothing: Refresh updates the parent first, so no up-to-date
    // transform sits below a stale one.
    for (size_t i = 0; i < owner_->childCount(); ++i)
        if (GameObject* ch = owner_->child(i); ch && !ch->transform().worldStale_)
            ch->transform().StaleSubtree();
}

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

// Scale 1, no turn and a position of +0: applying it, or its inverse, leaves a point as it was (the
// forward way only turns a -0 into +0, as the addition of the position would).
bool Transform::LocalIdentity() const {
    // The position first: a moved object fails there.
    return std::bit_cast<uint32_t>(localPosition_.x) == 0 && std::bit_cast<uint32_t>(localPosition_.y) == 0 &&
           std::bit_cast<uint32_t>(localPosition_.z) == 0 && localRotation_ == 0 && localScale_.x == 1 &&
           localScale_.y == 1 && localScale_.z == 1;
}

void Transform::Refresh() const {
    const Transform* par = parent();
    if (!par) {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        worldIdentity_ = LocalIdentity();
    } else {
        if (par->worldStale_) par->Refresh();
        worldPosition_ = par->worldIdentity_ ? localPosition_ + Vec3{} : par->ApplyUp(localPosition_);
        // Angles add up without wrapping: 350 under a parent at 20 gives 370.
        worldRotation_ = par->worldRotation_ + localRotation_;
        const Vec3 ps = par->worldScale_;
        worldScale_ = {ps.x * localScale_.x, ps.y * localScale_.y, ps.z * localScale_.z};
        worldIdentity_ = par->worldIdentity_ && LocalIdentity();
    }
    worldStale_ = false;
}

// Runs after Touch has marked this transform stale along with everything below it. Only this one's
// flag is cleared here; the children stay stale, because their world poses did move.
void Transform::KeepRotationAndScale() {
    // The pose was kept, so the parent's is too (a change marks only the subtree below it).
    const Transform* par = parent();
    if (par && !par->worldIdentity_) return;  // worked out when next asked for
    worldPosition_ = par ? localPosition_ + Vec3{} : localPosition_;
    worldIdentity_ = LocalIdentity();
    worldStale_ = false;
}

Vec3 Transform::ApplyUp(Vec3 local) const {
    for (const Transform* t = this; t; t = t->parent()) {
        if (t->worldIdentity_) return local + Vec3{};
        // Scale, then turn, then shift. With scale 2, a turn of 90 and position (5, 0), the point
        // (1, 0) becomes (2, 0), (0, 2) and finally (5, 2).
        Vec3 scaled{local.x * t->localScale_.x, local.y * t->localScale_.y, local.z * t->localScale_.z};
        local = Rotate(scaled, t->localRotation_) + t->localPosition_;
    }
    return local;
}

Vec3 Transform::ApplyDown(Vec3 world) const {
    if (worldIdentity_) return world;
    const Transform* par = parent();
    // The outermost transform is undone first, so the recursion reaches the top before this level
    // subtracts, turns back and divides: (5, 2) returns to (1, 0) in the example of ApplyUp.
    Vec3 p = par ? par->ApplyDown(world) : world;
    p = Rotate(p - localPosition_, -localRotation_);
    // An axis of scale 0 is divided by 1, which keeps the result free of a division by zero.
    auto safe = [](float v) { return v == 0 ? 1.0f : v; };
    return {p.x / safe(localScale_.x), p.y / safe(localScale_.y), p.z / safe(localScale_.z)};
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    if (worldStale_) Refresh();
    return ApplyUp(local);
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    if (worldStale_) Refresh();
    return ApplyDown(world);
}

void Transform::SetPosition(Vec3 world) {
    if (const Transform* par = parent()) {
        // Only the parent's pose matters here; this transform may itself be stale.
        if (par->worldStale_) par->Refresh();
        if (!par->worldIdentity_) world = par->ApplyDown(world);
    }
    SetLocalPosition(world);
}

void Transform::SetRotation(float worldDegrees) {
    Transform* par = parent();
    SetLocalRotation(par ? worldDegrees - par->rotation() : worldDegrees);
}

}  // namespace eng
