/*
 * Holds the pieces that several scene builders share: screen music, the back and spin buttons, and
 * small components that act when shown, on the first frame, on a tap or on every frame. The
 * builders set the components' public fields after adding them, and the components read those
 * fields only when their callbacks run.
 */
#include "scenes/SceneHelpers.h"

#include <algorithm>

#include "menus/ScaleEffect.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "scenes/UiBuilder.h"

namespace patrol {

namespace {
constexpr Vector2 kBackPosition{-540.f, 290.f};
constexpr Vector2 kSpinPosition{520.f, 290.f};
constexpr Vector2 kNavigationButton{180.f, 70.f};
}  // namespace

void AddScreenMusic(Scene& scene, float rootHz, float loopSeconds) {
    auto& music = scene.CreateObject("ScreenMusic").AddComponent<AudioSource>();
    music.clip = std::make_shared<AudioClip>(
        AudioClip{"music", loopSeconds, AudioClip::Voice::Chord, rootHz, 0.22f});
    music.loop = true;
    music.playOnAwake = true;
}

// The controller is any component that offers GotoMenu and GotoSpin; the mode and level selection
// screens each pass their own.
void AddSelectionNavigation(Scene& scene, SceneObject& canvas, Component& controller) {
    SceneObject& back =
        ui::ButtonObject(scene, canvas, "Back", "BACK", kBackPosition, kNavigationButton);
    ui::Bind(back, controller, "GotoMenu");
    SceneObject& spin =
        ui::ButtonObject(scene, canvas, "Spin", "FREE SPIN", kSpinPosition, kNavigationButton);
    ui::Bind(spin, controller, "GotoSpin");
    spin.transform().SetLocalScale(Vector3::One() * 0.9f);
    spin.AddComponent<ScaleBtnEffect>();
}

PATROL_DEFINE_COMPONENT(CallWhenShown, Component) {
    b.Field("component", &CallWhenShown::component);
    b.Field("operation", &CallWhenShown::operation);
}

PATROL_DEFINE_COMPONENT(ActivateOnFirstFrame, Component) {}

PATROL_DEFINE_COMPONENT(TouchArea, Component) {}

// A single disabled collider on the object is enough to drop the tap. With no collider at all the
// loop finds nothing and the tap goes through.
void TouchArea::OnPointerClick(const PointerEvent&) {
    for (Collider2D* c : Owner().GetComponents<Collider2D>())
        if (!c->Enabled()) return;
    CallBinding(onTap);
}

PATROL_DEFINE_COMPONENT(SpriteTint, Component) {
    b.Field("fadeSeconds", &SpriteTint::fadeSeconds);
}

// The target must sit on the same object as this component. A missing component and an unknown
// operation end in the same log entry, and the scene carries on.
void CallWhenShown::OnEnabled() {
    Component* target = Owner().GetComponentByTypeName(component);
    if (!target || !target->CallOperation(operation))
        Log::Error("CallWhenShown on " + Owner().Name() + ": no " + component + "." + operation);
}

// Targets that no longer exist are skipped.
void ActivateOnFirstFrame::OnFirstFrame() {
    for (const Ref<SceneObject>& target : targets)
        if (SceneObject* o = target.Get()) o->SetActive(true);
}

void SpriteTint::OnFirstFrame() {
    // The first picture appears at once; only later swaps fade.
    Step(fadeSeconds);
}

void SpriteTint::OnFrame() {
    Step(Time::deltaTime());
}

void SpriteTint::Step(float seconds) {
    Image* image = Owner().GetComponent<Image>();
    if (!image) return;
    // A picture without an entry in the table keeps the colour it has.
    auto it = colours.find(image->sprite);
    if (it == colours.end()) return;
    // Each channel moves by a fixed share of its whole 0..1 range, so no swap takes longer
    // than fadeSeconds.
    const float step = fadeSeconds > 0.f ? std::clamp(seconds / fadeSeconds, 0.f, 1.f) : 1.f;
    const Color& to = it->second;
    Color& c = image->color;
    // The min and max stop a channel exactly on its target. With fadeSeconds 0.5 and frames of
    // 0.02 s the step is 0.04, so a channel going from 0.09 to 0.27 passes 0.13, 0.17, 0.21 and
    // 0.25 and then stops at 0.27.
    const auto toward = [step](float from, float target) {
        return from < target ? std::min(from + step, target) : std::max(from - step, target);
    };
    c = {toward(c.r, to.r), toward(c.g, to.g), toward(c.b, to.b), toward(c.a, to.a)};
}

}  // namespace patrol
