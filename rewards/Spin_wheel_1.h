#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace patrol {

class Collider2D;
class Rigidbody2D;

// The detecting body of a physics wheel (its pointer): the tag of the sector body it touches
// names the prize, paid by the wallet by the prize table(s) the scene selects.
class Spin_wheel_1 : public Component {
    PATROL_COMPONENT(Spin_wheel_1)

    bool random_spinwheel = false;     // coins-only table
    bool diamonds_Spin_wheel = false;  // diamonds, gems and coins
    bool WheelStar = false;            // empty, coins, or all three currencies

    // One result for the sector tagged `tag`.
    void Judge(const std::string& tag);

    void OnCollisionEntered2D(const Collision2D& collision) override;
    void OnTriggerEntered2D(Collider2D& other) override;
};

// The pointer of one reel of the two-reel game: reports the symbol it stops on to the wallet.
class PrioritiesWheel : public Component {
    PATROL_COMPONENT(PrioritiesWheel)

    static constexpr float kCompareDelaySeconds = 1.f;

    bool string1 = false;  // the reel that writes the wallet's string1 and starts the judgement

    void Report(const std::string& tag);

    void OnCollisionEntered2D(const Collision2D& collision) override;
    void OnTriggerEntered2D(Collider2D& other) override;
};

// What makes a physics wheel a game: a spin button charges one spin through the wallet and
// sends each wheel off at a random speed; Box2D's angular damping brings it to rest, and the
// wheel's detecting body is switched on there, so exactly the sector under it reports.
class PhysicsWheelSpinner : public Component {
    PATROL_COMPONENT(PhysicsWheelSpinner)

    std::vector<Ref<Rigidbody2D>> wheels;    // spun together by one spin
    std::vector<Ref<Collider2D>> detectors;  // one per wheel, off while it turns
    float minSpeed = 1440.f;                 // degrees/s at the start of a spin
    float maxSpeed = 2160.f;                 // degrees/s
    float restSpeed = 6.f;                   // degrees/s below which a wheel counts as stopped
    bool chargesSpin = true;                 // charge the wallet's spin price (TaptoSpin) per spin
    Ref<SceneObject> spinButton;             // made non-interactable while a wheel turns

    void Spin();
    bool Spinning() const;

    void OnPhysicsStep() override;
    void OnFrame() override;

private:
    std::vector<bool> turning_;
};

}  // namespace patrol
