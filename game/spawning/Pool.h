/*
 * Builds rings of inactive copies at construction and hands them out by name or by weighted draw.
 * Use takes two calls: a SpawnFromPool form picks a piece or returns null, then ActivateObject
 * prepares and places it. The prototype's name ties the parts together: it identifies the ring,
 * the shares and the ring a returned piece goes to. Handing out a piece creates nothing and only
 * moves the ring's head.
 */
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/data/ProjectLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/scenery/CameraHelper.h"
#include "game/spawning/ProbabilityShareManager.h"

namespace game {

// The copies of one pool kind: for each template a fixed ring of copies, made once at start-up and
// handed out in strict rotation. A template is the Template asset whose prototype's root has a T.
template <class T>
class Pool {
public:
    // PreWarm comes last because it reads the templates, fills the share manager and makes the
    // copies in the container's scene, so all three must be set by then.
    Pool(eng::GameObject* parentNode, const std::vector<eng::Template*>& templates) {
        SetTemplateVariants(templates);
        SetProbabilityShareManager();
        poolContainer = parentNode;
        PreWarm();
    }
    // A copied pool would hold the same pieces with ring heads of its own, and both pools could
    // hand out one piece at once.
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    void SetTemplateVariants(const std::vector<eng::Template*>& templates) {
        templateVariants = templates;
        // An empty list is logged but still stored; PreWarm then makes no rings, and spawn calls
        // log an error and return null.
        if (templates.empty()) eng::Log::Error("ERROR: The template list used for pool generation is empty.");
    }
    void SetProbabilityShareManager() { probabilityShareManager = ProbabilityShareManager<std::string>(); }

    void PreWarm() {
        for (eng::Template* t : templateVariants) {
            if (!t) continue;
            T* proto = t->prototype() ? t->prototype()->template GetComponent<T>() : nullptr;
            if (!proto) {
                eng::Log::Error("ERROR: Template " + t->name() + " has no pooled piece on its root object.");
                continue;
            }
            AddTemplateToPool(t);
            // The share map gets the same name as the ring, so that Take can look up a name drawn
            // by shares.
            probabilityShareManager.AddToShareMap(proto->GetNumShares(), proto->GetName());
        }
    }

    void AddTemplateToPool(eng::Template* t) {
        T* proto = t && t->prototype() ? t->prototype()->template GetComponent<T>() : nullptr;
        eng::Scene* scene = poolContainer ? poolContainer->scene() : nullptr;
        if (!proto || !scene) {
            eng::Log::Error("ERROR: A pool needs a template with a pooled piece and a live container.");
            return;
        }
        const std::string& name = proto->GetName();
        // FindRing stops at the first match, so a second ring of the same name could never be
        // reached.
        if (FindRing(name)) {
            eng::Log::Error("ERROR: " + name + " appears twice in one pool; the second is ignored.");
            return;
        }
        eng::GameObject* container = scene->CreateObject(name + " Container");
        float viewWidth = ViewWidth(*scene);
        int copies = proto->GetPoolSize();
        // A ring needs at least one copy, since Take refuses an empty one.
        if (copies < 1) {
            eng::Log::Error("ERROR: " + name + " asks for " + std::to_string(copies) +
                            " copies; making one.");
            copies = 1;
        }
        Ring ring;
        ring.name = name;
        ring.copies.reserve(static_cast<size_t>(copies) + 4);
        for (int i = 0; i < copies; ++i) {
            eng::GameObject* copy = t->Instantiate(*scene, container, true);
            T* piece = copy ? copy->template GetComponent<T>() : nullptr;
            // An instance without a T on its root is left out, so a ring can end up with fewer
            // copies than asked for, or none.
            if (!piece) continue;
            piece->SetInitialGapRange(viewWidth);
            copy->SetActive(false);
            ring.copies.push_back(piece);
        }
        // Adding a ring can move the others in memory, so pointers got from FindRing or
        // RandomlySelectTemplateName must not be kept across this call.
        queueDictionary.push_back(std::move(ring));
        container->SetParent(poolContainer);
    }

    // Weighted forms: the next copy of a template drawn by shares; neither placed nor activated.
    T* SpawnFromPool(float, float, float) { return SpawnWeighted(); }
    // The coordinates only pick the overload; a position takes effect when it is passed to
    // ActivateObject.
    T* SpawnFromPool(eng::Vec2) { return SpawnWeighted(); }
    // Named forms.
    T* SpawnFromPool(eng::Vec2, std::string_view name) { return SpawnNamed(name); }
    T* SpawnFromPool(float, float, float, std::string_view name) { return SpawnNamed(name); }

    // temp must not be null, so the result of the spawn call has to be tested first. The root's
    // own active switch is not set directly here. OnRepool comes last, once the parts are back on
    // and the position has been configured.
    T* ActivateObject(float xPos, float minY, float maxY, std::string_view, T* temp) {
        ResetChildObjectActive(temp->gameObject(), true);
        temp->ConfigureSpawnPosition(xPos, minY, maxY);
        temp->OnRepool();
        return temp;
    }
    // Unlike the form with a height range, this one does not call OnRepool.
    T* ActivateObject(eng::Vec2 position, std::string_view, T* temp) {
        ResetChildObjectActive(temp->gameObject(), true);
        temp->ConfigureSpawnPosition(position);
        return temp;
    }

    // Children and grandchildren come back active with their renderers on (a format whose parts were
    // switched off during its last use returns whole). Deeper descendants are left alone.
    static void ResetChildObjectActive(eng::GameObject* obj, bool state) {
        for (size_t i = 0; i < obj->childCount(); ++i) {
            eng::GameObject* child = obj->child(i);
            SetWithRenderer(child, state);
            for (size_t k = 0; k < child->childCount(); ++k) SetWithRenderer(child->child(k), state);
        }
    }

    // Empty when there are no shares (the selector has logged why).
    const std::string& WeightedSelectTemplateName() { return probabilityShareManager.GetFromShareMap(); }
    // Null when the pool has no templates.
    const std::string* RandomlySelectTemplateName() {
        if (queueDictionary.empty()) return nullptr;
        // The draw is over the rings alone; shares play no part in it.
        int i = eng::Random::Range(0, static_cast<int>(queueDictionary.size()));
        return &queueDictionary[static_cast<size_t>(i)].name;
    }

    void ReturnToPool(T* objectToReturn) {
        if (!objectToReturn) return;
        objectToReturn->gameObject()->SetActive(false);
        if (Ring* ring = FindRing(objectToReturn->GetName())) {
            // The tail of the rotation is the slot just before the head.
            ring->copies.insert(ring->copies.begin() + static_cast<std::ptrdiff_t>(ring->head),
                                objectToReturn);
            // With A, B, C and the head at B, inserting X gives A, X, B, C; moving the head by one
            // keeps B next and puts X last in turn.
            ++ring->head;
            // This wrap is for a ring that was empty: its head goes from 0 to 1 while its size is
            // 1, and so returns to 0.
            if (ring->head >= ring->copies.size()) ring->head = 0;
        }
    }

    // Inspection.
    eng::GameObject* GetPoolContainer() const { return poolContainer; }
    const std::vector<eng::Template*>& GetTemplateVariants() const { return templateVariants; }
    size_t GetRingCount() const { return queueDictionary.size(); }
    // Copies of one template (empty when unknown), in ring order from the current head.
    size_t GetRingSize(std::string_view name) const {
        const Ring* r = FindRing(name);
        return r ? r->copies.size() : 0;
    }
    template <class F>
    void ForEachCopy(F&& fn) const {
        for (const Ring& r : queueDictionary)
            for (T* c : r.copies) fn(c);
    }

private:
    struct Ring {
        std::string name;
        std::vector<T*> copies;
        size_t head = 0;
        // Copies stay in the ring when handed out: with 3 copies the fourth call returns the first
        // one again, in use or not. The ring must not be empty, or the modulo would divide by
        // zero; Take checks that beforehand.
        T* Next() {
            T* c = copies[head];
            head = (head + 1) % copies.size();
            return c;
        }
    };

    static void SetWithRenderer(eng::GameObject* o, bool state) {
        o->SetActive(state);
        if (auto* r = o->template GetComponent<eng::SpriteRenderer>()) r->SetEnabled(state);
    }

    static float ViewWidth(eng::Scene& scene) {
        eng::Camera* cam = eng::Camera::Main(scene);
        if (!cam) {
            eng::Log::Error("ERROR: No main camera: free space after pooled pieces is 0.");
            return 0.0f;
        }
        float half = CameraHelper::GetCameraHalfWidth(cam);
        // A half width of 9 gives 18. Zero or less gives 0, so the pieces' gap range is not handed
        // a negative width.
        return half > 0 ? 2.0f * half : 0.0f;
    }

    Ring* FindRing(std::string_view name) {
        for (Ring& r : queueDictionary)
            if (r.name == name) return &r;
        return nullptr;
    }
    const Ring* FindRing(std::string_view name) const {
        for (const Ring& r : queueDictionary)
            if (r.name == name) return &r;
        return nullptr;
    }

    T* SpawnWeighted() {
        if (queueDictionary.empty()) {
            eng::Log::Error("ERROR: The pool contains no valid templates and cannot spawn.");
            return nullptr;
        }
        const std::string& name = WeightedSelectTemplateName();
        if (name.empty()) return nullptr;
        return Take(name);
    }
    T* SpawnNamed(std::string_view name) {
        // Checked apart from Take so that an unknown name and a ring without copies log different
        // errors.
        if (!FindRing(name)) {
            eng::Log::Error("ERROR: " + std::string(name) + " does not exist in the pool.");
            return nullptr;
        }
        return Take(name);
    }
    T* Take(std::string_view name) {
        Ring* ring = FindRing(name);
        if (!ring || ring->copies.empty()) {
            eng::Log::Error("ERROR: " + std::string(name) + " has no copies in the pool.");
            return nullptr;
        }
        return ring->Next();
    }

    eng::GameObject* poolContainer = nullptr;
    std::vector<eng::Template*> templateVariants;
    std::vector<Ring> queueDictionary;  // in template order; one ring per template name
    ProbabilityShareManager<std::string> probabilityShareManager;
};

}  // namespace game
