#pragma once

#include <cstdint>
#include <memory>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Routine.h"

namespace patrol {

class Animation;
class AudioSource;
class Rigidbody;
struct AudioClip;

// The animal the player walks in the animal missions. Each physics step it moves the body from
// the virtual axes "Vertical" and "Horizontal" (walk, run at 1.8 times the walking speed, walk
// backwards, turn on a strong sideways push); each frame it stands the body upright. Two
// one-shot actions, a kick and a rear-up, return to "Idle" on a timer. One sound source serves
// the footsteps and the actions.
class Human_Controller1 : public Component {
    PATROL_COMPONENT(Human_Controller1)

    static constexpr float kRunFactor = 1.8f;      // run speed over walking speed
    static constexpr float kWalkLimit = 0.5f;      // forward input up to which it walks
    static constexpr float kTurnThreshold = 0.8f;  // |Horizontal| beyond which it turns
    static constexpr float kStepPitch = 0.5f;      // footstep loop pitch
    static constexpr float kKickSeconds = 1.0f;    // s until a kick returns to idle
    static constexpr float kRearUpSeconds = 2.7f;  // s until the "Up" action returns to idle
    static constexpr float kWallSlope = 0.5f;      // up-share of a surface's normal below which
                                                   // it is a wall, not a ramp

    float moveSpeed = 0.f;  // m/s walking; set by the scene
    float turnSpeed = 0.f;  // degrees/s; set by the scene
    bool forward = false;   // acts like a forward input; nothing sets it
    bool backward = false;  // acts like a backward input; nothing sets it
    bool left = false;      // turns right (positive angle); nothing sets it
    bool right = false;     // turns left (negative angle); nothing sets it
    bool stop = false;      // unused
    float axis = 0.f;       // last walking-forward input, at most 0.5; recorded only
    int countgifts = 0;     // unused

    Animation* Person = nullptr;          // own object's clips, from the first frame
    Rigidbody* rb = nullptr;              // own object's body, from the first frame
    AudioSource* _audiosource = nullptr;  // own object's one source, from the first frame
    bool checksound = false;  // an action sounded: the next forward step restarts the footsteps

    std::shared_ptr<AudioClip> walk;  // footstep loop
    std::shared_ptr<AudioClip> _up;   // sound of the "Up" action
    std::shared_ptr<AudioClip> kick;  // sound of the kick

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

    // Stand still: "Idle", sound off. Reached through the mission controller's PlayIdle.
    void up();
    void Kick();
    void _downstate();

    // The timed ends of the rear-up (2.7 s) and of the kick (1.0 s).
    Routine wait();
    Routine wait1();

    // How much of a step of `step` m (along the ground) the body can take from `from` without
    // walking into a wall: the part into any wall within reach is taken off, so it slides along
    // it. Moving to a position does not stop at what lies between, so without this the body
    // walks through a carrier's thin walls and under its deck, where no zone finds it.
    Vector3 Unblocked(Vector3 from, Vector3 step) const;

private:
    std::uint64_t steppedFrame_ = 0;  // the frame of the last physics step
    bool pendingA_ = false;           // a press of A or D not yet seen by a physics step
    bool pendingD_ = false;

    void FadeTo(const char* clip);
    void Footsteps(bool restart);
};

}  // namespace patrol
