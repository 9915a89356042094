#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace patrol {

class AudioSource;
class SceneObject;

// A trigger volume of a stunt course. What it does when the player passes is chosen by
// keywords in its own object's name, tested in a fixed order; every keyword the name holds
// applies. Only an object tagged "Player" sets the course in motion.
//
//   "default"              coin: sound, particles, the volume is gone
//   "Circle"               ring: sound, particles, the volume is gone
//   "bridge_stick-triiger" 0.2 s later the bridge section holding the volume falls
//   "bridgeAnimator"       the bridge's animation starts
//   "GoDownPlank"          the lowering plank starts
//   "GoUpPlank"            both planks start, the lowering one first
//   "OffsetTrue", "OffsetFalse"  the volume is gone
//   "WaterColorQuad"       a log line only
//   "fireopener"           every fire opener switches on, in order
class triggerscript : public Component {
    PATROL_COMPONENT(triggerscript)

    static constexpr float kBridgeDelay = 0.2f;  // s from entry to the bridge section's fall

    Ref<SceneObject> rotatingPlane;   // unused
    Ref<SceneObject> bridgeAnimator;  // its (or its nearest ancestor's) animator is switched on
    Ref<SceneObject> downPlank;       // the lowering plank, same lookup
    Ref<SceneObject> upPlank;         // the rising plank, same lookup
    Ref<SceneObject> Hitparticle;     // burst shown for a coin
    Ref<SceneObject> Hitparticle1;    // burst shown for a ring
    Ref<AudioSource> checkpointClip;  // sound of a ring
    Ref<AudioSource> coinAudio;       // sound of a coin
    Ref<SceneObject> mainCamera;      // unused
    std::vector<Ref<SceneObject>> fireOpeners;  // switched on together

    void OnTriggerEntered(Collider& other) override;
    // The bridge section holding this volume starts to fall (delayed call "bridgeRigidBody1").
    void bridgeRigidBody1();

private:
    static void StartAnimator(const Ref<SceneObject>& object);
};

}  // namespace patrol
