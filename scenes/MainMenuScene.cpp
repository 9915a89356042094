#include <array>
#include <string>

#include "menus/MainMenu.h"
#include "menus/RateUS.h"
#include "menus/ScaleEffect.h"
#include "menus/ShiningItem.h"
#include "scenes/SceneCatalog.h"
#include "scenes/UiBuilder.h"

namespace patrol {

namespace {

// Background pictures, shown in this order.
constexpr std::array<const char*, 3> kBackgrounds = {"menu_bg_city", "menu_bg_harbour",
                                                     "menu_bg_highway"};

struct MenuButton {
    const char* name;
    const char* caption;
    Vector2 position;       // px from the screen centre
    Vector2 size;           // px
    const char* operation;  // MainMenu operation bound to the button
};

// Play in the middle, the small buttons along the bottom, the reward button top right.
constexpr std::array<MenuButton, 6> kButtons = {{
    {"Play", "PLAY", {0.f, -20.f}, {320.f, 110.f}, "Play"},
    {"Exit", "EXIT", {-520.f, -300.f}, {180.f, 70.f}, "Exit"},
    {"Privacy", "PRIVACY", {-250.f, -300.f}, {200.f, 70.f}, "PrivacyButton"},
    {"Rate", "RATE US", {0.f, -300.f}, {200.f, 70.f}, "RateUs"},
    {"MoreApps", "MORE APPS", {250.f, -300.f}, {200.f, 70.f}, "MoreApps"},
    {"Spin", "FREE SPIN", {520.f, 290.f}, {200.f, 80.f}, "GotoSpin"},
}};

constexpr Vector2 kTitlePosition{0.f, 210.f};
constexpr Vector2 kTitleSize{720.f, 140.f};
constexpr float kPulseStartScale = 0.9f;  // pulsing buttons swing between this and 1

constexpr Vector2 kDialogSize{560.f, 300.f};
constexpr Vector2 kDialogTextPosition{0.f, 60.f};
constexpr Vector2 kYesPosition{-130.f, -70.f};
constexpr Vector2 kNoPosition{130.f, -70.f};
constexpr Vector2 kDialogButtonSize{200.f, 80.f};
constexpr Vector2 kPrivacyTextSize{900.f, 440.f};
constexpr Vector2 kPrivacyClosePosition{0.f, -270.f};

constexpr Color kScrim{0.f, 0.f, 0.f, 0.65f};
constexpr Color kDialog{0.1f, 0.16f, 0.3f, 1.f};
constexpr Color kTitleColor{0.05f, 0.12f, 0.35f, 0.9f};
constexpr Color kYesColor{0.7f, 0.15f, 0.15f, 1.f};
constexpr Color kNoColor{0.15f, 0.55f, 0.25f, 1.f};

}  // namespace

void BuildMainMenuScene(Scene& scene) {
    AddServiceObjects(scene);
    SceneObject& canvas = ui::Canvas(scene, "Canvas");
    SceneObject& background = ui::Picture(scene, canvas, "Background", kBackgrounds[0], {},
                                          {Canvas::kReferenceWidth, Canvas::kReferenceHeight});

    SceneObject& title = ui::Panel(scene, canvas, "Title", kTitlePosition, kTitleSize, kTitleColor);
    title.GetComponent<Image>()->raycastTarget = false;
    ui::Label(scene, title, "Text", "PATROL HAUL", {}, kTitleSize, 64);
    auto& shine = title.AddComponent<ShiningItem>();
    shine.shiningTime = 1.5f;
    shine.Min = -0.5f;
    shine.Max = 1.5f;

    SceneObject& controller = scene.CreateObject("MainMenu");
    auto& menu = controller.AddComponent<MainMenu>();
    menu.menuBg.assign(kBackgrounds.begin(), kBackgrounds.end());
    menu.bg = background.GetComponent<Image>();

    for (const MenuButton& b : kButtons) {
        SceneObject& button =
            ui::ButtonObject(scene, canvas, b.name, b.caption, b.position, b.size);
        ui::Bind(button, controller, "MainMenu", b.operation);
        if (std::string(b.name) == "Rate") button.AddComponent<RateUS>();
        if (std::string(b.name) == "MoreApps") button.AddComponent<MoreGames>();
        if (std::string(b.name) == "Play") {
            button.transform().SetLocalScale(Vector3::One() * kPulseStartScale);
            button.AddComponent<ScaleBtnEffect>();
        }
        if (std::string(b.name) == "Spin") {
            button.transform().SetLocalScale(Vector3::One() * kPulseStartScale);
            button.AddComponent<ScaleBtnEffect2>();
        }
    }

    // The privacy page: opened by the privacy button, closed by its own button.
    SceneObject& privacy = ui::Panel(scene, canvas, "PrivacyPanel", {},
                                     {Canvas::kReferenceWidth, Canvas::kReferenceHeight}, kScrim);
    SceneObject& privacyBox =
        ui::Panel(scene, privacy, "PrivacyBox", {}, kPrivacyTextSize, kDialog);
    ui::Label(scene, privacyBox, "PrivacyText", "Privacy policy", {}, kPrivacyTextSize, 22);
    SceneObject& privacyClose =
        ui::ButtonObject(scene, privacy, "PrivacyClose", "CLOSE", kPrivacyClosePosition);
    privacy.SetActive(false);
    Ref<SceneObject> privacyRef(privacy);
    scene.Find("Privacy")->GetComponent<Button>()->listeners.push_back([privacyRef] {
        if (privacyRef) privacyRef->SetActive(true);
    });
    privacyClose.GetComponent<Button>()->listeners.push_back([privacyRef] {
        if (privacyRef) privacyRef->SetActive(false);
    });

    // The exit question starts shrunk to nothing so that it pops up when shown.
    SceneObject& exitPanel = ui::Panel(scene, canvas, "ExitPanel", {},
                                       {Canvas::kReferenceWidth, Canvas::kReferenceHeight}, kScrim);
    SceneObject& dialog = ui::Panel(scene, exitPanel, "ExitDialog", {}, kDialogSize, kDialog);
    ui::Label(scene, dialog, "Question", "Do you want to quit?", kDialogTextPosition,
              {kDialogSize.x, 80.f}, 32);
    SceneObject& yes =
        ui::ButtonObject(scene, dialog, "Yes", "YES", kYesPosition, kDialogButtonSize, kYesColor);
    SceneObject& no =
        ui::ButtonObject(scene, dialog, "No", "NO", kNoPosition, kDialogButtonSize, kNoColor);
    ui::Bind(yes, controller, "MainMenu", "Yes");
    ui::Bind(no, controller, "MainMenu", "No");
    exitPanel.transform().SetLocalScale(Vector3::Zero());
    exitPanel.SetActive(false);
    menu.exitPanel = exitPanel;
}

}  // namespace patrol
