#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace patrol {

class HelicopterController;
class SceneObject;
class Text;

// What a pilot needs to read off the screen, on the flown helicopter: its height and climb, and
// one line of advice: over the pad (and low enough to set down), why a touchdown beside the pad
// does not count, and the edge of the world ahead. Once the mission is won it settles the
// helicopter upright on its skids instead of leaving it tilted the way it was flying.
class FlightAid : public Component {
    PATROL_COMPONENT(FlightAid)

    static constexpr float kLowEnough = 8.f;     // m above the pad from which to set down
    static constexpr float kEdgeWarning = 60.f;  // m from the world's edge where it warns
    static constexpr float kSettledIdle = 8.3f;  // m/s^2, the engine once won: short of lifting

    // The advice lines, as the player reads them.
    static constexpr const char* kOverPadLow = "Over the pad: set it down";
    static constexpr const char* kOverPadHigh = "Over the pad: come down";
    static constexpr const char* kEdge = "Edge of the map: turn back";

    Ref<HelicopterController> flight;
    Ref<SceneObject> pad;    // the landing volume: its box collider is the pad that counts
    Ref<Text> heightText;    // "Height 12 m  +1.5 m/s"
    Ref<Text> attitudeText;  // "Nose 5° down  Bank 10° left"
    Ref<Text> adviceText;    // one line of advice, empty when there is none
    // A disc kept on the ground under the helicopter, where it would touch down: pad-green over
    // the pad, white elsewhere. Its renderer's colour is set each frame.
    Ref<SceneObject> ring;
    Color ringOverPad{0.2f, 1.f, 0.35f, 0.55f};
    Color ringElsewhere{1.f, 1.f, 1.f, 0.25f};
    Vector2 worldMin;  // m, the ground's corners (x, z)
    Vector2 worldMax;
    float groundY = 0.f;  // m, world height of the ground

    void OnEnabled() override;  // the ring shows with the helicopter
    void OnDisabled() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

    // The advice for a helicopter at `at` (origin under the rotor mast), `grounded` or not.
    std::string Advice(Vector3 at, bool grounded) const;
    // Whether `at` lies over the pad's footprint, and the height of `at` above the pad's top.
    bool OverPad(Vector3 at) const;
    float AbovePad(Vector3 at) const;
    // The attitude line for a body turned by `rotation`: the nose's pitch and the bank, in
    // whole degrees, level reading 0 with no side.
    static std::string Attitude(Quaternion rotation);
    // The line that says why a touchdown `metres` from the pad does not count.
    static std::string LandedBeside(float metres);

private:
    bool flown_ = false;  // off the ground since the mission started: a touchdown is a landing
};

}  // namespace patrol
