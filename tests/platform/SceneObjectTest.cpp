/*
 * Checks that transforms convert between world and local space correctly through a two-level
 * parent chain with turns, offsets and scales. Each row of a table builds its own scene, so no
 * hierarchy carries over. The translate test compares a move against the world position worked out
 * beforehand; the other takes a point to local space and back and expects the start value within
 * 1e-4.
 */
#include <gtest/gtest.h>

#include "platform/SceneObject.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

class TransformTest : public test::EngineFixture {};

// A move by a world offset lands where writing the offset world position would, under parents
// that turn, scale unevenly and sit off the origin.
TEST_F(TransformTest, TranslateMovesByAWorldOffsetUnderTurnedAndScaledParents) {
    const struct {
        const char* name;
        Quaternion parentTurn;
        Vector3 parentScale;
        Quaternion grandTurn;
    } kCases[] = {
        {"root parents", Quaternion::Identity(), Vector3::One(), Quaternion::Identity()},
        {"turned parent", Quaternion::Euler(0.f, 90.f, 0.f), Vector3::One(),
         Quaternion::Identity()},
        {"uneven scale",
         Quaternion::Euler(10.f, 30.f, 0.f),
         {2.f, 0.5f, 3.f},
         Quaternion::Euler(0.f, -45.f, 20.f)},
    };
    const Vector3 offset{1.5f, -0.25f, 4.f};
    for (const auto& row : kCases) {
        SCOPED_TRACE(row.name);
        Scene& scene = LoadScene([](Scene&) {});
        SceneObject& grand = scene.CreateObject("grand");
        grand.transform().SetLocalPosition({5.f, 1.f, -3.f});
        grand.transform().SetLocalRotation(row.grandTurn);
        SceneObject& parent = scene.CreateObject("parent", &grand);
        parent.transform().SetLocalPosition({-2.f, 0.f, 7.f});
        parent.transform().SetLocalRotation(row.parentTurn);
        parent.transform().SetLocalScale(row.parentScale);
        SceneObject& child = scene.CreateObject("child", &parent);
        child.transform().SetLocalPosition({0.5f, 2.f, -1.f});

        // Read before the move, as Translate changes the position this is built on. Under the
        // uneven parent a world offset has a different local form, so adding it to the local
        // position unconverted would miss this.
        const Vector3 want = child.transform().position() + offset;
        child.transform().Translate(offset);
        const Vector3 got = child.transform().position();
        EXPECT_NEAR(got.x, want.x, 1e-4f);
        EXPECT_NEAR(got.y, want.y, 1e-4f);
        EXPECT_NEAR(got.z, want.z, 1e-4f);
    }
}

// World to local and back, under parents of unit scale (no divisions taken), uneven scale and
// a scale of nothing on one axis, which maps that axis to 0 instead of dividing by it.
TEST_F(TransformTest, WorldPointsAndOffsetsComeBackFromLocalUnderEveryScale) {
    // In the second row only z differs from 1, so a shortcut for unit scale has to look at all
    // three axes.
    const struct {
        const char* name;
        Vector3 scale;
        bool flat;  // y scaled to nothing
    } kCases[] = {
        {"unit", Vector3::One(), false},
        {"one axis not unit", {1.f, 1.f, 2.f}, false},
        {"uneven", {2.f, 0.5f, 3.f}, false},
        {"flat", {1.f, 0.f, 1.f}, true},
    };
    const Vector3 world{3.f, -2.f, 11.f};
    for (const auto& row : kCases) {
        SCOPED_TRACE(row.name);
        Scene& scene = LoadScene([](Scene&) {});
        SceneObject& grand = scene.CreateObject("grand");
        grand.transform().SetLocalPosition({5.f, 1.f, -3.f});
        grand.transform().SetLocalRotation(Quaternion::Euler(0.f, -45.f, 20.f));
        SceneObject& parent = scene.CreateObject("parent", &grand);
        parent.transform().SetLocalPosition({-2.f, 0.f, 7.f});
        parent.transform().SetLocalRotation(Quaternion::Euler(10.f, 30.f, 0.f));
        parent.transform().SetLocalScale(row.scale);
        const Transform& t = parent.transform();
        const Vector3 local = t.InverseTransformPoint(world);
        // The same numbers are taken as an offset here, so the parents' positions must not enter
        // the result.
        const Vector3 along = t.InverseTransformVector(world);
        if (row.flat) {
            // Exact, since the axis is set to 0 rather than computed by a division. The world y
            // cannot be recovered from it, so this row skips the round trip.
            EXPECT_EQ(local.y, 0.f);
            EXPECT_EQ(along.y, 0.f);
            continue;
        }
        const Vector3 back = t.TransformPoint(local);
        // TransformPoint adds the parents' positions; taking away the image of the origin leaves
        // turn and scale alone.
        const Vector3 backAlong = t.TransformPoint(along) - t.TransformPoint(Vector3{});
        for (const Vector3& v : {back, backAlong}) {
            EXPECT_NEAR(v.x, world.x, 1e-4f);
            EXPECT_NEAR(v.y, world.y, 1e-4f);
            EXPECT_NEAR(v.z, world.z, 1e-4f);
        }
    }
}

}  // namespace
}  // namespace patrol
