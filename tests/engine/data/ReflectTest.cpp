/*
 * Registers a two-level component hierarchy with the type registry, then looks operations and
 * fields up by name and uses them on a live component. Each void method without parameters adds
 * its own amount to one counter (1, 10 or 100), so the total tells which bodies ran.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/Reflect.h"

using namespace eng;

namespace {

enum class Mood { calm = 0, angry = 1 };
ENG_ENUM(Mood, {"calm", 0}, {"angry", 1})

struct Base : Component {
    int hits = 0;
    virtual void Deactivate() { hits += 1; }
};
struct Derived : Base {
    float speed = 0;
    Mood mood = Mood::calm;
    void Deactivate() override { hits += 10; }
    void Shake() { hits += 100; }
    void Shake(float s, float t) { speed = s + t; }
};

ENG_REFLECT {
    Reflect<Base>("TestBase").Op("Deactivate", &Base::Deactivate).Field("hits", &Base::hits);
    Reflect<Derived, Base>("TestDerived")
        .Field("speed", &Derived::speed)
        .Field("mood", &Derived::mood)
        .Op("Shake", Overload<>(&Derived::Shake))
        .Op("Shake", Overload<float, float>(&Derived::Shake));
}

}  // namespace

TEST(Reflect, InvokeCallsMostDerivedAndOverloadsByArity) {
    Scene scene;
    auto* d = scene.CreateObject("D")->AddComponent<Derived>();
    const TypeInfo* t = TypeRegistry::Get().Find("TestDerived");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(d->type(), t);
    EXPECT_NE(t->FindField("hits"), nullptr);  // inherited
    Arg a, b;
    a.kind = b.kind = ArgKind::Float;
    a.f = 1.5f;
    b.f = 2.0f;
    Arg args[2] = {a, b};
    // The lookup takes the argument count beside the name: 2 selects the float pair, giving 1.5 +
    // 2.0 = 3.5, and 0 selects the plain overload.
    t->FindOp("Shake", 2)->call(d, args);
    EXPECT_FLOAT_EQ(d->speed, 3.5f);
    t->FindOp("Shake", 0)->call(d, nullptr);
    EXPECT_EQ(d->hits, 100);
    // The operation was registered on Base, but a call through a pointer to a virtual member
    // dispatches on the object: 100 + 10 = 110, where the base body would give 101.
    t->FindOp("Deactivate", 0)->call(d, nullptr);
    EXPECT_EQ(d->hits, 110);  // the override ran
}
