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
// The screens any scene may open over everything else, and their close buttons.
constexpr std::array<std::string_view, 3> kOverlays{"OptionsPanel", "ControlsPanel", "InfoPanel"};
constexpr std::array<std::string_view, 3> kOverlayCloseButtons{"OptionsClose", "ControlsClose",
                                                               "InfoClose"};

SceneObject* ShownOverlay(const Scene& scene) {
    for (std::string_view name : kOverlays)
        if (SceneObject* o = scene.Find(name); o && o->ActiveInHierarchy()) return o;
    return nullptr;
}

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

// A panel that has begun to grow is on screen: a press then is meant for it.
constexpr float kPanelShown = 0.05f;

// The first button of a panel that is up and showing (not still waiting to scale in).
bool PressPanel(const Ref<SceneObject>& panel) {
    if (!panel || !panel->ActiveInHierarchy() || panel->transform().localScale().x < kPanelShown)
        return false;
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
    if (!in.AnyKeyDown()) return;  // most frames: nothing to look up
    const bool back = in.KeyDown("Escape") || in.KeyDown("PadBack");
    const bool confirm = in.KeyDown("Space") || in.KeyDown("Return") || in.KeyDown("PadConfirm");
    const bool camera = in.KeyDown("C") || in.KeyDown("PadCamera");
    const bool controls = in.KeyDown("Controls");
    if (!back && !confirm && !camera && !controls) return;
    Scene& scene = Owner().GetScene();
    PoliceGamePlay* c = PoliceGamePlay::gamePlayScript.Get();
    if (c && &c->Owner().GetScene() != &scene) c = nullptr;
    // An overlay takes the keys from what lies under it: back closes it, the rest wait.
    if (SceneObject* shown = ShownOverlay(scene)) {
        if (back || (controls && shown->Name() != "OptionsPanel"))
            PressFirstShown(scene, kOverlayCloseButtons);
        return;
    }
    if (controls) {
        if (c) c->Pause();  // the page lies over the pause panel; nothing moves meanwhile
        if (c && !Manager::Instance().pause) return;  // a decided mission keeps its panel
        if (SceneObject* page = scene.FindIncludingInactive("ControlsPanel"))
            page->SetActive(true);
        else
            Press(scene.Find("Info"));
        return;
    }
    if (c) return MissionKeys(*c, back, confirm, camera);
    if (back) PressFirstShown(scene, kBackButtons);
    if (confirm) PressFirstShown(scene, kConfirmButtons);
}

}  // namespace patrol
