#pragma once
// The scene's Box2D world: bodies and fixtures of the physics components, the layer collision matrix,
// the fixed step with its transform sync, and contact dispatch after the step.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneService.h"
#include "engine/physics/Physics.h"

class b2World;
struct b2AABB;

namespace eng {

class GameObject;
class Scene;

class PhysicsWorld : public SceneService {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    b2World& world() { return *world_; }
    Scene& scene() { return scene_; }

    void SetGravity(Vec2 g);
    Vec2 gravity() const;
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool GetLayerCollision(int layerA, int layerB) const;

    // Box2D grows its proxy tree, its move and pair buffers and its pools of bodies, fixtures and
    // contacts as a world fills, with malloc, and keeps what it grew. This fills the world once, far
    // from everything, with `bodies` bodies overlapping in clusters that make at least `pairs` contacts,
    // then takes them away: a scene that never holds more grows nothing in a frame.
    void Reserve(int bodies, int pairs);

    // Pushes moves made by code (transforms, parents, shape changes, layers) to Box2D.
    void SyncTransforms();

    [[nodiscard]] RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask);
    [[nodiscard]] int OverlapCircle(Vec2 center, float radius, LayerMask mask, Collider2D** results,
                                    int maxResults);

    // SceneService.
    void PhysicsStep(float dt) override;
    void OnComponentDestroyed(Component* component) override;

    // Component side.
    void AddBody(RigidBody2D& rb);
    void RemoveBody(RigidBody2D& rb);
    void AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c);
    void RebuildShape(Collider2D& c);
    void ApplyMaterial(Collider2D& c);
    void ApplyBodyMaterial(RigidBody2D& rb);
    void ApplyMass(RigidBody2D& rb);
    void ApplyBodyType(RigidBody2D& rb);

    size_t touchingPairs() const { return pairs_.size(); }

    // Time spent inside Box2D's step alone, summed on the monotonic clock while measuring is on (off by
    // default: it costs two clock reads a step), so a profile can weigh a frame against its physics.
    void MeasureStep(bool on) { measureStep_ = on; }
    double stepSeconds() const { return stepSeconds_; }

    // Box2D callbacks record into these; nothing else runs inside the step.
    enum class EventKind : uint8_t { Begin, End, Done };
    struct Event {
        EventKind kind;
        bool sensor;
        Collider2D* a;
        Collider2D* b;
        Vec2 point;
        Vec2 normal;  // from a towards b
    };
    void Record(const Event& e) { events_.push_back(e); }
    bool ShouldCollide(const Collider2D* a, const Collider2D* b) const;

    // How many of an object's components the stay dispatch keeps track of, one bit each.
    static constexpr size_t kStayMaskBits = 32;

private:
    // What this world marks its registered components with (Component::serviceTag).
    static constexpr uint8_t kBodyTag = 1;
    static constexpr uint8_t kColliderTag = 2;

    struct Pair {
        Collider2D* a;
        Collider2D* b;
        bool sensor;
        uint64_t since;  // step that began it
    };
    class Callbacks;

    void CreateFixture(Collider2D& c);
    void DestroyFixture(Collider2D& c);
    RigidBody2D* BodyFor(const Collider2D& c) const;
    void AdoptColliders(GameObject& root, RigidBody2D& rb);
    void RehomeOrphans(GameObject& root);
    Collider2D::ShapeKey KeyFor(const Collider2D& c, const RigidBody2D* rb) const;
    void WriteShape(Collider2D& c, const Collider2D::ShapeKey& key);
    void Refilter();
    void SyncSubtree(GameObject& o);
    // Marks the bodies above `o` (which holds a body or a collider on its own body) as nesting it.
    void MarkNesting(GameObject& o);
    void SyncBody(RigidBody2D& rb);
    void SyncCollider(Collider2D& c);
    // A static trigger moved by code (one that follows the camera moves every frame) is put in its new
    // place only when a step could begin, keep or end a contact of it, or a query could report it.
    void Defer(Collider2D& c);
    void Undefer(Collider2D& c);
    void PlaceDeferred();
    void PlaceDeferredSeenBy(LayerMask mask);
    void PlaceAt(size_t deferredIndex);
    bool MayMeetDynamic(const Collider2D& c) const;

    void Dispatch();
    void DeliverEvent(size_t index);
    void DeliverSide(Collider2D* ours, Collider2D* theirs, EventKind kind, bool sensor, bool stay, Vec2 point,
                     Vec2 normal);
    bool Alive(const Collider2D* c) const;
    int FindPair(const Collider2D* a, const Collider2D* b) const;
    void FlushExitsOf(Collider2D* c);

    Scene& scene_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Callbacks> callbacks_;
    uint32_t matrix_[32];
    std::vector<RigidBody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    std::vector<Event> events_;
    std::vector<Pair> pairs_;
    std::vector<Collider2D*> deferred_;
    std::vector<b2AABB> reach_;  // the dynamic bodies' tree boxes, gathered for PlaceDeferred
    uint64_t step_ = 0;
    double stepSeconds_ = 0;
    bool measureStep_ = false;
    bool dispatching_ = false;
};

}  // namespace eng
