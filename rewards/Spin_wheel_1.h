#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "rewards/PendingPrize.h"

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

    // One result for the sector tagged `tag`: the turn in flight pays what it drew, otherwise
    // the prize of the tag is paid now. The detecting body then stands down until the next
    // spin, so a pointer on a border is one result, not two.
    void Judge(const std::string& tag);
    // The prize of the sector tagged `tag` by the selected tables, drawn now.
    std::vector<PrizePart> PrizeFor(const std::string& tag) const;

    void OnCollisionEntered2D(const Collision2D& collision) override;
    void OnTriggerEntered2D(Collider2D& other) override;
};

// The pointer of one reel of the two-reel game: reports the symbol it stops on to the wallet.
class PrioritiesWheel : public Component {
    PATROL_COMPONENT(PrioritiesWheel)

    static constexpr float kCompareDelaySeconds = 1.f;

    bool string1 = false;  // the reel that writes the wallet's string1 and starts the judgement

    // Reports the reel's symbol once per spin (the detecting body stands down after it).
    void Report(const std::string& tag);

    void OnCollisionEntered2D(const Collision2D& collision) override;
    void OnTriggerEntered2D(Collider2D& other) override;
};

// What makes a physics wheel a game: the spin button draws where each wheel stops and what that
// pays, charges the price with that prize owed in one commit, and sends each wheel off at the
// speed that brings it to rest there (worked out by coasting a private copy of its body);
// Box2D's angular damping brings it to rest, and the wheel's detecting body is switched on
// there, so exactly the drawn sector under it reports. Sectors are the wheel's child objects
// with a polygon collider and a tag, of equal width.
class PhysicsWheelSpinner : public Component {
    PATROL_COMPONENT(PhysicsWheelSpinner)

    std::vector<Ref<Rigidbody2D>> wheels;    // spun together by one spin
    std::vector<Ref<Collider2D>> detectors;  // one per wheel, off while it turns
    float minSpeed = 1440.f;                 // degrees/s at the start of a spin
    float maxSpeed = 2160.f;                 // degrees/s
    float restSpeed = 6.f;                   // degrees/s below which a wheel counts as stopped
    bool chargesSpin = true;                 // charge the wallet's spin price (TaptoSpin) per spin
    Ref<SceneObject> spinButton;             // made non-interactable while a wheel turns

    static constexpr float kSectorMargin = 0.3f;  // the drawn stop keeps this share of a
                                                  // sector's width from either border

    void Spin();
    bool Spinning() const;

    void OnPhysicsStep() override;
    void OnFrame() override;

    // Where wheel `i` was drawn to stop, in degrees as its body counts them (mod 360), and the
    // tag of the sector there; valid from a spin on.
    float PlannedStop(std::size_t i) const { return i < stops_.size() ? stops_[i] : 0.f; }
    const std::string& PlannedTag(std::size_t i) const;

private:
    // Draws wheel i's sector and its stop in it, and the start speed that gets it there.
    bool Plan(std::size_t i, std::string& tag, float& stop, float& speed);
    std::vector<bool> turning_;
    std::vector<bool> planned_;
    std::vector<float> stops_;
    std::vector<std::string> tags_;
};

}  // namespace patrol
