#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"

namespace patrol {

class Engine;

enum class NavDirection { Up, Down, Left, Right };

// The box to move to from `from` (canvas px, origin bottom-left) in `direction`: the nearest
// whose centre lies beyond `from`'s (and, unless the two overlap across the direction, less
// than twice as far sideways), being in line counting for more than closeness along it.
// Nothing when no box lies that way. With no `from` (the first press), the box nearest the
// middle of the screen, whatever the direction.
std::optional<std::size_t> PickInDirection(const std::vector<UiRect::Box>& boxes,
                                           std::optional<std::size_t> from, NavDirection direction);

// A held stick as steps of focus: one on leaving the dead zone, then after a pause one every
// repeat interval while it stays pushed the same way.
class StickRepeat {
public:
    static constexpr float kDeadZone = 0.5f;      // share of the travel, on the stronger axis
    static constexpr float kFirstDelay = 0.4f;    // s before a held stick repeats
    static constexpr float kRepeatEvery = 0.15f;  // s between repeats

    // `x` right and `y` up, each -1 to 1; `dt` s since the previous call.
    std::optional<NavDirection> Update(float x, float y, float dt);
    // While the stick drives: where it is pushed now takes no step, until it is let go or
    // turned another way.
    void Hold(float x, float y);

private:
    std::optional<NavDirection> held_;
    float untilNext_ = 0.f;
};

// A control that keyboard or controller focus may rest on, and the point a press aims at.
struct FocusCandidate {
    SceneObject* control;
    UiRect::Box box;
    Vector2 probe;  // a point of the control where the UI's hit test finds it
};

// The buttons a click could press right now: shown, interactable, and not covered where the
// probe lands (the hit test the pointer uses decides), in drawing order.
std::vector<FocusCandidate> FocusCandidates(Engine& engine);

// Keyboard and controller focus on the buttons of the screen that is up. Nothing is focused
// until a direction is pressed; a press of the focused button goes down the pointer's own path,
// so it does exactly what a click there does.
class FocusNav {
public:
    static constexpr int kPointerId = 9;  // apart from the mouse's, so a held mouse stays held

    // Whether the arrows and the d-pad are free to move focus: everywhere but a mission in
    // progress, where they drive (its pause, game-over and level-complete panels free them).
    static bool Navigable(Engine& engine);

    // Focus to the nearest button in `direction` (or onto the screen, when none has it).
    void Move(Engine& engine, NavDirection direction);
    // Queues a press and release on the focused button; false when nothing is focused.
    bool Activate(Engine& engine);
    void Drop() {
        focused_ = nullptr;
        waiting_ = nullptr;
    }
    // Hides the ring for now (something covers the screen), to come back on the same button
    // at the first Check that finds it pressable.
    void Rest() {
        if (focused_) waiting_ = focused_;
        focused_ = nullptr;
    }
    // Once a frame: a focus whose button went away or whose screen changed is dropped; when
    // its own press put another button in its place, the focus moves onto that one. A button
    // still shown but disabled or covered for now (a spin in progress) keeps the ring waiting
    // on it: hidden, and back on it as soon as it can be pressed again (a direction moves on
    // from there meanwhile).
    void Check(Engine& engine);
    SceneObject* Focused() const { return focused_.Get(); }

private:
    Ref<SceneObject> focused_;
    Ref<SceneObject> waiting_;     // shown but not pressable now; the ring returns to it
    const void* scene_ = nullptr;  // the scene the focus was taken on
    Ref<SceneObject> pressed_;     // the button last pressed through focus
    Vector2 pressedAt_;            // the centre of its box then
};

}  // namespace patrol
