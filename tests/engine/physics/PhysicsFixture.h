#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace physics_test {

// Writes every contact hook it receives as "Kind:other:layer" into a shared log.
struct ContactLog : eng::Component {
    std::vector<std::string>* log = nullptr;
    std::string prefix;
    void Add(const char* kind, const eng::Contact2D& c) {
        if (!log) return;
        EXPECT_EQ(c.collider->gameObject(), gameObject());  // "ours" is ours
        log->push_back(prefix + kind + ":" + c.otherObject->name() + ":" + std::to_string(c.otherLayer));
    }
    void OnTriggerEnter2D(const eng::Contact2D& c) override { Add("TriggerEnter", c); }
    void OnTriggerStay2D(const eng::Contact2D& c) override { Add("TriggerStay", c); }
    void OnTriggerExit2D(const eng::Contact2D& c) override { Add("TriggerExit", c); }
    void OnCollisionEnter2D(const eng::Contact2D& c) override { Add("CollisionEnter", c); }
    void OnCollisionStay2D(const eng::Contact2D& c) override { Add("CollisionStay", c); }
    void OnCollisionExit2D(const eng::Contact2D& c) override { Add("CollisionExit", c); }
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override { eng::Time::Reset(); }

    eng::GameObject* Object(const char* name, eng::Vec2 pos, int layer = 0,
                            eng::GameObject* parent = nullptr) {
        auto* o = scene.CreateObject(name, parent);
        o->SetLayer(layer);
        o->transform().SetLocalPosition({pos.x, pos.y, 0});
        return o;
    }
    eng::BoxCollider2D* Box(eng::GameObject* o, eng::Vec2 size, bool trigger = false) {
        auto* b = o->AddComponent<eng::BoxCollider2D>();
        b->size = size;
        b->SetTrigger(trigger);
        b->Refresh();
        return b;
    }
    // A floor on layer 10: top surface at y = 0.
    eng::GameObject* Ground() {
        auto* g = Object("Ground", {0, -0.5f}, 10);
        Box(g, {40, 1});
        return g;
    }
    // One frame of exactly one physics step.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) loop.Tick(eng::Time::kFixedDeltaTime);
    }
    eng::PhysicsWorld& world() { return scene.Service<eng::PhysicsWorld>(); }

    std::vector<std::string> log;  // before the scene: hooks may still write while it is torn down
    eng::Scene scene;
    eng::FrameLoop loop{scene};
};

// Counts of each entry in the log.
inline int Count(const std::vector<std::string>& log, const std::string& entry) {
    int n = 0;
    for (const auto& l : log) n += l == entry;
    return n;
}

}  // namespace physics_test
