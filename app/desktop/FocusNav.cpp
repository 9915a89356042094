#include "app/desktop/FocusNav.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Manager.h"
#include "gameplay/PoliceGamePlay.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Scene.h"

namespace patrol {

namespace {

Vector2 Centre(const UiRect::Box& b) {
    return (b.min + b.max) * 0.5f;
}

Vector2 Unit(NavDirection d) {
    switch (d) {
        case NavDirection::Up:
            return {0.f, 1.f};
        case NavDirection::Down:
            return {0.f, -1.f};
        case NavDirection::Left:
            return {-1.f, 0.f};
        case NavDirection::Right:
            return {1.f, 0.f};
    }
    return {};
}

// The box nearest the middle of the screen, where the eye rests (the first in drawing order
// of equals).
std::optional<std::size_t> NearestTheMiddle(const std::vector<UiRect::Box>& boxes) {
    const Vector2 middle{Canvas::kReferenceWidth / 2, Canvas::kReferenceHeight / 2};
    std::optional<std::size_t> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Vector2 d = Centre(boxes[i]) - middle;
        const float distance = d.x * d.x + d.y * d.y;
        // The 0.01 margin lets rounding noise pass as a tie, which the earlier box keeps.
        if (distance < bestDistance - 0.01f) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// The gap between two intervals; 0 when they overlap.
float Gap(float aMin, float aMax, float bMin, float bMax) {
    // At most one of the two differences is positive: 0..10 against 15..20 gives max(5, -20) = 5,
    // while overlapping intervals give none above 0.
    return std::max(0.f, std::max(bMin - aMax, aMin - bMax));
}

// Where a press aims on a control: its centre, else a quarter in from a corner, wherever a
// click there reaches the control itself (through the UI, or its 2D touch area: a chest).
std::optional<Vector2> Probe(const UiSystem& ui, SceneObject& control, const UiRect::Box& box) {
    const Vector2 c = Centre(box), q = (box.max - box.min) * 0.25f;
    for (Vector2 p : {c, c + Vector2{-q.x, q.y}, c + q, c - q, c + Vector2{q.x, -q.y}})
        if (ui.PointerReceiver(p) == &control) return p;
    return std::nullopt;
}

// A control qualifies only if it is active, has an enabled and interactable button, a box with
// positive area and a point that a press would reach. Activate and Check reuse this test, so focus
// and press agree on what is pressable.
std::optional<FocusCandidate> AsCandidate(const UiSystem& ui, SceneObject& o) {
    if (!o.ActiveInHierarchy()) return std::nullopt;
    const auto* button = o.GetComponent<Button>();
    const auto* rect = o.GetComponent<UiRect>();
    if (!button || !button->IsActiveAndEnabled() || !button->interactable || !rect)
        return std::nullopt;
    const UiRect::Box box = rect->ScreenBox();
    if (!(box.max.x > box.min.x && box.max.y > box.min.y)) return std::nullopt;
    if (auto probe = Probe(ui, o, box)) return FocusCandidate{&o, box, *probe};
    return std::nullopt;
}

// A parent comes before its children, and an inactive object cuts off its whole subtree. This
// order decides ties in the picks.
void Collect(const UiSystem& ui, SceneObject& o, std::vector<FocusCandidate>& out) {
    if (!o.ActiveInHierarchy()) return;
    if (auto c = AsCandidate(ui, o)) out.push_back(*c);
    for (Transform* child : o.transform().Children()) Collect(ui, child->Owner(), out);
}

bool Up(const Ref<SceneObject>& panel) {
    return panel && panel->ActiveInHierarchy();
}

}  // namespace

std::optional<std::size_t> PickInDirection(const std::vector<UiRect::Box>& boxes,
                                           std::optional<std::size_t> from,
                                           NavDirection direction) {
    if (!from) return NearestTheMiddle(boxes);
    const UiRect::Box origin = boxes.at(*from);
    const Vector2 d = Unit(direction);
    const bool vertical = d.x == 0.f;
    const Vector2 o = Centre(origin);
    std::optional<std::size_t> best;
    float bestScore = std::numeric_limits<float>::max();
    float bestOffset = bestScore;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (i == *from) continue;
        const UiRect::Box& b = boxes[i];
        const Vector2 delta = Centre(b) - o;
        const float ahead = delta.x * d.x + delta.y * d.y;
        // Centres less than one pixel ahead count as level or behind, so a move always makes
        // progress in its direction.
        if (ahead < 1.f) continue;
        // Along: from the facing edge; across: how far it sits out of line.
        const float along = vertical ? Gap(origin.min.y, origin.max.y, b.min.y, b.max.y)
                                     : Gap(origin.min.x, origin.max.x, b.min.x, b.max.x);
        const float across = vertical ? Gap(origin.min.x, origin.max.x, b.min.x, b.max.x)
                                      : Gap(origin.min.y, origin.max.y, b.min.y, b.max.y);
        const float aside = std::abs(vertical ? delta.x : delta.y);
        // Out of line, it must lie within a wide wedge that way: Right never climbs a column.
        if (across > 0.f && aside >= 2.f * ahead) continue;
        // Sitting out of line costs four times as much as distance: a box 50 ahead in line scores
        // 50 and beats one 20 ahead but 10 out of line, which scores 60.
        const float score = along + 4.f * across;
        const float offset = aside + ahead;
        // Near-equal scores, such as several overlapping boxes at 0, are settled by the smaller
        // centre offset, then by the earlier box.
        if (score < bestScore - 0.01f || (score < bestScore + 0.01f && offset < bestOffset)) {
            best = i;
            bestScore = score;
            bestOffset = offset;
        }
    }
    return best;
}

namespace {
// The larger axis must reach the dead zone and then decides the direction; an exact diagonal
// counts as vertical.
std::optional<NavDirection> StickDirection(float x, float y) {
    if (std::max(std::abs(x), std::abs(y)) < StickRepeat::kDeadZone) return std::nullopt;
    if (std::abs(x) > std::abs(y)) return x > 0.f ? NavDirection::Right : NavDirection::Left;
    return y > 0.f ? NavDirection::Up : NavDirection::Down;
}
}  // namespace

// Takes the stick's present direction as already handled. The infinite wait never runs down, so
// Update yields nothing until the direction changes or the stick is centred.
void StickRepeat::Hold(float x, float y) {
    held_ = StickDirection(x, y);
    untilNext_ = std::numeric_limits<float>::infinity();
}

std::optional<NavDirection> StickRepeat::Update(float x, float y, float dt) {
    const std::optional<NavDirection> now = StickDirection(x, y);
    // A new direction fires at once and starts the longer first wait. Centring the stick also
    // passes here and returns nothing, which lets the same direction fire again on the next push.
    if (now != held_) {
        held_ = now;
        untilNext_ = kFirstDelay;
        return now;
    }
    if (!now) return std::nullopt;
    untilNext_ -= dt;
    if (untilNext_ > 0.f) return std::nullopt;
    // Adding the interval instead of resetting it carries the overshoot over, so the average
    // repeat rate does not depend on frame length.
    untilNext_ += kRepeatEvery;
    return now;
}

std::vector<FocusCandidate> FocusCandidates(Engine& engine) {
    std::vector<FocusCandidate> out;
    for (Canvas* canvas : engine.Render().Canvases())
        if (canvas->IsActiveAndEnabled()) Collect(engine.Ui(), canvas->Owner(), out);
    return out;
}

bool FocusNav::Navigable(Engine& engine) {
    const Scene* scene = engine.Scenes().Active();
    if (!scene) return false;
    const PoliceGamePlay* mission = PoliceGamePlay::gamePlayScript.Get();
    // Without a mission in the active scene, the arrows are free for the menus.
    if (!mission || &mission->Owner().GetScene() != scene) return true;
    // A panel counts while its state holds: the pause panel shrinking away after Resume
    // already gives the arrows back to the driving.
    const Manager& state = Manager::Instance();
    if (state.pause) return Up(mission->pausePanel);
    return (state.gameOver || state.levelComplete) &&
           (Up(mission->gameOverPanel) || Up(mission->timeOverPanel) ||
            Up(mission->levelCompletePanel));
}

void FocusNav::Move(Engine& engine, NavDirection direction) {
    Check(engine);
    const std::vector<FocusCandidate> candidates = FocusCandidates(engine);
    std::vector<UiRect::Box> boxes;
    std::optional<std::size_t> from;
    for (const FocusCandidate& c : candidates) {
        if (c.control == focused_.Get()) from = boxes.size();
        boxes.push_back(c.box);
    }
    // A ring resting on a button that is busy for now moves from where it rests.
    if (!from && waiting_ && waiting_->ActiveInHierarchy())
        if (const auto* rect = waiting_->GetComponent<UiRect>()) {
            from = boxes.size();
            boxes.push_back(rect->ScreenBox());
        }
    if (auto pick = PickInDirection(boxes, from, direction); pick && *pick < candidates.size()) {
        focused_ = candidates[*pick].control;
        waiting_ = nullptr;
        scene_ = engine.Scenes().Active();
    }
}

bool FocusNav::Activate(Engine& engine) {
    Check(engine);
    SceneObject* o = focused_.Get();
    if (!o) return false;
    const auto candidate = AsCandidate(engine.Ui(), *o);
    if (!candidate) return false;
    pressed_ = o;
    // The centre is remembered rather than the probe, so Check can look for whatever button takes
    // this place after the press.
    pressedAt_ = Centre(candidate->box);
    engine.Ui().QueuePointer(UiSystem::PointerAction::Down, candidate->probe, kPointerId);
    engine.Ui().QueuePointer(UiSystem::PointerAction::Up, candidate->probe, kPointerId);
    return true;
}

void FocusNav::Check(Engine& engine) {
    if (engine.Scenes().Active() != scene_ || !Navigable(engine)) {
        Drop();
        return;
    }
    SceneObject* o = focused_.Get();
    if (!o) {
        // The button the ring rested on is free again (a spin has ended): the ring comes back.
        if (SceneObject* w = waiting_.Get(); w && AsCandidate(engine.Ui(), *w)) {
            focused_ = w;
            waiting_ = nullptr;
        }
        return;
    }
    if (AsCandidate(engine.Ui(), *o)) return;
    Drop();
    // Still on screen, only busy or covered for now (a wheel turning, a dialog over it): the
    // ring waits on it.
    if (o->ActiveInHierarchy()) waiting_ = o;
    // A press that put another button in its place (a box ticked, a sound switched off) keeps
    // the ring where the player is.
    if (pressed_.Get() != o) return;
    for (const FocusCandidate& c : FocusCandidates(engine))
        if (c.box.Contains(pressedAt_)) {
            focused_ = c.control;
            waiting_ = nullptr;
            break;
        }
}

}  // namespace patrol
