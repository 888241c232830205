#include "engine/core/GameObject.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectIds.h"
#include "engine/core/Scene.h"

namespace eng {

GameObject::GameObject(std::string name)
    : id_(ObjectIds::Acquire(this)), name_(std::move(name)), transform_(this) {}

// Refs to the object read null from here on, while its components and children are torn down.
GameObject::~GameObject() {
    ObjectIds::Release(id_);
    if (transform_.changeListed() && scene_) scene_->changedTransforms().Forget(transform_);
}

void GameObject::SetLayer(int layer) {
    layer = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
    if (layer == layer_) return;
    layer_ = layer;
    transform_.MarkChanged();  // colliders are filtered by layer
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    bool nowActive = activeInHierarchy();
    if (scene_ && wasActive != nowActive) PropagateActive(nowActive);
}

void GameObject::PropagateActive(bool nowActive) {
    // Hooks may change the tree; walk by index and re-check state at each step.
    if (nowActive) {
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (!activeInHierarchy()) return;
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
            }
            if (c->enabled_ && !c->enabledState_ && activeInHierarchy()) {
                c->enabledState_ = true;
                scene_->ComponentEnabled(c);
                c->OnEnable();
            }
        }
        for (size_t i = 0; i < children_.size(); ++i) {
            GameObject* ch = children_[i].get();
            if (ch->activeSelf_ && activeInHierarchy()) ch->PropagateActive(true);
        }
    } else {
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->enabledState_) {
                c->enabledState_ = false;
                scene_->ComponentDisabled(c);
                c->OnDisable();
            }
            scene_->sequences().StopAll(c);
        }
        for (size_t i = 0; i < children_.size(); ++i) {
            GameObject* ch = children_[i].get();
            if (ch->activeSelf_) ch->PropagateActive(false);
        }
    }
}

void GameObject::SetSceneRecursive(Scene* scene) {
    if (transform_.changeListed() && scene_ && scene_ != scene)
        scene_->changedTransforms().Forget(transform_);
    // The old scene keeps lists of its live components (hooks, starts to run): it must not keep ours.
    if (scene_ && scene_ != scene)
        for (auto& c : components_) scene_->ComponentLeft(c.get());
    Scene* old = scene_;
    scene_ = scene;
    if (scene_ && scene_ != old)
        for (auto& c : components_) scene_->ComponentArrived(c.get());
    for (auto& ch : children_) ch->SetSceneRecursive(scene);
}

GameObject* GameObject::AddChild(std::unique_ptr<GameObject> child) {
    GameObject* raw = child.get();
    ENG_ASSERT(raw && !raw->parent_, "a child added that still has a parent");
    raw->parent_ = this;
    children_.push_back(std::move(child));
    if (scene_ != raw->scene_) raw->SetSceneRecursive(scene_);
    raw->transform_.MarkChanged();  // its world pose now follows this object
    if (scene_ && raw->activeInHierarchy()) raw->PropagateActive(true);
    return raw;
}

std::unique_ptr<GameObject> GameObject::DetachFromParent() {
    if (!parent_) return nullptr;
    auto& siblings = parent_->children_;
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() != this) continue;
        std::unique_ptr<GameObject> self = std::move(siblings[i]);
        siblings.erase(siblings.begin() + static_cast<long>(i));
        parent_ = nullptr;
        return self;
    }
    ENG_ASSERT(false, "an object missing from its parent's children");
    return nullptr;
}

void GameObject::SetParent(GameObject* newParent, bool keepWorldPosition) {
    if (!newParent && scene_) newParent = &scene_->root();
    if (newParent == parent_ || newParent == this) return;
    // Under its own descendant the object would own itself and drop out of the tree.
    bool underItself = false;
    for (const GameObject* up = newParent->parent_; up && !underItself; up = up->parent_)
        underItself = up == this;
    ENG_ASSERT(!underItself, "an object parented under its own descendant");
    if (underItself) {
        Log::Error("ERROR: " + Path() + " cannot be parented under its own descendant " + newParent->Path());
        return;
    }
    Vec3 world = transform_.position();
    bool wasActive = scene_ && activeInHierarchy();
    std::unique_ptr<GameObject> self = DetachFromParent();
    if (!self) return;  // only owned objects can move
    parent_ = newParent;
    newParent->children_.push_back(std::move(self));
    // The kept world poses below were worked out under the old parent (a kept world position may
    // leave the local one as it was, bit for bit, and so touch nothing).
    if (!transform_.worldStale_) transform_.StaleSubtree();
    Scene* target = newParent->scene_;
    if (target != scene_) {
        if (wasActive && scene_) PropagateActive(false);
        SetSceneRecursive(target);
        wasActive = false;
    }
    if (keepWorldPosition) {
        transform_.SetPosition(world);
        // What listens to the transform hears of the new parent though no setter may have changed anything.
        if (TransformListener* l = transform_.listener()) l->OnTransformChanged();
    } else {
        transform_.MarkChanged();  // same local pose under a new parent: a new world pose
    }
    bool nowActive = scene_ && activeInHierarchy();
    if (wasActive != nowActive && scene_) PropagateActive(nowActive);
}

int GameObject::SiblingIndex() const {
    if (!parent_) return 0;
    for (size_t i = 0; i < parent_->children_.size(); ++i)
        if (parent_->children_[i].get() == this) return static_cast<int>(i);
    ENG_ASSERT(false, "an object missing from its parent's children");
    return 0;
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        for (auto& ch : cur->children_)
            if (ch->name_ == part) {
                next = ch.get();
                break;
            }
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

GameObject* GameObject::FindInChildren(std::string_view name) {
    if (name_ == name) return this;
    for (auto& ch : children_)
        if (auto* f = ch->FindInChildren(name)) return f;
    return nullptr;
}

std::string GameObject::Path() const {
    if (!parent_ || !parent_->parent_) return "/" + name_;
    return parent_->Path() + "/" + name_;
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    raw->transform_ = &transform_;
    components_.push_back(std::move(component));
    if (scene_ && activeInHierarchy()) {
        raw->awoken_ = true;
        raw->Awake();
        if (raw->enabled_ && activeInHierarchy() && !raw->enabledState_) {
            raw->enabledState_ = true;
            scene_->ComponentEnabled(raw);
            raw->OnEnable();
        }
    }
    return raw;
}

Component* GameObject::GetComponentOfType(const TypeInfo* type) const {
    for (auto& c : components_)
        if (c->type() && c->type()->IsA(type)) return c.get();
    return nullptr;
}

}  // namespace eng
