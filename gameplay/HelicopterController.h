#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace patrol {

class AudioSource;
class HeliRotorController;
class Joystick;
class Rigidbody;
class SceneObject;
class Slider;

// Flies the helicopter from two touch controls: the spring-back lift lever `upSlider` and the
// on-screen stick `joy`. Every physics step runs, in this order, the lift, the move and the tilt
// of the body, then reads the controls, so what is read in one step acts from the next one on.
// Lives on the helicopter's own object, where the body's collisions are reported: any contact
// that starts grounds it (only the lever acts then), any contact that ends makes it airborne.
class HelicopterController : public Component {
    PATROL_COMPONENT(HelicopterController)

    // The lever's zones (value 0 to 1): above kLeverUp the engine force rises, below
    // kLeverDown it falls; the released lever rests at 0.5, in between, and holds it.
    static constexpr float kLeverUp = 0.6f;
    static constexpr float kLeverDown = 0.4f;
    static constexpr float kEngineRise = 0.15f;  // engine force per step, lever up
    static constexpr float kEngineFall = 0.2f;   // engine force per step, lever down
    // Stick offsets, in whole pixels, from which it counts: forward/back and turning.
    static constexpr int kStickForward = 6;
    static constexpr int kStickTurn = 13;
    static constexpr float kTurnRamp = 0.01f;      // turn input per step while the stick is over
    static constexpr float kMainRotorRate = 80.f;  // rotor degrees/s per unit of engine force
    static constexpr float kTailRotorRate = 40.f;
    static constexpr float kSoundPitchPerForce = 1.f / 40.f;
    static constexpr float kMaxSoundPitch = 1.2f;

    Ref<AudioSource> HelicopterSound;  // engine sound; only its pitch is driven
    Ref<SceneObject> ControlPanel;     // keyboard control panel; kept, not read
    Ref<Rigidbody> HelicopterModel;    // the helicopter's body
    Ref<HeliRotorController> MainRotorController;
    Ref<HeliRotorController> SubRotorController;  // tail rotor
    float TurnForce = 3.f;              // yaw strength, and how fast the yaw command follows (1/s)
    float ForwardForce = 10.f;          // m/s^2 of forward thrust at full forward input
    float ForwardTiltForce = 20.f;      // degrees of nose-down pitch at full forward input
    float TurnTiltForce = 30.f;         // degrees of roll at full turn input
    float EffectiveHeight = 100.f;      // m of world height where the lift has faded to nothing
    float turnTiltForcePercent = 1.5f;  // turn scale while flying forward (1.5 - forward input)
    float turnForcePercent = 1.3f;      // direct yaw torque from the stick (per unit of mass)
    Ref<Slider> upSlider;               // the lift lever, 0 to 1
    Ref<Joystick> joy;                  // the stick; its pixel offsets h and v are read
    float _engineForce = 0.f;           // m/s^2 of lift at the ground, through EngineForce
    Vector2 hMove;                      // control state: x turn, y forward, each -1 to 1
    Vector2 hTilt;                      // degrees: x roll source, y pitch
    float hTurn = 0.f;                  // yaw command
    bool IsOnGround = true;             // true while touching anything

    float EngineForce() const { return _engineForce; }
    // Sets the rotors' rates and the sound's pitch from the force, then stores it.
    void SetEngineForce(float force);

    void OnPhysicsStep() override;
    void OnCollisionEntered(const Collision& collision) override;
    void OnCollisionExited(const Collision& collision) override;

    // The four parts of a physics step, in their order; dt is the step's length in seconds.
    // The handles are read once per step and passed down (each read checks the target's life),
    // and so is the body's rotation, which the lift and the move both push along.
    void LiftStep(Rigidbody& body, Quaternion rotation);
    void MoveStep(Rigidbody& body, Quaternion rotation, float dt);
    void TiltStep(Rigidbody& body, float dt);
    void InputStep(Rigidbody* body, const Slider* lever, const Joystick* stick, float dt);

    // What the lift step pushes up with at a world height, per unit of mass (m/s^2).
    float LiftAt(float height) const;
};

}  // namespace patrol
