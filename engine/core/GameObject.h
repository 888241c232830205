#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"

namespace eng {

class Scene;

// A named node of the scene tree. Owns its children and its components.
class GameObject {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // Slot and generation: what a Ref<GameObject> (or Ref<Transform>) to this object holds.
    ObjectId id() const { return id_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    GameObject* child(size_t i) const { return children_[i].get(); }
    // Takes ownership; the child is appended last. Hooks run if the tree is live and active.
    GameObject* AddChild(std::unique_ptr<GameObject> child);
    // Moves this object under `newParent` (nullptr: the scene root), keeping its world position if asked.
    void SetParent(GameObject* newParent, bool keepWorldPosition = false);
    int SiblingIndex() const;
    // Path lookup relative to this object: "A/B/C".
    GameObject* Find(std::string_view relativePath) const;
    // Depth-first search of the subtree (this object included) by name.
    GameObject* FindInChildren(std::string_view name);
    std::string Path() const;

    Scene* scene() const { return scene_; }
    bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }
    void SetDontDestroyOnLoad(bool keep) { dontDestroyOnLoad_ = keep; }
    bool destroyRequested() const { return destroyRequested_; }

    // Components.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        if (!c->type()) c->SetType(TypeOf<T>::info);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    Component* AttachComponent(std::unique_ptr<Component> component);
    template <class T>
    T* GetComponent() const {
        // A component made as exactly T answers without a cast (a cast that misses walks every base).
        const TypeInfo* exact = nullptr;
        if constexpr (std::is_base_of_v<Component, T>) exact = TypeOf<T>::info;
        for (auto& c : components_) {
            if constexpr (std::is_base_of_v<Component, T>)
                if (exact && c->type() == exact) return static_cast<T*>(c.get());
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy()) return;
        GetComponents(out);
        for (auto& ch : children_) ch->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() {
        for (GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    Component* GetComponentOfType(const TypeInfo* type) const;
    size_t componentCount() const { return components_.size(); }
    Component* component(size_t i) const { return components_[i].get(); }

private:
    friend class Scene;
    void SetSceneRecursive(Scene* scene);
    void PropagateActive(bool nowActive);
    std::unique_ptr<GameObject> DetachFromParent();

    ObjectId id_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool dontDestroyOnLoad_ = false;
    bool destroyRequested_ = false;
    Transform transform_;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace eng
