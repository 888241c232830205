/*
 * Exercises Pool through small JSON templates loaded into a CourseRig, whose view is 20 units
 * wide. A pool makes its copies when it is built; SpawnFromPool then picks the next copy of a
 * template without placing it, and ActivateObject positions it and switches it on. The tests call
 * the two in that order and check rotation, placement, gaps, reuse and the messages logged for bad
 * input. Templates must be loaded before the pool that uses them is built.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/LogCapture.h"
#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "game/spawning/Pool.h"
#include "tests/game/spawning/CourseTestKit.h"
#include "tests/game/spawning/CourseTestPiece.h"

namespace {

using coursekit::CourseRig;
using coursekit::PieceJson;
using game::Pool;
using game::Poolable;

struct PoolTest : ::testing::Test {
    CourseRig rig;
    eng::GameObject* container = nullptr;
    void SetUp() override { container = rig.scene.CreateObject("OBSTACLE Container"); }
};

TEST_F(PoolTest, CopiesRotateAndTheFourthHandOutMovesTheFirstEvenIfVisible) {
    rig.LoadTemplates({{"Rock.json", PieceJson("Rock", "OBSTACLE", 1, 3)}});
    Pool<Poolable> pool(container, {rig.Tmpl("Rock")});
    ASSERT_EQ(pool.GetRingSize("Rock"), 3u);
    // The copies hang under a child of the container that is named after the template.
    eng::GameObject* ringContainer = container->Find("Rock Container");
    ASSERT_NE(ringContainer, nullptr);
    EXPECT_EQ(ringContainer->childCount(), 3u);

    Poolable* first = pool.SpawnFromPool(0, -4, 4);
    pool.ActivateObject(0, -4, 4, "Rock", first);
    // Hand-outs by share and by name advance the same ring: with three copies the order is 1, 2,
    // 3, 1, so the fourth call returns the first copy whether or not it is in use.
    Poolable* second = pool.SpawnFromPool(eng::Vec2{0, 0});
    Poolable* third = pool.SpawnFromPool(eng::Vec2{0, 0}, "Rock");
    Poolable* fourth = pool.SpawnFromPool(eng::Vec2{0, 0});
    EXPECT_NE(first, second);
    EXPECT_NE(second, third);
    EXPECT_NE(first, third);
    EXPECT_EQ(fourth, first);
    EXPECT_TRUE(first->gameObject()->activeSelf());  // still on the course, handed out again
    // The Vec2 form puts the piece exactly at the point given, with no half width added.
    pool.ActivateObject(eng::Vec2{30, 1}, "Rock", fourth);
    EXPECT_EQ(first->transform().position().xy(), (eng::Vec2{30, 1}));
}

TEST_F(PoolTest, TemplateWithoutSharesIsOnlyHandedOutByName) {
    rig.LoadTemplates({{"Rock.json", PieceJson("Rock", "OBSTACLE", 0, 2)}});
    Pool<Poolable> pool(container, {rig.Tmpl("Rock")});
    eng::LogCapture log;
    // With no shares the draw has nothing to pick from, yet the copies exist and can be asked for
    // by name.
    EXPECT_EQ(pool.SpawnFromPool(0, -4, 4), nullptr);
    EXPECT_EQ(log.Count("ERROR: Index 0 out of bounds for this map.  Returning null."), 1);
    EXPECT_NE(pool.SpawnFromPool(eng::Vec2{0, 0}, "Rock"), nullptr);
    EXPECT_EQ(pool.SpawnFromPool(eng::Vec2{0, 0}, "Boulder"), nullptr);
    EXPECT_EQ(log.Count("ERROR: Boulder does not exist in the pool."), 1);
}

TEST_F(PoolTest, EmptyTemplateListLogsAndHandsOutNothing) {
    // Starts before the pool is built, because the constructor itself logs the empty list.
    eng::LogCapture log;
    Pool<Poolable> pool(container, {});
    EXPECT_EQ(log.Count("template list used for pool generation is empty"), 1);
    EXPECT_EQ(pool.SpawnFromPool(0, -4, 4), nullptr);
    EXPECT_EQ(log.Count("contains no valid templates"), 1);
    EXPECT_EQ(pool.RandomlySelectTemplateName(), nullptr);
}

TEST_F(PoolTest, PlacementPutsTheLeftEdgeOnTheSlotAndProjectilesFiftyFurther) {
    rig.LoadTemplates({{"Rock.json", PieceJson("Rock", "OBSTACLE", 1, 1)},
                       {"Dart.json", PieceJson("Dart", "PROJECTILE", 1, 1)}});
    Pool<Poolable> pool(container, {rig.Tmpl("Rock"), rig.Tmpl("Dart")});
    struct Case {
        const char* name;
        float expectedX;
    } cases[] = {{"Rock", 11.0f}, {"Dart", 61.0f}};
    // Slot 10 plus a half width of 1 gives 11 for the rock; the dart adds 50 and lands at 61.
    for (const Case& c : cases) {
        Poolable* p = pool.SpawnFromPool(0, 0, 0, c.name);
        pool.ActivateObject(10, -4, 4, c.name, p);
        EXPECT_TRUE(p->gameObject()->activeSelf()) << c.name;
        EXPECT_FLOAT_EQ(p->transform().position().x, c.expectedX) << c.name;
        EXPECT_FLOAT_EQ(p->GetHalfWidth(), 1.0f);
        EXPECT_FLOAT_EQ(p->GetBaseRightX(), c.expectedX + 1.0f);
        EXPECT_EQ(p->GetStartPos().x, c.expectedX);  // recorded by OnRepool
    }
    // A projectile reserves no room on the course: its far end is measured from 50 units back.
    Poolable* dart = pool.SpawnFromPool(0, 0, 0, "Dart");
    // 61 - 50 + 1 puts the dart's right edge at 12, the same as the rock's, and the gap comes on
    // top.
    EXPECT_FLOAT_EQ(dart->GetFarRightX(), 61.0f - 50.0f + 1.0f + dart->GetVariableGap());
}

TEST_F(PoolTest, HeightKeepsTheWholePieceBetweenTheSurfaces) {
    rig.LoadTemplates({{"Small.json", PieceJson("Small", "OBSTACLE", 1, 1, 2, 2)},
                       {"Tall.json", PieceJson("Tall", "OBSTACLE", 1, 1, 2, 8)}});
    Pool<Poolable> pool(container, {rig.Tmpl("Small"), rig.Tmpl("Tall")});
    Poolable* small = pool.SpawnFromPool(0, 0, 0, "Small");
    Poolable* tall = pool.SpawnFromPool(0, 0, 0, "Tall");
    float lo = 100, hi = -100;
    for (int i = 0; i < 500; ++i) {
        // Between surfaces at -4 and 4, a half height of 1 leaves the centre the range -3 to 3,
        // while a half height of 4 leaves only 0.
        pool.ActivateObject(0, -4, 4, "Small", small);
        float y = small->transform().position().y;
        lo = std::min(lo, y);
        hi = std::max(hi, y);
        pool.ActivateObject(0, -4, 4, "Tall", tall);
        ASSERT_FLOAT_EQ(tall->transform().position().y, 0.0f);
    }
    EXPECT_GE(lo, -3.0f);
    EXPECT_LE(hi, 3.0f);
    // Guards against a range that is too narrow: 500 draws have to come within 0.2 of both limits.
    EXPECT_LT(lo, -2.8f);
    EXPECT_GT(hi, 2.8f);
}

TEST_F(PoolTest, FreeSpaceIsAFractionOfTheViewWidth) {
    // The rig's view is 20 units wide.
    rig.LoadTemplates({{"Rock.json", PieceJson("Rock", "OBSTACLE", 1, 1, 2, 2,
                                               R"(, "MinVarDistPortion": 0.2, "MaxVarDistPortion": 0.5)")}});
    Pool<Poolable> pool(container, {rig.Tmpl("Rock")});
    Poolable* p = pool.SpawnFromPool(0, 0, 0, "Rock");
    // 0.2 and 0.5 of the 20-unit view give 4 and 10, and the gap must stay within them on each
    // placement.
    EXPECT_FLOAT_EQ(p->GetMinVarDist(), 4.0f);
    EXPECT_FLOAT_EQ(p->GetMaxVarDist(), 10.0f);
    for (int i = 0; i < 200; ++i) {
        pool.ActivateObject(0, -4, 4, "Rock", p);
        ASSERT_GE(p->GetVariableGap(), 4.0f);
        ASSERT_LE(p->GetVariableGap(), 10.0f);
    }
}

TEST_F(PoolTest, GapRangeUpdatesRejectBadScales) {
    rig.LoadTemplates({{"Rock.json", PieceJson("Rock", "OBSTACLE", 1, 1, 2, 2,
                                               R"(, "MinVarDistPortion": 0.2, "MaxVarDistPortion": 0.5)")}});
    Pool<Poolable> pool(container, {rig.Tmpl("Rock")});
    Poolable* p = pool.SpawnFromPool(0, 0, 0, "Rock");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Negative scales and NaN fail the first rule; NaN needs care because an ordered comparison
    // with it is false. The pair 4 and 1 fails the second, as it would give 16 and 10.
    struct Case {
        float minScale, maxScale;
        const char* message;
    } rejected[] = {{-1, 1, "ERROR: Range updates must be non-negative!"},
                    {1, nan, "ERROR: Range updates must be non-negative!"},
                    {4, 1, "ERROR: The minimum bound must be less than the maximum bound!"}};
    for (const Case& c : rejected) {
        // A fresh capture per case keeps the counts apart, since two cases share one message.
        eng::LogCapture log;
        p->UpdateGapRange(c.minScale, c.maxScale);
        EXPECT_EQ(log.Count(c.message), 1) << c.minScale << " " << c.maxScale;
        EXPECT_EQ(log.ErrorCount(), 0);  // plain level
        EXPECT_FLOAT_EQ(p->GetMinVarDist(), 4.0f);
        EXPECT_FLOAT_EQ(p->GetMaxVarDist(), 10.0f);
    }
    // Accepted although 2 is larger than 1.5: the bounds are compared after scaling, 4 * 2 = 8
    // against 10 * 1.5 = 15.
    p->UpdateGapRange(2, 1.5f);
    EXPECT_FLOAT_EQ(p->GetMinVarDist(), 8.0f);
    EXPECT_FLOAT_EQ(p->GetMaxVarDist(), 15.0f);
}

TEST_F(PoolTest, ReuseRestoresChildrenAndGrandchildren) {
    const std::string children = R"([
        {"name": "Coin", "components": [{"type": "SpriteRenderer"}],
         "children": [{"name": "Shine", "components": [{"type": "SpriteRenderer"}],
                       "children": [{"name": "Deep"}]}]}])";
    // Coin is a child, Shine a grandchild and Deep one level further, which marks where the
    // restoring stops.
    rig.LoadTemplates({{"Row.json", PieceJson("Row", "COLLECTIBLE", 1, 1, 4, 1, "", children)}});
    Pool<Poolable> pool(container, {rig.Tmpl("Row")});
    Poolable* row = pool.SpawnFromPool(0, 0, 0, "Row");
    pool.ActivateObject(0, -4, 4, "Row", row);
    eng::GameObject* coin = row->gameObject()->Find("Coin");
    eng::GameObject* shine = row->gameObject()->Find("Coin/Shine");
    eng::GameObject* deep = row->gameObject()->Find("Coin/Shine/Deep");
    ASSERT_TRUE(coin && shine && deep);
    coin->GetComponent<eng::SpriteRenderer>()->SetEnabled(false);
    shine->GetComponent<eng::SpriteRenderer>()->SetEnabled(false);
    shine->SetActive(false);
    coin->SetActive(false);
    deep->SetActive(false);
    row->Deactivate();

    // The pool holds one copy, so this is the same object and the pointers taken above still
    // apply.
    pool.ActivateObject(0, -4, 4, "Row", pool.SpawnFromPool(0, 0, 0, "Row"));
    EXPECT_TRUE(coin->activeInHierarchy());
    EXPECT_TRUE(shine->activeInHierarchy());
    EXPECT_TRUE(coin->GetComponent<eng::SpriteRenderer>()->enabled());
    EXPECT_TRUE(shine->GetComponent<eng::SpriteRenderer>()->enabled());
    EXPECT_FALSE(deep->activeSelf());  // deeper descendants are left alone
}

TEST_F(PoolTest, ARefToAPooledPieceStaysGoodAcrossReuse) {
    rig.LoadTemplates({{"Rock.json", PieceJson("Rock", "OBSTACLE", 1, 1)}});
    Pool<Poolable> pool(container, {rig.Tmpl("Rock")});
    Poolable* rock = pool.SpawnFromPool(eng::Vec2{0, 0}, "Rock");
    ASSERT_NE(rock, nullptr);
    eng::Ref<eng::GameObject> piece = rock->gameObject();
    eng::Ref<Poolable> behaviour = rock;
    for (int i = 0; i < 3; ++i) {
        rock->Deactivate();
        // Carries out pending destroys, so a Deactivate that destroyed the piece would show up as
        // a lost reference.
        rig.scene.FlushDestroyed();
        EXPECT_EQ(piece.Get(), rock->gameObject()) << "a piece back in its pool is not destroyed";
        Poolable* again = pool.SpawnFromPool(eng::Vec2{0, 0}, "Rock");
        pool.ActivateObject(eng::Vec2{5.0f * static_cast<float>(i), 0}, "Rock", again);
        EXPECT_EQ(again, rock);
        EXPECT_EQ(behaviour.Get(), rock);
    }
}

TEST_F(PoolTest, PieceWithoutColliderKeepsItsExtentsAndSaysWhy) {
    rig.LoadTemplates({{"Ghost.json", R"({"name": "Ghost", "components": [
        {"type": "CourseTestPiece", "Flag": "OBSTACLE", "NumShares": 1, "PoolSize": 1}]})"}});
    Pool<Poolable> pool(container, {rig.Tmpl("Ghost")});
    eng::LogCapture log;
    Poolable* ghost = pool.SpawnFromPool(0, 0, 0, "Ghost");
    pool.ActivateObject(5, -4, 4, "Ghost", ghost);
    EXPECT_EQ(log.Count("ERROR: Object Ghost has no 2D collider"), 1);
    // Without a collider no half width is added, so the piece sits on the slot itself.
    EXPECT_FLOAT_EQ(ghost->transform().position().x, 5.0f);
    EXPECT_TRUE(ghost->gameObject()->activeSelf());
}

}  // namespace
