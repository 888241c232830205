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
    if (Scene* s = owner_ ? owner_->scene() : nullptr) s->changedTransforms().Note(*this);
}

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 scaled{local.x * localScale_.x, local.y * localScale_.y, local.z * localScale_.z};
    Vec3 p = Rotate(scaled, localRotation_) + localPosition_;
    Transform* par = parent();
    return par ? par->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Transform* par = parent();
    Vec3 p = par ? par->InverseTransformPoint(world) : world;
    p = Rotate(p - localPosition_, -localRotation_);
    auto safe = [](float v) { return v == 0 ? 1.0f : v; };
    return {p.x / safe(localScale_.x), p.y / safe(localScale_.y), p.z / safe(localScale_.z)};
}

Vec3 Transform::position() const {
    Transform* par = parent();
    return par ? par->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
    Transform* par = parent();
    SetLocalPosition(par ? par->InverseTransformPoint(world) : world);
}

float Transform::rotation() const {
    Transform* par = parent();
    return par ? par->rotation() + localRotation_ : localRotation_;
}

void Transform::SetRotation(float worldDegrees) {
    Transform* par = parent();
    SetLocalRotation(par ? worldDegrees - par->rotation() : worldDegrees);
}

Vec3 Transform::lossyScale() const {
    Transform* par = parent();
    if (!par) return localScale_;
    Vec3 ps = par->lossyScale();
    return {ps.x * localScale_.x, ps.y * localScale_.y, ps.z * localScale_.z};
}

}  // namespace eng
