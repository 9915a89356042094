/*
 * A rotor's speed limit, its running angle and the rotation built from that angle and its
 * placement are checked here. Build places one rotor, and the tests then either run frames, which
 * advance rotateDegree by speed times time, or ask SpunAngles and SpunRotation for a given angle
 * directly. OriginalRotate holds the placed angles as soon as Build returns, and some tests
 * overwrite it to place the rotor anew.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gameplay/HeliRotorController.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

class HeliRotorControllerTest : public test::EngineFixture {
protected:
    // The placement is set before the component is added, and the rotor pointer then refers to the
    // newly loaded scene. Build again after each SetUp.
    void Build(HeliRotorController::Axis axis, Vector3 placed) {
        LoadScene([=, this](Scene& s) {
            SceneObject& o = s.CreateObject("MainRotor");
            o.transform().SetLocalRotation(Quaternion::Euler(placed.x, placed.y, placed.z));
            rotor = &o.AddComponent<HeliRotorController>();
            rotor->RotateAxis = axis;
        });
    }
    HeliRotorController* rotor = nullptr;
};

TEST_F(HeliRotorControllerTest, SpeedIsHeldWithinZeroToThreeThousand) {
    Build(HeliRotorController::Axis::Y, {});
    // Pairs of the speed asked for and the speed kept. Values in range come back unchanged and
    // others land exactly on a limit, so no tolerance is needed.
    const float cases[][2] = {{-5.f, 0.f},      {0.f, 0.f},        {1500.f, 1500.f},
                              {3000.f, 3000.f}, {3000.5f, 3000.f}, {1e9f, 3000.f}};
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k[0]));
        rotor->SetRotarSpeed(k[0]);
        EXPECT_EQ(rotor->RotarSpeed(), k[1]);
    }
}

TEST_F(HeliRotorControllerTest, SpinsAboutItsOwnAxisKeepingThePlacedAngles) {
    using A = HeliRotorController::Axis;
    struct Case {
        const char* name;
        A axis;
        Vector3 spun;  // local Euler angles after one second at 600 degrees/s (240)
    };
    const Vector3 placed{10.f, 30.f, 20.f};
    // The spun angle replaces the placed one on its axis and is not added to it: about y the
    // result is 240, not 30 + 240. The other two angles stay as placed.
    const Case cases[] = {
        {"about x", A::X, {240.f, 30.f, 20.f}},
        {"about y", A::Y, {10.f, 240.f, 20.f}},
        {"about z", A::Z, {10.f, 30.f, 240.f}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SetUp();
        Build(k.axis, placed);
        EXPECT_NEAR(Vector3::Distance(rotor->OriginalRotate, placed), 0.f, 1e-3f);
        rotor->SetRotarSpeed(600.f);
        Frames(60);  // one second
        EXPECT_NEAR(rotor->rotateDegree, 240.f, 0.05f);
        const Quaternion want = Quaternion::Euler(k.spun.x, k.spun.y, k.spun.z);
        const Quaternion got = rotor->GetTransform().localRotation();
        // A quaternion and its negative are the same rotation, so the dot product may come out
        // near 1 or -1; its absolute value is what must be 1.
        const float dot = want.x * got.x + want.y * got.y + want.z * got.z + want.w * got.w;
        EXPECT_NEAR(std::abs(dot), 1.f, 1e-5f);
    }
}

TEST_F(HeliRotorControllerTest, SpunRotationIsTheEulerTurnOfTheSpunAngles) {
    using A = HeliRotorController::Axis;
    Build(A::Y, {});
    const Vector3 placements[] = {{0.f, 0.f, 0.f}, {10.f, 30.f, 20.f}, {-80.f, 170.f, -45.f}};
    // One rotor goes through all 36 combinations with no SetUp or frame between them, so anything
    // SpunRotation kept from an earlier axis, placement or angle would show up as a mismatch with
    // SpunAngles.
    for (A axis : {A::X, A::Y, A::Z})
        for (const Vector3& placed : placements)  // a changed placement is picked up at once
            for (float degrees : {0.f, 45.f, 181.f, 359.5f}) {
                SCOPED_TRACE(std::to_string(static_cast<int>(axis)) + " " +
                             std::to_string(placed.x) + " " + std::to_string(degrees));
                rotor->RotateAxis = axis;
                rotor->OriginalRotate = placed;
                const Vector3 a = rotor->SpunAngles(degrees);
                const Quaternion want = Quaternion::Euler(a.x, a.y, a.z);
                const Quaternion got = rotor->SpunRotation(degrees);
                const float dot = want.x * got.x + want.y * got.y + want.z * got.z + want.w * got.w;
                EXPECT_NEAR(std::abs(dot), 1.f, 1e-5f);
            }
}

TEST_F(HeliRotorControllerTest, AngleWrapsWithinAFullTurnAtTheTopSpeed) {
    Build(HeliRotorController::Axis::Y, {});
    rotor->SetRotarSpeed(3000.f);
    // At 3000 degrees/s a frame of 1/60 s turns 50 degrees, so the wrap is crossed about every
    // seventh frame.
    for (int i = 0; i < 600; ++i) {
        Frames(1);
        ASSERT_GE(rotor->rotateDegree, 0.f);
        ASSERT_LT(rotor->rotateDegree, 360.f);
    }
    EXPECT_NEAR(rotor->rotateDegree, 120.f, 0.5f);  // 10 s x 3000: 83 whole turns and 120 degrees
}

// The angle a frame leaves is fmod's, to the bit, however far the frame turned it: within a turn
// past a whole one, and on a long frame many turns past.
TEST_F(HeliRotorControllerTest, TheAngleAFrameLeavesIsFmodsToTheBit) {
    Build(HeliRotorController::Axis::Y, {});
    struct Row {
        float from, speed, seconds;
    };
    // The rows cover no wrap (0 + 10), one wrap (359.9 + 50 leaves 49.9), landing on about a whole
    // turn (300 + 60), no speed, and several turns at once: 359 + 750 = 1109, which leaves 29.
    const Row rows[] = {{0.f, 600.f, 1.f / 60.f}, {359.9f, 3000.f, 1.f / 60.f},
                        {300.f, 3000.f, 0.02f},   {10.f, 0.f, 1.f / 60.f},
                        {359.f, 3000.f, 0.25f},   {123.456f, 2999.5f, 3.f}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.from) + " " + std::to_string(r.seconds));
        // Writing the angle directly makes each row independent of the one before.
        rotor->rotateDegree = r.from;
        rotor->SetRotarSpeed(r.speed);
        engine->RunFrames(1, r.seconds);
        EXPECT_EQ(rotor->rotateDegree, std::fmod(r.from + r.speed * r.seconds, 360.f));
    }
}

// A rotor standing still keeps its rotation, and a new placement at the same angle is used.
TEST_F(HeliRotorControllerTest, AStillRotorTakesANewPlacementAtTheSameAngle) {
    Build(HeliRotorController::Axis::Y, {});
    const Quaternion square = rotor->SpunRotation(90.f);
    EXPECT_EQ(rotor->SpunRotation(90.f), square);
    rotor->OriginalRotate = {30.f, 0.f, 0.f};
    const Quaternion tilted = rotor->SpunRotation(90.f);
    const Quaternion want = Quaternion::Euler(30.f, 90.f, 0.f);
    EXPECT_NEAR(
        std::abs(want.x * tilted.x + want.y * tilted.y + want.z * tilted.z + want.w * tilted.w),
        1.f, 1e-5f);
    // Guards against the rotation of the old placement being handed back because the angle is the
    // same.
    EXPECT_FALSE(tilted == square);
}

}  // namespace
}  // namespace patrol
