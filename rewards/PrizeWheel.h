#pragma once

#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/EventList.h"
#include "platform/Ref.h"
#include "rewards/MiniGame.h"

namespace patrol {

struct AudioClip;
class Collider2D;

// A reward slice of the prize wheel. Wheel rewards stay visible: showing and hiding do nothing.
class PrizeWheel_Reward : public MiniGame_Reward {
    PATROL_COMPONENT(PrizeWheel_Reward)

    Ref<SceneObject> _Content;      // the reward's picture
    bool _RotateContent = true;     // false: the picture stays upright while the wheel turns
    Ref<SceneObject> _Separator;    // the line at the slice's start
    EventList<float> _OnSliceFill;  // receives the slice's share of the wheel, 0 to 1

    void Show(SceneObject* parent) override;
    void Hide() override;
};

// The prize-wheel mini-game: a wheel of reward slices with a peg at every border; a spin
// accelerates for _SpeedUpTime, brakes on a power curve and stops on a slice drawn before.
class PrizeWheel : public MiniGame {
    PATROL_COMPONENT(PrizeWheel)

    enum class SelectorDirection { Top = 0, Right = 1, Bottom = 2, Left = 3 };
    static constexpr float kLockSeconds = 2.4f;  // the wheel's touch areas after a spin starts
    static constexpr float kTurnBackSeconds = 2.f;
    static constexpr float kTurnBackSpeedUp = 1.f;
    static constexpr float kSnapDegrees = 0.5f;
    static constexpr float kMaxSelectorTilt = 35.f;  // degrees the pointer can be pushed

    Ref<SceneObject> NoEnoughTries;     // shown when the try counter is at 0
    std::vector<Ref<Collider2D>> coll;  // touch areas locked for kLockSeconds after a spin
    Ref<SceneObject> _Wheel;            // the rotating wheel
    Ref<SceneObject> _Selector;         // the pointer
    bool _RotateSelector = false;       // the pointer turns instead of the wheel
    SelectorDirection _SelectorDirection = SelectorDirection::Top;
    bool _AnchorSelectorToCenter = false;
    bool _Elements_EqualDistribution = false;
    float _Elements_Spread = 0.f, _Elements_Offset = 0.f;  // degrees
    bool _CenterOnElement = false;
    float _Rotation_MinCycles = 2.f, _Rotation_MaxCycles = 4.f;
    float _Rotation_MinTime = 3.f, _Rotation_MaxTime = 4.f;  // s
    float _SpeedUpTime = 0.2f;                               // s
    float _Friction = 5.f;
    float _SelectorElasticDuration = 1.f, _SelectorElasticAmplitud = 0.f,
          _SelectorElasticPeriod = 0.f;
    float _Sound_KnotCollision_MinVolume = 0.2f, _Sound_KnotCollision_MaxVolume = 1.f;
    std::vector<std::shared_ptr<AudioClip>> _Sound_KnotCollision;  // peg sounds
    EventList<> _OnStartSpinning;
    EventList<int> _OnFinishSpinning;
    float _TimeCollectReward = 0.f, _TimeNewRound = 0.f;  // s; negative = never
    int mForceReward = -1;

    // Layout of the wheel (pixels): where the pictures and the pegs sit, and their sizes.
    float _ContentRadius = 130.f;
    float _PegRadius = 190.f;
    float _PegSize = 14.f;
    float _SelectorWidth = 24.f;
    Ref<SceneObject> _PegPrefabParent;  // pegs are created under this object (the wheel)

    void StartSpinning();
    void StartSpinning(int forceReward);
    void EnableCol();

    void ApplyLayout() override;
    void FilterRewards() override;
    void StartRound() override;

    bool Spinning() const { return mSpinning; }
    // The slice of each available reward, in degrees: its start (clockwise from the pointer at
    // the wheel's rest angle) and its width.
    const std::vector<float>& SliceWidths() const { return mSliceWidths; }
    // The angle the wheel turns through while one peg touches the pointer.
    float PegMargin() const;
    // The spin curve: progress 0 to 1 at time fraction t of a spin of `seconds`.
    static float SpinProgress(float t, float seconds, float speedUpSeconds, float friction);
    // The target of a spin: the reward index and the wheel angle (degrees) that shows it.
    struct Target {
        int index = -1;
        float angle = 0.f;
    };
    Target ChooseTarget(int forceReward) const;

private:
    Routine Spin(Target target);
    float BaseAngle() const;
    float CurrentAngle() const;
    void SetAngle(float degrees);
    float PegTilt(float wheelAngle) const;
    std::vector<float> mSliceWidths;
    std::vector<Ref<SceneObject>> mPegs;
    bool mSpinning = false;
};

}  // namespace patrol
