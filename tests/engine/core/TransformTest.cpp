/*
 * World poses of transforms, which are kept between reads, are checked against poses worked out
 * anew from the local values. The Walk functions climb the parents without using anything kept,
 * and ExpectWalked compares the results bit for bit. The small tests change one thing in a short
 * chain and compare with numbers worked out by hand, while the random test mixes moves,
 * reparenting, creation and destruction. The last test covers the list of changed transforms that
 * a scene keeps while tracking is on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

using namespace eng;

namespace {

// The world pose worked out from scratch, one parent at a time: what the kept pose must equal, bit for bit.
Vec3 Turn(Vec3 v, float degrees) {
    // Not just a short cut: it keeps the signs of zeros. For x = -0 and y = -1 the formula below
    // gives -0 - (-0), which is +0, and the bitwise comparison would then fail.
    if (degrees == 0) return v;
    // Comparing bits ties this to the arithmetic of Transform: the same operations in another
    // order may round differently.
    float r = degrees * math::kDeg2Rad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
// Takes a point from t's space to the world: scale, turn, shift, then the same in the parent's
// space, up to the root.
Vec3 WalkUp(const Transform& t, Vec3 local) {
    Vec3 s = t.localScale();
    Vec3 p = Turn({local.x * s.x, local.y * s.y, local.z * s.z}, t.localRotation()) + t.localPosition();
    return t.parent() ? WalkUp(*t.parent(), p) : p;
}
// Undoes WalkUp in the opposite order. The recursion comes first, so the outermost parent is
// undone first; at each level the shift is taken off, then the turn, then the scale.
Vec3 WalkDown(const Transform& t, Vec3 world) {
    Vec3 p = t.parent() ? WalkDown(*t.parent(), world) : world;
    p = Turn(p - t.localPosition(), -t.localRotation());
    // An axis scaled to 0 cannot be undone, so it is divided by 1 instead, which avoids
    // infinities; -0 counts as 0 here.
    auto safe = [](float v) { return v == 0 ? 1.0f : v; };
    Vec3 s = t.localScale();
    return {p.x / safe(s.x), p.y / safe(s.y), p.z / safe(s.z)};
}
// A transform's own turn and scale do not move its origin, so the walk starts at the parent.
Vec3 WalkedPosition(const Transform& t) {
    return t.parent() ? WalkUp(*t.parent(), t.localPosition()) : t.localPosition();
}
// A plain sum that is not wrapped: 180 under 270 gives 450. It is added from the root down, and
// that order matters for the last bits.
float WalkedRotation(const Transform& t) {
    return t.parent() ? WalkedRotation(*t.parent()) + t.localRotation() : t.localRotation();
}
// Multiplied axis by axis with no regard to rotation, so a turned child of a stretched parent gets
// the parent's x factor on its own x.
Vec3 WalkedScale(const Transform& t) {
    if (!t.parent()) return t.localScale();
    Vec3 p = WalkedScale(*t.parent()), s = t.localScale();
    return {p.x * s.x, p.y * s.y, p.z * s.z};
}

// Tells -0 from +0, which == does not, and lets two NaNs with the same bits count as equal.
uint32_t Bits(float f) {
    return std::bit_cast<uint32_t>(f);
}
void ExpectSameBits(Vec3 a, Vec3 b, const std::string& what) {
    EXPECT_TRUE(Bits(a.x) == Bits(b.x) && Bits(a.y) == Bits(b.y) && Bits(a.z) == Bits(b.z))
        << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") against (" << b.x << ", " << b.y << ", "
        << b.z << ")";
}
void ExpectWalked(const GameObject& o, const std::string& when) {
    const Transform& t = o.transform();
    const std::string what = o.name() + " " + when;
    ExpectSameBits(t.position(), WalkedPosition(t), what + ", position");
    EXPECT_EQ(Bits(t.rotation()), Bits(WalkedRotation(t))) << what << ", rotation";
    ExpectSameBits(t.lossyScale(), WalkedScale(t), what + ", scale");
    // The probe of negative zeros shows a lost sign, which an ordinary point such as the second
    // would hide.
    for (Vec3 probe : {Vec3{-0.0f, -0.0f, -0.0f}, Vec3{1.25f, -3.5f, 2.0f}}) {
        ExpectSameBits(t.TransformPoint(probe), WalkUp(t, probe), what + ", point out");
        ExpectSameBits(t.InverseTransformPoint(probe), WalkDown(t, probe), what + ", point in");
    }
}

// For numbers worked out by hand: the float cosine of 90 degrees is not exactly 0, so those cannot
// match to the bit.
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Rig / Parent / Child, with the child's pose read once so that it is kept.
struct Chain {
    Scene scene;
    GameObject* rig = scene.CreateObject("Rig");
    GameObject* parent = scene.CreateObject("Parent", rig);
    GameObject* child = scene.CreateObject("Child", parent);
    Chain() {
        parent->transform().SetLocalPosition({1, 0, 0});
        child->transform().SetLocalPosition({1, 0, 0});
        // Without this read nothing would be kept yet, and a later change that failed to mark the
        // child's pose as outdated would go unnoticed.
        ExpectNear(child->transform().position(), {2, 0, 0});
    }
};

}  // namespace

TEST(Transform, AChildFollowsEveryChangeOfAnAncestor) {
    Chain c;
    Transform& t = c.child->transform();
    c.rig->transform().SetLocalPosition({10, 0, 0});
    ExpectNear(t.position(), {12, 0, 0});
    c.rig->transform().SetLocalRotation(90);
    // The child is 2 along the rig's x axis, which now points along the world's y: (10, 0) + (0,
    // 2).
    ExpectNear(t.position(), {10, 2, 0});
    EXPECT_FLOAT_EQ(t.rotation(), 90);
    c.parent->transform().SetLocalScale({2, 3, 1});
    // The parent's x scale doubles the child's offset of 1; with the parent's own 1 that is 3
    // along the turned axis.
    ExpectNear(t.position(), {10, 3, 0});
    ExpectNear(t.lossyScale(), {2, 3, 1});
    ExpectNear(t.InverseTransformPoint({10, 3, 0}), {0, 0, 0});
    c.rig->transform().SetPosition({0, 0, 0});  // by the world setter
    ExpectNear(t.TransformPoint({0, 0, 0}), {0, 3, 0});
    ExpectWalked(*c.child, "after its ancestors moved");
}

TEST(Transform, ReparentingKeepsTheWorldPoseOnlyWhenAsked) {
    Chain c;
    GameObject* other = c.scene.CreateObject("Other");
    other->transform().SetLocalPosition({0, 5, 0});
    other->transform().SetLocalRotation(90);
    c.child->SetParent(other, true);
    ExpectNear(c.child->transform().position(), {2, 0, 0});
    // The local rotation stays 0, so the child takes on the 90 degrees of its new parent.
    EXPECT_FLOAT_EQ(c.child->transform().rotation(), 90);  // only the position is kept
    c.child->SetParent(c.parent);
    // Set again, so the next step starts from a known local position of (1, 0, 0).
    c.child->transform().SetLocalPosition({1, 0, 0});
    ExpectNear(c.child->transform().position(), {2, 0, 0});
    c.child->SetParent(other, false);
    // The local (1, 0, 0), turned by 90 degrees, is (0, 1, 0), added to the parent's (0, 5, 0).
    ExpectNear(c.child->transform().position(), {0, 6, 0});
    EXPECT_FLOAT_EQ(c.child->transform().rotation(), 90);
    ExpectWalked(*c.child, "after moving under another parent");
}

// The kept world position asks for the same local position, bit for bit, so no setter changes anything:
// the new parent's scale must still reach the child and the children below it.
TEST(Transform, AReparentThatKeepsTheLocalPoseStillTakesTheNewParentsPose) {
    Chain c;
    GameObject* grandchild = c.scene.CreateObject("Grandchild", c.child);
    grandchild->transform().SetLocalPosition({0, 1, 0});
    ExpectNear(grandchild->transform().position(), {2, 1, 0});
    GameObject* scaled = c.scene.CreateObject("Scaled");
    scaled->transform().SetLocalScale({2, 2, 1});
    const uint32_t version = c.child->transform().version();
    // Keeping the world x of 2 under a scale of 2 takes a local x of 2 / 2 = 1, the value it
    // already had.
    c.child->SetParent(scaled, true);
    EXPECT_EQ(c.child->transform().version(), version);  // the local pose did not change
    ExpectNear(c.child->transform().position(), {2, 0, 0});
    ExpectNear(c.child->transform().lossyScale(), {2, 2, 1});
    // From (1, 0) in the scaled parent, the grandchild's offset leads to (1, 1), which the scale
    // doubles.
    ExpectNear(grandchild->transform().position(), {2, 2, 0});
    ExpectWalked(*grandchild, "under its new grandparent");
}

TEST(Transform, AnObjectTakenFromADestroyedParentKeepsItsPlaceAndFollowsItsNewOne) {
    Chain c;
    GameObject* sibling = c.scene.CreateObject("Sibling", c.parent);
    sibling->transform().SetLocalPosition({0, 1, 0});
    ExpectNear(sibling->transform().position(), {1, 1, 0});
    // The child has to leave before the parent is destroyed, or it would go with it.
    c.child->SetParent(c.rig, true);
    c.scene.Destroy(c.parent);
    c.scene.FlushDestroyed();
    EXPECT_EQ(c.scene.Find("/Rig/Parent"), nullptr);
    ExpectNear(c.child->transform().position(), {2, 0, 0});
    c.rig->transform().SetLocalPosition({0, 4, 0});
    // The child sits at (2, 0, 0) in the rig, so it moves up by 4 with it and owes nothing to the
    // destroyed parent.
    ExpectNear(c.child->transform().position(), {2, 4, 0});
    GameObject* fresh = c.scene.CreateObject("Fresh", c.rig);
    ExpectNear(fresh->transform().position(), {0, 4, 0});
}

// Random changes to a small tree, with its poses read in between at random: every read must give what
// walking the parents gives, whatever was kept from before.
TEST(Transform, KeptPosesMatchAWalkOfTheParentsThroughRandomChanges) {
    Scene scene;
    std::vector<GameObject*> objects;
    // A fixed seed gives the same run each time, so the step named in a failure can be reached
    // again.
    std::mt19937 rng(12);
    // Gives 0 to n - 1; n must not be 0, which is why the list of objects may not run empty.
    auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    const float values[] = {0.0f, -0.0f, 1.0f, -1.0f, 2.5f, -3.75f, 0.5f, 90.0f, 180.0f, 33.3f};
    auto value = [&] { return values[pick(std::size(values))]; };
    // Zeros of either sign often, whole: the identity poses the kept pose takes short cuts through.
    auto zero = [&] { return pick(3) ? 0.0f : -0.0f; };
    auto vec = [&] { return pick(3) ? Vec3{value(), value(), value()} : Vec3{zero(), zero(), zero()}; };
    // An object counts as being under itself, so this also rules out making an object its own
    // parent.
    auto isUnder = [](GameObject* o, GameObject* ancestor) {
        for (GameObject* p = o; p; p = p->parent())
            if (p == ancestor) return true;
        return false;
    };
    // The first object has no parent given; the others hang under a random earlier one.
    for (int i = 0; i < 6; ++i)
        objects.push_back(
            scene.CreateObject("O" + std::to_string(i), i ? objects[pick(objects.size())] : nullptr));
    int made = 6;
    for (int step = 0; step < 20000; ++step) {
        GameObject* o = objects[pick(objects.size())];
        Transform& t = o->transform();
        switch (pick(9)) {
            case 0:
                t.SetLocalPosition(vec());
                break;
            case 1:
                t.SetLocalRotation(pick(2) ? zero() : value());
                break;
            case 2: {  // mostly 1, or 1 but on one axis
                Vec3 scale{1, 1, 1};
                float* axes[] = {&scale.x, &scale.y, &scale.z};
                if (pick(2)) *axes[pick(3)] = value();
                t.SetLocalScale(pick(5) ? scale : vec());
                break;
            }
            case 3:
                t.SetPosition(vec());
                break;
            case 4:
                t.SetRotation(value());
                break;
            case 5: {
                // One time in five no parent is given.
                GameObject* to = pick(5) ? objects[pick(objects.size())] : nullptr;
                // A move under its own descendant would trip the engine's assertion, so it is
                // skipped. Half of the moves ask to keep the world position.
                if (!to || !isUnder(to, o)) o->SetParent(to, pick(2) == 0);
                break;
            }
            case 6:
                // Destroys o with its subtree only if at least two objects outside it remain, so
                // later picks have something to choose from.
                if (std::count_if(objects.begin(), objects.end(),
                                  [&](GameObject* x) { return !isUnder(x, o); }) >= 2) {
                    // Done before the destruction: isUnder reads the parents of these objects, and
                    // their pointers are dead after the flush.
                    std::erase_if(objects, [&](GameObject* x) { return isUnder(x, o); });
                    scene.Destroy(o);
                    scene.FlushDestroyed();
                }
                break;
            case 7:
                objects.push_back(scene.CreateObject("O" + std::to_string(made++), pick(3) ? o : nullptr));
                break;
            // Writes back the value just read, which must not disturb a kept pose.
            default:
                t.SetLocalPosition(t.localPosition());
                break;  // changes nothing
        }
        // Between 0 and 2 reads, so changes sometimes pile up over several steps and sometimes
        // meet a freshly kept pose.
        for (int reads = static_cast<int>(pick(3)); reads-- > 0;) {
            GameObject* r = objects[pick(objects.size())];
            ExpectWalked(*r, "at step " + std::to_string(step));
        }
        // Stops at the first bad step, as the steps after it would repeat the same failure.
        if (::testing::Test::HasFailure()) break;
    }
    for (GameObject* o : objects) ExpectWalked(*o, "at the end");
}

// Past the room made at start-up the list grows and still holds every change once; forgetting one
// (its object destroyed) leaves the rest.
TEST(ChangedTransforms, ListsEveryChangedTransformOnceBeyondItsFirstRoom) {
    Scene scene;
    ChangedTransforms& changed = scene.changedTransforms();
    changed.SetTracking(true);
    std::vector<GameObject*> objects;
    for (int i = 0; i < 1500; ++i) objects.push_back(scene.CreateObject("O"));
    // Takes off whatever the creation of the objects put on the list.
    changed.Clear();
    // Two passes give each object a second change, with y going from 0 to 1, while the list must
    // still count it once.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < objects.size(); ++i)
            objects[i]->transform().SetLocalPosition({static_cast<float>(i), static_cast<float>(pass), 0});
    ASSERT_EQ(changed.size(), objects.size());
    scene.Destroy(objects[7]);
    scene.FlushDestroyed();
    // The destroyed object's entry is gone; a pointer left there would lead to freed memory.
    ASSERT_EQ(changed.size(), objects.size() - 1);
    std::vector<const Transform*> listed;
    for (size_t i = 0; i < changed.size(); ++i) listed.push_back(changed[i]);
    // Sorted by address, which puts a double entry side by side and is what the binary search
    // needs.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(std::adjacent_find(listed.begin(), listed.end()), listed.end()) << "listed twice";
    EXPECT_FALSE(std::binary_search(listed.begin(), listed.end(), &objects[7]->transform()));
    EXPECT_TRUE(std::binary_search(listed.begin(), listed.end(), &objects[1499]->transform()));
    changed.Clear();
    EXPECT_EQ(changed.size(), 0u);
    // Clear must also reset the mark on the transform, or its next change would be taken as
    // already listed.
    EXPECT_FALSE(objects[1499]->transform().changeListed());
    objects[1499]->transform().SetLocalRotation(5);
    EXPECT_EQ(changed.size(), 1u);
}
