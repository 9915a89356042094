#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gameplay/HeliRotorController.h"
#include "gameplay/HelicopterController.h"
#include "gameplay/Joystick.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "tests/platform/PhysicsFixture.h"

namespace patrol {
namespace {

constexpr float kMass = 1200.f;  // kg
constexpr float kStep = Clock::kFixedStep;

// A helicopter on (or above) a ground plate, its lever and stick as bare components so each
// test sets them exactly; the finger's path to them is the gameplay scene's test.
class HelicopterControllerTest : public test::PhysicsFixture {
protected:
    // Dropped from a hand's breadth when it starts on the ground, so that it lands: a contact
    // starts only where shapes meet.
    void Build(float height = 0.f, bool gravity = true) {
        LoadScene([=, this](Scene& s) {
            Ground(s);
            SceneObject& heli = s.CreateObject("heli");
            heli.transform().SetLocalPosition({0.f, height + (height > 0.f ? 0.5f : 0.6f), 0.f});
            body = &heli.AddComponent<Rigidbody>();
            body->mass = kMass;
            body->SetUseGravity(gravity);
            heli.AddComponent<BoxCollider>().size = {2.f, 1.f, 4.f};
            sound = &heli.AddComponent<AudioSource>();
            controller = &heli.AddComponent<HelicopterController>();
            controller->HelicopterModel = body;
            controller->HelicopterSound = sound;
            main = &s.CreateObject("MainRotor", &heli).AddComponent<HeliRotorController>();
            tail = &s.CreateObject("TailRotor", &heli).AddComponent<HeliRotorController>();
            tail->RotateAxis = HeliRotorController::Axis::X;
            controller->MainRotorController = main;
            controller->SubRotorController = tail;
            lever = &s.CreateObject("LiftSlider").AddComponent<Slider>();
            lever->value = 0.5f;
            controller->upSlider = lever;
            stick = &s.CreateObject("HeliJoystick").AddComponent<Joystick>();
            controller->joy = stick;
        });
    }
    // Up in the air with no contact and no gravity: the stick acts, nothing pulls it down.
    void BuildAirborne() {
        Build(50.f, false);
        controller->IsOnGround = false;
    }
    float Height() { return body->GetTransform().position().y; }

    Rigidbody* body = nullptr;
    AudioSource* sound = nullptr;
    HelicopterController* controller = nullptr;
    HeliRotorController* main = nullptr;
    HeliRotorController* tail = nullptr;
    Slider* lever = nullptr;
    Joystick* stick = nullptr;
};

TEST_F(HelicopterControllerTest, LeverUpFiftyStepsGivesSevenAndAHalfAndDownEndsAtZero) {
    Build();
    lever->value = 1.f;
    Steps(50);
    EXPECT_NEAR(controller->EngineForce(), 7.5f, 1e-4f);
    EXPECT_NEAR(main->RotarSpeed(), 600.f, 1e-2f);
    EXPECT_NEAR(tail->RotarSpeed(), 300.f, 1e-2f);
    EXPECT_NEAR(sound->pitch, 7.5f / 40.f, 1e-5f);

    lever->value = 0.f;
    Steps(37);
    EXPECT_NEAR(controller->EngineForce(), 0.1f, 1e-3f);  // still above zero
    Steps(1);                                             // the 38th would go below
    EXPECT_EQ(controller->EngineForce(), 0.f);
    EXPECT_EQ(main->RotarSpeed(), 0.f);
    EXPECT_EQ(tail->RotarSpeed(), 0.f);
    EXPECT_EQ(sound->pitch, 0.f);
    Steps(10);
    EXPECT_EQ(controller->EngineForce(), 0.f);
}

TEST_F(HelicopterControllerTest, LeverZonesRaiseHoldOrLowerTheForceEachStep) {
    struct Case {
        float lever;
        float change;  // per step, from 5
    };
    const Case cases[] = {{1.f, 0.15f}, {0.61f, 0.15f}, {0.6f, 0.f}, {0.5f, 0.f},
                          {0.4f, 0.f},  {0.39f, -0.2f}, {0.f, -0.2f}};
    for (const Case& k : cases) {
        SCOPED_TRACE("lever " + std::to_string(k.lever));
        SetUp();
        Build();
        controller->SetEngineForce(5.f);
        lever->value = k.lever;
        Steps(4);
        EXPECT_NEAR(controller->EngineForce(), 5.f + 4.f * k.change, 1e-5f);
    }
}

TEST_F(HelicopterControllerTest, LiftFadesWithHeightAndIsNothingFromEffectiveHeightUp) {
    struct Case {
        float height;  // m, of the body's origin
        float lift;    // m/s^2 with an engine force of 20
    };
    const Case cases[] = {{0.f, 20.f},  {25.f, 15.f}, {50.f, 10.f}, {99.f, 0.2f},
                          {100.f, 0.f}, {150.f, 0.f}, {-3.f, 20.f}};
    for (const Case& k : cases) {
        SCOPED_TRACE("height " + std::to_string(k.height));
        SetUp();
        Build(k.height - 0.5f, false);
        controller->IsOnGround = false;
        controller->SetEngineForce(20.f);
        EXPECT_NEAR(controller->LiftAt(k.height), k.lift, 1e-4f);
        if (k.height < 1.f) continue;  // resting on the plate: the contact holds it
        Steps(1);
        // The force is per unit of mass: the body gains lift x dt whatever it weighs.
        EXPECT_NEAR(body->velocity().y, k.lift * kStep, 1e-4f);
    }
    SetUp();
    Build(150.f, false);
    controller->SetEngineForce(1e6f);
    Steps(20);
    EXPECT_NEAR(body->velocity().y, 0.f, 1e-6f);
}

TEST_F(HelicopterControllerTest, LiftsOffOnceTheEngineBeatsGravityHoversAndLands) {
    Build();
    body->drag = 1.f;  // air: without it the hover would swing back down to the ground
    Steps(25);
    EXPECT_TRUE(controller->IsOnGround);
    const float rest = Height();
    lever->value = 1.f;
    Steps(65);  // 9.75: not yet the 9.81 of gravity
    EXPECT_LT(controller->EngineForce(), 9.81f);
    EXPECT_NEAR(Height(), rest, 0.01f);
    EXPECT_TRUE(controller->IsOnGround);
    Steps(15);            // 12
    lever->value = 0.5f;  // released: the force holds
    Steps(500);
    EXPECT_NEAR(controller->EngineForce(), 12.f, 1e-3f);
    EXPECT_FALSE(controller->IsOnGround);
    // Lift and weight balance where 12 x (1 - h/100) = 9.81, about 18 m up; it swings around it.
    EXPECT_GT(Height(), 5.f);
    EXPECT_LT(Height(), 40.f);

    lever->value = 0.f;
    Steps(70);
    EXPECT_EQ(controller->EngineForce(), 0.f);
    lever->value = 0.5f;
    Steps(300);
    EXPECT_TRUE(controller->IsOnGround);
    EXPECT_NEAR(Height(), rest, 0.05f);
}

TEST_F(HelicopterControllerTest, StickDeadZonesAreFivePixelsForwardAndTwelveSideways) {
    struct Case {
        const char* name;
        int h, v;      // px
        Vector2 move;  // hMove after one step
    };
    const Case cases[] = {
        {"5 up", 0, 5, {0.f, 0.f}},
        {"6 up", 0, 6, {0.f, kStep}},
        {"5 down", 0, -5, {0.f, 0.f}},
        {"6 down", 0, -6, {0.f, -kStep}},
        {"12 right", 12, 0, {0.f, 0.f}},
        {"13 right", 13, 0, {0.01f, 0.f}},
        {"12 left", -12, 0, {0.f, 0.f}},
        {"13 left", -13, 0, {-0.01f, 0.f}},
        {"full corner", 100, 100, {0.01f, kStep}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SetUp();
        BuildAirborne();
        stick->h = k.h;
        stick->v = k.v;
        Steps(1);
        EXPECT_FLOAT_EQ(controller->hMove.x, k.move.x);
        EXPECT_FLOAT_EQ(controller->hMove.y, k.move.y);
    }
}

TEST_F(HelicopterControllerTest, ForwardRampsToFullInFiftyStepsTurnInAHundredAndBothDecay) {
    BuildAirborne();
    stick->v = 100;
    stick->h = 100;
    Steps(50);
    EXPECT_NEAR(controller->hMove.y, 1.f, 1e-5f);
    EXPECT_NEAR(controller->hMove.x, 0.5f, 1e-5f);
    Steps(50);
    EXPECT_EQ(controller->hMove.y, 1.f);  // held at full
    EXPECT_NEAR(controller->hMove.x, 1.f, 1e-5f);
    stick->v = 0;
    stick->h = 0;
    Steps(50);  // both decay by dt a step
    EXPECT_NEAR(controller->hMove.y, 0.f, kStep);
    EXPECT_NEAR(controller->hMove.x, 0.f, kStep);
}

TEST_F(HelicopterControllerTest, OnTheGroundTheStickNeitherMovesNorTurnsIt) {
    Build();
    Steps(25);
    ASSERT_TRUE(controller->IsOnGround);
    const Vector3 at = body->GetTransform().position();
    const float yaw = body->GetTransform().rotation().Yaw();
    stick->h = 100;
    stick->v = 100;
    Steps(100);
    EXPECT_EQ(controller->hMove, (Vector2{0.f, 0.f}));
    EXPECT_NEAR(Vector3::Distance(body->GetTransform().position(), at), 0.f, 0.01f);
    EXPECT_NEAR(body->GetTransform().rotation().Yaw(), yaw, 0.01f);
}

TEST_F(HelicopterControllerTest, WhatTheStickSaysInOneStepActsFromTheNextOn) {
    BuildAirborne();
    stick->v = 100;
    Steps(1);  // lift, move and tilt ran before the stick was read
    EXPECT_FLOAT_EQ(controller->hMove.y, kStep);
    EXPECT_EQ(body->velocity().z, 0.f);
    EXPECT_EQ(controller->hTilt.y, 0.f);
    Steps(1);
    EXPECT_GT(body->velocity().z, 0.f);
    EXPECT_FLOAT_EQ(controller->hTilt.y, kStep * kStep * controller->ForwardTiltForce);
}

TEST_F(HelicopterControllerTest, FliesForwardNoseDownTurnsRightBankedAndBackOnlyByItsTilt) {
    BuildAirborne();
    controller->SetEngineForce(9.81f);
    stick->v = 100;
    Steps(250);
    const Vector3 pose = body->GetTransform().localRotation().EulerAngles();
    EXPECT_NEAR(pose.x, controller->hTilt.y, 1e-2f);  // pitched nose down
    EXPECT_GT(controller->hTilt.y, 10.f);
    EXPECT_GT(body->velocity().z, 5.f);

    stick->v = 0;
    stick->h = 100;
    const float before = body->GetTransform().rotation().Yaw();
    Steps(40);
    EXPECT_GT(body->angularVelocity().y, 0.f);
    EXPECT_GT(body->GetTransform().rotation().Yaw(), before + 2.f);  // towards +x: right
    EXPECT_GT(controller->hTilt.x, 0.1f);
    EXPECT_LT(body->GetTransform().localRotation().EulerAngles().z, -0.1f);  // banked right

    SetUp();
    BuildAirborne();
    controller->SetEngineForce(9.81f);
    stick->v = -100;
    Steps(200);
    EXPECT_EQ(controller->hMove.y, -1.f);
    EXPECT_LT(body->velocity().z, -0.5f);  // the lift, tilted back, is all that pushes
    EXPECT_LT(controller->hTilt.y, -5.f);
}

TEST_F(HelicopterControllerTest, AnyContactGroundsItAndAnyEndingContactLiftsIt) {
    BuildAirborne();
    controller->OnCollisionEntered(Collision{});
    EXPECT_TRUE(controller->IsOnGround);
    controller->OnCollisionEntered(Collision{});
    controller->OnCollisionExited(Collision{});  // not counted: one ending is enough
    EXPECT_FALSE(controller->IsOnGround);
}

TEST_F(HelicopterControllerTest, TailSpinsAtHalfTheMainRateUntilTheMainReachesItsLimit) {
    Build();
    struct Case {
        float force;
        float main, tail, pitch;
    };
    const Case cases[] = {
        {0.f, 0.f, 0.f, 0.f},
        {7.5f, 600.f, 300.f, 0.1875f},
        {37.5f, 3000.f, 1500.f, 0.9375f},
        {48.f, 3000.f, 1920.f, 1.2f},
        {75.f, 3000.f, 3000.f, 1.2f},
        {500.f, 3000.f, 3000.f, 1.2f},
        {-4.f, 0.f, 0.f, 0.f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("engine force " + std::to_string(k.force));
        controller->SetEngineForce(k.force);
        EXPECT_EQ(controller->EngineForce(), k.force);
        EXPECT_FLOAT_EQ(main->RotarSpeed(), k.main);
        EXPECT_FLOAT_EQ(tail->RotarSpeed(), k.tail);
        EXPECT_FLOAT_EQ(sound->pitch, k.pitch);
    }
}

}  // namespace
}  // namespace patrol
