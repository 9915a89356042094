#include <array>
#include <string>

#include "core/StoredKeys.h"
#include "menus/MainMenu.h"
#include "menus/OptionsScreen.h"
#include "menus/RateUS.h"
#include "menus/ScaleEffect.h"
#include "menus/ShiningItem.h"
#include "platform/Settings.h"
#include "scenes/Overlays.h"
#include "scenes/SceneCatalogue.h"
#include "scenes/SceneHelpers.h"
#include "scenes/UiBuilder.h"
#include "services/AdPlacements.h"
#include "services/AdsConsentFirstController.h"
#include "services/Privacy_PolicyUIText.h"
#include "services/TandrelIconAd.h"

namespace patrol {

namespace {

// Background pictures, shown in this order, each with the colour it is drawn in.
struct Background {
    const char* sprite;
    Color colour;
};
constexpr std::array<Background, 3> kBackgrounds = {{
    {"menu_bg_city", {0.09f, 0.17f, 0.34f, 1.f}},     // night blue
    {"menu_bg_harbour", {0.04f, 0.30f, 0.36f, 1.f}},  // harbour teal
    {"menu_bg_highway", {0.27f, 0.15f, 0.33f, 1.f}},  // dusk violet
}};

// The panels over the menu.
constexpr Color kScrim{0.f, 0.f, 0.f, 0.65f};
constexpr Color kDialog{0.1f, 0.16f, 0.3f, 1.f};
constexpr Color kPrivacyBox{0.93f, 0.95f, 0.98f, 1.f};  // a light page for the long text
constexpr Color kPrivacyInk{0.07f, 0.14f, 0.25f, 1.f};
constexpr Color kTitleColor{0.05f, 0.12f, 0.35f, 0.9f};
constexpr Color kYesColor{0.7f, 0.15f, 0.15f, 1.f};
constexpr Color kNoColor{0.15f, 0.55f, 0.25f, 1.f};
constexpr Color kAcceptColor{0.10f, 0.62f, 0.25f, 1.f};
constexpr Color kWithdrawColor{0.62f, 0.33f, 0.08f, 1.f};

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
// The letters keep clear of the big banner at the top left (it ends at x 320) at any text size.
constexpr Vector2 kTitleTextSize{600.f, 140.f};
constexpr float kPulseStartScale = 0.9f;  // pulsing buttons swing between this and 1

constexpr Vector2 kDialogSize{560.f, 300.f};
constexpr Vector2 kDialogTextPosition{0.f, 60.f};
constexpr Vector2 kYesPosition{-130.f, -70.f};
constexpr Vector2 kNoPosition{130.f, -70.f};
constexpr Vector2 kDialogButtonSize{200.f, 80.f};
// The page covers the ad areas too; both icons are hidden while it is up.
constexpr Vector2 kPrivacyBoxPosition{0.f, 60.f};
constexpr Vector2 kPrivacyBoxSize{1200.f, 540.f};
constexpr Vector2 kPrivacyTextSize{1160.f, 520.f};
constexpr int kPrivacyFontSize = 18;  // the whole policy fits the page
constexpr Vector2 kConsentStatusPosition{0.f, -237.f};
constexpr float kPrivacyButtonsY = -300.f;
constexpr Vector2 kPrivacyButtonSize{240.f, 70.f};

// The ad areas either side of the play button, low enough to clear the big banner the menu
// shows in the top-left corner; the network draws its icons inside them.
constexpr Vector2 kIconAdPosition{-520.f, -40.f};
constexpr Vector2 kMoreAppsIconPosition{520.f, -40.f};
constexpr Vector2 kAdIconSize{160.f, 160.f};
constexpr int kMoreAppsPlacement = 6;

constexpr Vector2 kOptionsPosition{520.f, -300.f};
constexpr Vector2 kOptionsSize{180.f, 70.f};
constexpr Vector2 kHowToPlayPosition{0.f, -170.f};
constexpr Vector2 kHowToPlaySize{240.f, 62.f};
constexpr const char* kControlsIntro =
    "Park the cargo, drive it to the helipad and fly it home. Keys as bound in OPTIONS.";  // a
                                                                                           // placement
                                                                                           // of its
                                                                                           // own,
                                                                                           // past
                                                                                           // the
                                                                                           // scenes'
                                                                                           // indices

const char* ConsentStatus() {
    return Settings::GetInt(StoredKey::kConsentAd) != 0
               ? "Ads consent: given."
               : "Ads consent: withdrawn. You will be asked again at the next start.";
}

// What the menu's builders share: the scene, its canvas and the menu controller.
struct Menu {
    Scene& scene;
    SceneObject& canvas;
    SceneObject& controller;
    MainMenu& menu;
};

SceneObject& BuildBackground(Scene& scene, SceneObject& canvas) {
    SceneObject& background =
        ui::Picture(scene, canvas, "Background", kBackgrounds[0].sprite, {},
                    {Canvas::kReferenceWidth, Canvas::kReferenceHeight}, kBackgrounds[0].colour);
    auto& tint = background.AddComponent<SpriteTint>();
    for (const Background& b : kBackgrounds) tint.colours[b.sprite] = b.colour;

    SceneObject& title = ui::Panel(scene, canvas, "Title", kTitlePosition, kTitleSize, kTitleColor);
    title.GetComponent<Image>()->raycastTarget = false;
    ui::Label(scene, title, "Text", "PATROL HAUL", {}, kTitleTextSize, 64);
    auto& shine = title.AddComponent<ShiningItem>();
    shine.shiningTime = 1.5f;
    shine.Min = -0.5f;
    shine.Max = 1.5f;
    return background;
}

void BuildButtons(const Menu& m) {
    for (const MenuButton& b : kButtons) {
        SceneObject& button =
            ui::ButtonObject(m.scene, m.canvas, b.name, b.caption, b.position, b.size);
        ui::Bind(button, m.menu, b.operation);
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
}

// The ad areas either side of the play button; returns the more-apps icon, which the privacy
// page hides. No request before the network is initialised, and no banner for it to hide: the
// placements wait for `showAds`.
SceneObject& BuildAdAreas(const Menu& m, SceneObject& screenAds, ActivateOnFirstFrame& showAds) {
    SceneObject& iconAd = ui::Group(m.scene, m.canvas, "IconAd", kIconAdPosition, kAdIconSize);
    iconAd.AddComponent<TandrelIconAd>();
    SceneObject& moreAppsIcon =
        ui::Group(m.scene, m.canvas, "MoreAppsIcon", kMoreAppsIconPosition, kAdIconSize);
    moreAppsIcon.AddComponent<MoreAppsAdIcon>().sceneIndex = kMoreAppsPlacement;
    for (SceneObject* ads : {&screenAds, &iconAd, &moreAppsIcon}) {
        ads->SetActive(false);
        showAds.targets.emplace_back(*ads);
    }
    return moreAppsIcon;
}

// The privacy page: opened by the privacy button, closed by its own button. While it is up
// neither banner nor icon covers the text; its accept and withdraw buttons change the stored
// consent, which the start screen reads at the next launch.
void BuildPrivacyPage(const Menu& m, SceneObject& moreAppsIcon) {
    Scene& scene = m.scene;
    SceneObject& privacy = ui::Panel(scene, m.canvas, "PrivacyPanel", {},
                                     {Canvas::kReferenceWidth, Canvas::kReferenceHeight}, kScrim);
    privacy.AddComponent<PrivacyPolicyAd>();
    SceneObject& privacyBox =
        ui::Panel(scene, privacy, "PrivacyBox", kPrivacyBoxPosition, kPrivacyBoxSize, kPrivacyBox);
    SceneObject& privacyText = ui::Label(scene, privacyBox, "PrivacyText", "Privacy policy", {},
                                         kPrivacyTextSize, kPrivacyFontSize);
    Text& policy = *privacyText.GetComponent<Text>();
    policy.color = kPrivacyInk;
    privacyText.AddComponent<Privacy_PolicyUIText>().privacyUI = {&policy};

    // Only its two buttons are used here; enabled it would run the start screen's pages.
    auto& consent = privacy.AddComponent<AdsConsentFirstController>();
    consent.SetEnabled(false);
    SceneObject& status = ui::Label(scene, privacy, "ConsentStatus", ConsentStatus(),
                                    kConsentStatusPosition, {kPrivacyBoxSize.x, 40.f}, 22);
    SceneObject& accept =
        ui::ButtonObject(scene, privacy, "ConsentAccept", "ACCEPT ADS", {-280.f, kPrivacyButtonsY},
                         kPrivacyButtonSize, kAcceptColor);
    SceneObject& withdraw =
        ui::ButtonObject(scene, privacy, "ConsentWithdraw", "WITHDRAW", {0.f, kPrivacyButtonsY},
                         kPrivacyButtonSize, kWithdrawColor);
    SceneObject& privacyClose = ui::ButtonObject(scene, privacy, "PrivacyClose", "CLOSE",
                                                 {280.f, kPrivacyButtonsY}, kPrivacyButtonSize);
    ui::Bind(accept, consent, "On_consentokMainbutton");
    ui::Bind(withdraw, consent, "On_withdraw");
    privacy.SetActive(false);

    Ref<SceneObject> privacyRef(privacy);
    Ref<SceneObject> moreAppsRef(moreAppsIcon);
    Ref<Text> statusRef(status.GetComponent<Text>());
    const auto showStatus = [statusRef] {
        if (Text* t = statusRef.Get()) t->text = ConsentStatus();
    };
    accept.GetComponent<Button>()->listeners.push_back(showStatus);
    withdraw.GetComponent<Button>()->listeners.push_back(showStatus);
    // The page hides the icon ad itself; the more-apps icon goes and returns with it.
    const auto showPage = [privacyRef, moreAppsRef](bool shown) {
        if (moreAppsRef) moreAppsRef->SetActive(!shown);
        if (privacyRef) privacyRef->SetActive(shown);
    };
    scene.Find("Privacy")->GetComponent<Button>()->listeners.push_back([showPage, showStatus] {
        showStatus();
        showPage(true);
    });
    privacyClose.GetComponent<Button>()->listeners.push_back([showPage] { showPage(false); });
}

// The exit question starts shrunk to nothing so that it pops up when shown.
void BuildExitPanel(const Menu& m) {
    Scene& scene = m.scene;
    SceneObject& exitPanel = ui::Panel(scene, m.canvas, "ExitPanel", {},
                                       {Canvas::kReferenceWidth, Canvas::kReferenceHeight}, kScrim);
    SceneObject& dialog = ui::Panel(scene, exitPanel, "ExitDialog", {}, kDialogSize, kDialog);
    ui::Label(scene, dialog, "Question", "Do you want to quit?", kDialogTextPosition,
              {kDialogSize.x, 80.f}, 32);
    SceneObject& yes =
        ui::ButtonObject(scene, dialog, "Yes", "YES", kYesPosition, kDialogButtonSize, kYesColor);
    SceneObject& no =
        ui::ButtonObject(scene, dialog, "No", "NO", kNoPosition, kDialogButtonSize, kNoColor);
    ui::Bind(yes, m.menu, "Yes");
    ui::Bind(no, m.menu, "No");
    exitPanel.transform().SetLocalScale(Vector3::Zero());
    exitPanel.SetActive(false);
    m.menu.exitPanel = exitPanel;
}

// Options at the end of the bottom row; the controls page under the play button.
void BuildSetUp(const Menu& m) {
    OptionsScreen& options = AddOptionsScreen(m.scene);
    SceneObject& open =
        ui::ButtonObject(m.scene, m.canvas, "Options", "OPTIONS", kOptionsPosition, kOptionsSize);
    ui::Bind(open, options, "Open");
    SceneObject& controls = AddControlsPage(m.scene, kControlsIntro);
    SceneObject& show = ui::ButtonObject(m.scene, m.canvas, "HowToPlay", "HOW TO PLAY",
                                         kHowToPlayPosition, kHowToPlaySize);
    Ref<SceneObject> page(controls);
    show.GetComponent<Button>()->listeners.push_back([page] {
        if (page) page->SetActive(true);
    });
}

}  // namespace

void BuildMainMenuScene(Scene& scene) {
    AddServiceObjects(scene);
    AddScreenMusic(scene, 294.f);
    // Reached again by going back (or home from a mission): an interstitial from the second
    // arrival of the run on, the banner every time.
    SceneObject& screenAds = scene.CreateObject("BackToMainMenuAd");
    screenAds.AddComponent<BackToMainMenuAd>();
    auto& showAds = scene.CreateObject("ShowScreenAds").AddComponent<ActivateOnFirstFrame>();

    SceneObject& canvas = ui::Canvas(scene, "Canvas");
    SceneObject& background = BuildBackground(scene, canvas);

    SceneObject& controller = scene.CreateObject("MainMenu");
    auto& menu = controller.AddComponent<MainMenu>();
    for (const Background& b : kBackgrounds) menu.menuBg.push_back(b.sprite);
    menu.bg = background.GetComponent<Image>();

    const Menu m{scene, canvas, controller, menu};
    BuildButtons(m);
    SceneObject& moreAppsIcon = BuildAdAreas(m, screenAds, showAds);
    BuildPrivacyPage(m, moreAppsIcon);
    BuildExitPanel(m);
    BuildSetUp(m);
}

}  // namespace patrol
