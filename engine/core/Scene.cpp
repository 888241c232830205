/*
 * Runs a scene tree through the stages of a frame. An enabled component waits in pendingStart_
 * until RunStarts calls its Start, then joins the hook lists that Walk visits for Update,
 * LateUpdate and FixedUpdate. These lists can change while they are being walked, so removal
 * blanks a slot and the gaps are closed later. Destroy only queues an object; FlushDestroyed takes
 * it down at the end of the frame, clearing the scene's own records of its components and telling
 * the services.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/ObjectIds.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"

namespace eng {

namespace {
// These numbers index hooks_, kListBits and each component's hookIndex_, so the orders must agree.
constexpr int kUpdateList = 0, kLateList = 1, kFixedList = 2;
constexpr uint8_t kListBits[3] = {Component::kUpdate, Component::kLateUpdate, Component::kFixedUpdate};
}  // namespace

Scene::Scene() : root_(std::make_unique<GameObject>("")) {
    // The root is never added under a parent, so its scene is set here directly.
    root_->scene_ = this;
    for (auto& h : hooks_) h.items.reserve(1024);
    pendingStart_.reserve(1024);
    startBatch_.reserve(1024);
    destroyQueue_.reserve(64);
    invokes_.reserve(256);
}

Scene::~Scene() {
    changedTransforms_.SetTracking(false);
    // Tear down the tree before the services it may still reference.
    for (size_t i = root_->childCount(); i-- > 0;) DestroyNow(root_->child(i));
    sequences_.Clear();
    root_.reset();
    services_.clear();
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
    return Add(std::make_unique<GameObject>(std::move(name)), parent);
}

GameObject* Scene::Add(std::unique_ptr<GameObject> object, GameObject* parent) {
    return (parent ? parent : root_.get())->AddChild(std::move(object));
}

void Scene::Destroy(GameObject* object) {
    // The flag lets an object into the queue only once, however often its destruction is asked
    // for. The root cannot be destroyed this way.
    if (!object || object->destroyRequested_ || object == root_.get()) return;
    object->destroyRequested_ = true;
    destroyQueue_.push_back(object);
}

void Scene::FlushDestroyed() {
    // Destroying may queue more destruction (a hook destroys another object): loop until empty.
    while (!destroyQueue_.empty()) {
        GameObject* o = destroyQueue_.back();
        // Popped before the call, because DestroyNow may both add to this queue and erase from it.
        destroyQueue_.pop_back();
        DestroyNow(o);
    }
}

// Deactivates the subtree, then visits it parent before child, calling OnDestroy and clearing the
// scene's records. Nothing is freed until the visit ends, so an OnDestroy still finds the rest of
// the subtree in memory.
void Scene::DestroyNow(GameObject* object) {
    // Skip objects whose ancestor is already gone (they were deleted with it).
    if (object->activeInHierarchy()) object->PropagateActive(false);
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components_) {
            // A component that never awoke gets no OnDestroy, but its records are still cleared.
            if (c->awoken_) c->OnDestroy();
            ComponentDestroyed(c.get());
        }
        ObjectDestroyed(o);
        for (auto& ch : o->children_) stack.push_back(ch.get());
    }
    // Anything queued inside the subtree is deleted below; drop it from the queue.
    auto inside = [object](GameObject* q) {
        for (GameObject* p = q; p; p = p->parent_)
            if (p == object) return true;
        return false;
    };
    destroyQueue_.erase(std::remove_if(destroyQueue_.begin(), destroyQueue_.end(), inside),
                        destroyQueue_.end());
    // Comes last: the subtree is freed when owned goes out of scope, and the purge above still had
    // to follow parent_ links through it.
    std::unique_ptr<GameObject> owned = object->DetachFromParent();
}

void Scene::UnloadAllExceptSurvivors() {
    // Backwards, since DestroyNow detaches the child and would shift the ones after it.
    for (size_t i = root_->childCount(); i-- > 0;) {
        GameObject* o = root_->child(i);
        if (!o->dontDestroyOnLoad()) DestroyNow(o);
    }
}

GameObject* Scene::Find(std::string_view path) const {
    return root_->Find(path);
}
GameObject* Scene::FindByName(std::string_view name) const {
    for (size_t i = 0; i < root_->childCount(); ++i)
        if (auto* f = root_->child(i)->FindInChildren(name)) return f;
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    std::vector<GameObject*> stack{root_.get()};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o != root_.get() && o->CompareTag(tag) && o->activeInHierarchy()) return o;
        // Pushed last to first so that they pop in sibling order, which makes the result the first
        // match in depth-first order.
        for (size_t i = o->childCount(); i-- > 0;) stack.push_back(o->child(i));
    }
    return nullptr;
}

void Scene::ComponentEnabled(Component* c) {
    // Update hooks must not run before Start, so an unstarted component goes to the queue, and
    // pendingStart_ keeps it from being queued twice.
    if (!c->started_) {
        if (!c->pendingStart_) {
            c->pendingStart_ = true;
            pendingStart_.push_back(c);
        }
        return;
    }
    AddToHooks(c);
}

void Scene::ComponentDisabled(Component* c) {
    // A pending start stays queued; RunStarts passes over it if the component is still disabled by
    // then.
    RemoveFromHooks(c);
}

void Scene::ComponentDestroyed(Component* c) {
    RemoveFromHooks(c);
    sequences_.StopAll(c);
    CancelInvokes(c);
    // Entries are nulled, not erased, because RunStarts may be walking startBatch_ by index at
    // this moment.
    auto drop = [c](Component*& p) {
        if (p == c) p = nullptr;
    };
    std::for_each(pendingStart_.begin(), pendingStart_.end(), drop);
    std::for_each(startBatch_.begin(), startBatch_.end(), drop);
    c->pendingStart_ = false;
    for (auto& s : services_) s.service->OnComponentDestroyed(c);
}

void Scene::ComponentLeft(Component* c) {
    RemoveFromHooks(c);
    auto drop = [c](Component*& p) {
        if (p == c) p = nullptr;
    };
    std::for_each(pendingStart_.begin(), pendingStart_.end(), drop);
    std::for_each(startBatch_.begin(), startBatch_.end(), drop);
    c->pendingStart_ = false;
}

void Scene::ComponentArrived(Component* c) {
    // Goes by the same path as enabling: a started component joins the hooks at once, an unstarted
    // one queues for Start here.
    if (c->enabledState_) ComponentEnabled(c);
}

void Scene::ObjectDestroyed(GameObject* o) {
    for (auto& s : services_) s.service->OnObjectDestroyed(o);
}

void Scene::AddToHooks(Component* c) {
    for (int l = 0; l < 3; ++l) {
        // Skips hooks already found not to be overridden and lists the component is already in, so
        // a repeated call is harmless.
        if ((c->skipHooks_ & kListBits[l]) || c->hookIndex_[l] >= 0) continue;
        c->hookIndex_[l] = static_cast<int>(hooks_[l].items.size());
        hooks_[l].items.push_back(c);
    }
}

void Scene::RemoveFromHooks(Component* c) {
    for (int l = 0; l < 3; ++l) {
        int i = c->hookIndex_[l];
        if (i < 0) continue;
        // Blanked in place so that a running Walk and the other components' hookIndex_ values stay
        // valid until Compact.
        hooks_[l].items[static_cast<size_t>(i)] = nullptr;
        hooks_[l].dirty = true;
        c->hookIndex_[l] = -1;
    }
}

void Scene::Compact(int list) {
    HookList& h = hooks_[list];
    // walking is a count, so with nested walks only the outermost one lets the list be compacted.
    if (!h.dirty || h.walking) return;
    size_t w = 0;
    for (size_t r = 0; r < h.items.size(); ++r) {
        Component* c = h.items[r];
        if (!c) continue;
        // Survivors keep their order and learn their new slot: in [A, null, B], B moves from 2 to
        // 1.
        c->hookIndex_[list] = static_cast<int>(w);
        h.items[w++] = c;
    }
    h.items.resize(w);
    h.dirty = false;
}

template <class F>
void Scene::Walk(int list, uint8_t hookBit, F&& call) {
    HookList& h = hooks_[list];
    ++h.walking;
    // Entries added during the walk wait for the next one; removed entries are skipped.
    const size_t count = h.items.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = h.items[i];
        if (!c) continue;
        call(c);
        // The slot is checked again because the call may have disabled c, which blanks it and may
        // already have given c another slot.
        if ((c->skipHooks_ & hookBit) && h.items[i] == c) {
            // The hook is not overridden: never visit this component again for it.
            h.items[i] = nullptr;
            c->hookIndex_[list] = -1;
            h.dirty = true;
        }
    }
    --h.walking;
    Compact(list);
}

void Scene::PollInput() {
    // By index, as a service may create another through Service and move the vector's storage; the
    // newcomer is then reached in the same pass.
    for (size_t i = 0; i < services_.size(); ++i) services_[i].service->PollInput();
}

void Scene::RunStarts() {
    while (!pendingStart_.empty()) {
        // Swapping leaves pendingStart_ free for components that a Start enables; the outer loop
        // takes those up before this stage ends.
        startBatch_.swap(pendingStart_);
        pendingStart_.clear();
        for (size_t i = 0; i < startBatch_.size(); ++i) {
            Component* c = startBatch_[i];
            if (!c) continue;
            c->pendingStart_ = false;
            // Disabled before its first frame: it starts when enabled again.
            if (!c->enabledState_ || c->started_) continue;
            // Set before the call, so that a component re-enabled inside its own Start goes to the
            // hooks and not back into the queue.
            c->started_ = true;
            c->Start();
            // The slot is null if Start led to the component being destroyed or moved to another
            // scene.
            if (c->enabledState_ && startBatch_[i] == c) AddToHooks(c);
        }
        startBatch_.clear();
    }
}

void Scene::RunFixedUpdate() {
    Walk(kFixedList, Component::kFixedUpdate, [](Component* c) { c->FixedUpdate(); });
}

void Scene::RunPhysicsStep(float dt) {
    for (size_t i = 0; i < services_.size(); ++i) services_[i].service->PhysicsStep(dt);
}

void Scene::RunUpdate() {
    Walk(kUpdateList, Component::kUpdate, [](Component* c) { c->Update(); });
}

void Scene::RunLateUpdate() {
    Walk(kLateList, Component::kLateUpdate, [](Component* c) { c->LateUpdate(); });
}

void Scene::RunSequencesAndInvokes() {
    sequences_.ResumeFrame();
    if (invokes_.empty()) return;
    const double now = Time::time();
    // Fire in order of scheduling; calls may schedule or cancel others.
    for (size_t i = 0; i < invokes_.size();) {
        // A copy, since the erase and any scheduling done by the call move the entries.
        PendingInvoke inv = invokes_[i];
        if (inv.target && Time::Reached(now, inv.due)) {
            // Erased before the call, so the entry cannot fire twice. The next entry slides into
            // i, which is why i does not advance.
            invokes_.erase(invokes_.begin() + static_cast<long>(i));
            if (Component* c = ObjectIds::ComponentOf(inv.target))
                inv.op->call(c, nullptr);
            else if (ObjectIds::FirstReportOfDead(inv.target))
                Log::Error(std::string("ERROR: delayed call ") + inv.typeName + "." + inv.op->name +
                           " skipped: its component was destroyed");
            continue;
        }
        // Cancelled entries are dropped here, where the index can allow for it.
        if (!inv.target) {
            invokes_.erase(invokes_.begin() + static_cast<long>(i));
            continue;
        }
        ++i;
    }
}

void Scene::RunTweens() {
    for (size_t i = 0; i < services_.size(); ++i) services_[i].service->UpdateTweens();
}

void Scene::RunDraw() {
    for (size_t i = 0; i < services_.size(); ++i) services_[i].service->Draw();
}

void Scene::RunEndOfFrame() {
    sequences_.ResumeEndOfFrame();
    // Runs after the sequences, so what they destroy goes in this same frame, and before EndFrame,
    // so the services finish with those objects gone.
    FlushDestroyed();
    for (size_t i = 0; i < services_.size(); ++i) services_[i].service->EndFrame();
}

void Scene::ApplicationQuit() {
    std::vector<Component*> all;
    // Collected first, inactive ones included, so the loop does not depend on the tree keeping its
    // shape during the calls.
    root_->GetComponentsInChildren(all, true);
    for (Component* c : all) c->OnApplicationQuit();
}

void Scene::ApplicationPause(bool paused) {
    std::vector<Component*> all;
    root_->GetComponentsInChildren(all, true);
    for (Component* c : all) c->OnApplicationPause(paused);
    for (size_t i = 0; i < services_.size(); ++i) services_[i].service->ApplicationPause(paused);
}

void Scene::ScheduleInvoke(Component* c, std::string_view operation, float delay) {
    // Looked up now, so an unknown name is reported when scheduled and not when due.
    const OpInfo* op = c->type() ? c->type()->FindOp(operation, 0) : nullptr;
    if (!op) {
        Log::Error(std::string("ERROR: ") + c->TypeName() + " has no operation " + std::string(operation) +
                   " to invoke");
        return;
    }
    invokes_.push_back({c->id(), op, c->TypeName(), Time::time() + delay});
}

void Scene::CancelInvokes(Component* c) {
    const ObjectId id = c->id();
    // Only blanked, because an operation fired by RunSequencesAndInvokes may cancel others while
    // that loop holds an index.
    for (auto& inv : invokes_)
        if (inv.target == id) inv.target = {};
}

size_t Scene::updateCount() const {
    size_t n = 0;
    // Blanked slots are not counted, as the list may still be waiting for Compact.
    for (Component* c : hooks_[kUpdateList].items) n += c != nullptr;
    return n;
}

}  // namespace eng
