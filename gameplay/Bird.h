#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace patrol {

class Animator;

// One bird of a flock: wobbles on each axis on its own phase and, each time its animator
// comes back to the "NewAnim" state, picks the next wing animation by the "AnimNum" parameter.
class Bird : public Component {
    PATROL_COMPONENT(Bird)
    int animCount = 2;                                           // highest animation number chosen
    float speedX = 0.f, speedY = 0.f, speedZ = 0.f;              // degrees/s of phase per axis
    float amplitudeX = 0.f, amplitudeY = 0.f, amplitudeZ = 0.f;  // m of wobble per axis
    Animator* anim = nullptr;                        // own object's animator, from the first frame
    bool canChangeAnim = false;                      // armed once the animator has left "NewAnim"
    float angleX = 0.f, angleY = 0.f, angleZ = 0.f;  // degrees, current phases
    Vector3 lastPosition;                            // the wobble offset applied last

    Vector3 Offset() const;

    void OnFirstFrame() override;
    // Runs after the animator's own frame step (the scene adds the animator first).
    void OnFrame() override;
};

}  // namespace patrol
