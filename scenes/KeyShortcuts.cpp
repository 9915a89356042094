/*
 * Turns key and pad presses into the on-screen actions they stand for. OnFrame reduces the input
 * to three flags, back, confirm and camera, and hands them to the mission when one belongs to this
 * component's own scene; otherwise it looks up menu buttons by name. Pause, resume and level start
 * call the mission directly, while the rest goes through a button that must be active and
 * interactable.
 */
#include "scenes/KeyShortcuts.h"

#include <array>
#include <string_view>

#include "core/Manager.h"
#include "gameplay/PoliceGamePlay.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(KeyShortcuts, Component) {}

namespace {

// Menu buttons a key stands for, the first one on screen wins: a dialog's before the screen's.
constexpr std::array<std::string_view, 5> kBackButtons{"No", "PrivacyClose", "InfoClose", "Back",
                                                       "Exit"};
constexpr std::array<std::string_view, 1> kConfirmButtons{"Yes"};

// Returns false for a null, hidden or non-interactable object, which lets callers move on to their
// next candidate.
bool Press(SceneObject* o) {
    if (!o || !o->ActiveInHierarchy()) return false;
    auto* button = o->GetComponent<Button>();
    if (!button || !button->interactable) return false;
    Engine::Get().Ui().Press(*o);
    return true;
}

template <std::size_t N>
void PressFirstShown(const Scene& scene, const std::array<std::string_view, N>& names) {
    for (std::string_view name : names)
        if (Press(scene.Find(name))) return;
}

// The first button of a panel that is up and grown (not still scaling in from nothing).
bool PressPanel(const Ref<SceneObject>& panel) {
    // An x scale of 0.3 is refused, 0.5 is already accepted.
    if (!panel || !panel->ActiveInHierarchy() || panel->transform().localScale().x < 0.5f)
        return false;
    // The search ends at the first child with a Button, even if that one refuses the press.
    for (Transform* child : panel->transform().Children())
        if (child->Owner().GetComponent<Button>()) return Press(&child->Owner());
    return false;
}

void MissionKeys(PoliceGamePlay& c, bool back, bool confirm, bool camera) {
    if (back) {
        if (Manager::Instance().pause)
            c.Resume();
        else
            c.Pause();  // does nothing once the mission is decided
        return;
    }
    if (confirm) {
        if (PressPanel(c.pausePanel)) return;
        // The pause check keeps confirm from starting the level while the game is paused.
        if (!Manager::Instance().pause && c.storyPanel && c.storyPanel->ActiveInHierarchy()) {
            c.StartLevel();
            return;
        }
        for (const Ref<SceneObject>* panel :
             {&c.gameOverPanel, &c.timeOverPanel, &c.levelCompletePanel})
            if (PressPanel(*panel)) return;
    }
    // Reached only if confirm was absent or found nothing to act on.
    if (camera && c.camBt) Press(c.camBt.Get());
}

}  // namespace

void KeyShortcuts::OnFrame() {
    const Input& in = Engine::Get().Input();
    const bool back = in.KeyDown("Escape") || in.KeyDown("PadBack");
    const bool confirm = in.KeyDown("Space") || in.KeyDown("Return") || in.KeyDown("PadConfirm");
    const bool camera = in.KeyDown("C") || in.KeyDown("PadCamera");
    if (!back && !confirm && !camera) return;
    Scene& scene = Owner().GetScene();
    if (PoliceGamePlay* c = PoliceGamePlay::gamePlayScript.Get();
        c && &c->Owner().GetScene() == &scene)
        return MissionKeys(*c, back, confirm, camera);
    // Unlike in a mission, back and confirm can both act in one frame here.
    if (back) PressFirstShown(scene, kBackButtons);
    if (confirm) PressFirstShown(scene, kConfirmButtons);
}

}  // namespace patrol
