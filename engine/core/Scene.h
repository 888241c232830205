#pragma once
#include <memory>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/ChangedTransforms.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneService.h"
#include "engine/sequence/SequenceScheduler.h"

namespace eng {

struct OpInfo;

// The live scene tree: its root objects, the lists of components with per-frame hooks,
// pending first-frame calls, timed sequences, delayed calls and the end-of-frame destroy queue.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The invisible root; scene root objects are its children.
    GameObject& root() { return *root_; }
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    GameObject* Add(std::unique_ptr<GameObject> object, GameObject* parent = nullptr);
    // Destruction takes effect at the end of the frame.
    void Destroy(GameObject* object);
    void FlushDestroyed();
    // Scene load: destroys every root object not marked to survive, at once.
    void UnloadAllExceptSurvivors();

    // "/A/B" or "A/B" from the root.
    GameObject* Find(std::string_view path) const;
    GameObject* FindByName(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        return root_->GetComponentInChildren<T>(includeInactive);
    }
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        root_->GetComponentsInChildren<T>(out, includeInactive);
    }

    // Services (servers below the tree), created on first use, called in creation order.
    template <class T>
    T& Service() {
        if (SceneService* s = Lookup(typeid(T))) return static_cast<T&>(*s);
        services_.push_back({&typeid(T), std::make_unique<T>(*this)});
        return static_cast<T&>(*services_.back().service);
    }
    template <class T>
    T* FindService() const {
        return static_cast<T*>(Lookup(typeid(T)));
    }
    template <class T>
    void AddService(std::unique_ptr<T> service) {
        services_.push_back({&typeid(T), std::move(service)});
    }

    // Frame stages, called by the frame loop in this order.
    void PollInput();
    void RunStarts();
    void RunFixedUpdate();
    void RunPhysicsStep(float dt);
    void RunUpdate();
    void RunSequencesAndInvokes();
    void RunTweens();
    void RunLateUpdate();
    void RunDraw();
    void RunEndOfFrame();
    void ApplicationQuit();
    void ApplicationPause(bool paused);

    SequenceScheduler& sequences() { return sequences_; }
    ChangedTransforms& changedTransforms() { return changedTransforms_; }
    void ScheduleInvoke(Component* c, std::string_view operation, float delay);
    void CancelInvokes(Component* c);
    size_t updateCount() const;

    // Component bookkeeping (GameObject and Component call these).
    void ComponentEnabled(Component* c);
    void ComponentDisabled(Component* c);
    void ComponentDestroyed(Component* c);
    // A live component whose object moves to another scene: this scene lets go of it (its hooks and a
    // pending start); the new scene takes it up in ComponentArrived.
    void ComponentLeft(Component* c);
    void ComponentArrived(Component* c);
    void ObjectDestroyed(GameObject* o);

private:
    struct ServiceEntry {
        const std::type_info* type;
        std::unique_ptr<SceneService> service;
    };
    // Services are looked up many times a frame. A type's record is one object in the program, so its
    // address answers at once; comparing the names (what type_info's equality does on every miss) is
    // only the fallback, for a record a shared library may hold a copy of.
    SceneService* Lookup(const std::type_info& type) const {
        for (const auto& s : services_)
            if (s.type == &type) return s.service.get();
        for (const auto& s : services_)
            if (*s.type == type) return s.service.get();
        return nullptr;
    }
    struct HookList {
        std::vector<Component*> items;
        bool dirty = false;
        int walking = 0;
    };
    // Holds the target's id: a call whose component is gone is skipped, never made.
    struct PendingInvoke {
        ObjectId target;  // empty once cancelled
        const OpInfo* op;
        const char* typeName;
        double due;
    };
    void AddToHooks(Component* c);
    void RemoveFromHooks(Component* c);
    template <class F>
    void Walk(int list, uint8_t hookBit, F&& call);
    void Compact(int list);
    void DestroyNow(GameObject* object);

    std::unique_ptr<GameObject> root_;
    std::vector<ServiceEntry> services_;
    HookList hooks_[3];  // Update, LateUpdate, FixedUpdate
    std::vector<Component*> pendingStart_;
    std::vector<Component*> startBatch_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<PendingInvoke> invokes_;
    SequenceScheduler sequences_;
    ChangedTransforms changedTransforms_;
};

}  // namespace eng
