#include "platform/Ui.h"
#include "scenes/SceneCatalogue.h"
#include "scenes/SceneHelpers.h"
#include "scenes/UiBuilder.h"
#include "services/AdPlacements.h"
#include "services/AdsConsentFirstController.h"
#include "services/GameId.h"
#include "services/Privacy_PolicyUIText.h"

namespace patrol {

namespace {
// Names the shipped files of this game in the assets folder ("patrolhaulUserSplash.jpg", ...).
constexpr const char* kGameId = "patrolhaul";

// Where the consent pictures draw their parts, in canvas pixels from the screen centre.
struct ConsentLayout {
    Vector2 screen{1280.f, 720.f};
    Vector2 policyCentre{0.f, 25.f};  // inside the light panel of the pictures
    Vector2 policySize{960.f, 250.f};
    Vector2 boxCentre{-428.f, -192.f};  // the tick box
    Vector2 boxSize{64.f, 64.f};
    Vector2 okCentre{440.f, -290.f};
    Vector2 okSize{180.f, 70.f};
};
constexpr ConsentLayout kLayout;
constexpr Color kClear{1.f, 1.f, 1.f, 0.f};
}  // namespace

// Build index 0: the consent page on the first launch (or after consent was withdrawn),
// otherwise the splash, then the main menu.
void BuildStartScene(Scene& scene) {
    AddServiceObjects(scene);
    AddScreenMusic(scene, 262.f);
    scene.CreateObject("GameId").AddComponent<GameId>().gameid = kGameId;

    SceneObject& canvas = ui::Canvas(scene, "Canvas");
    SceneObject& splash = ui::Picture(scene, canvas, "UserSplash", "", {}, kLayout.screen);

    // Shown once its picture has loaded; the ticked overlay sits under the text and OK button.
    SceneObject& page = ui::Picture(scene, canvas, "consentad_untickpanel", "", {}, kLayout.screen);
    page.GetComponent<Image>()->raycastTarget = true;  // the page takes the clicks around it
    page.AddComponent<PrivacyPolicyAd>();
    SceneObject& tick =
        ui::ButtonObject(scene, page, "TickButton", "", kLayout.boxCentre, kLayout.boxSize, kClear);
    SceneObject& ticked = ui::Picture(scene, page, "consenttad_tickpanel", "", {}, kLayout.screen);
    SceneObject& untick = ui::ButtonObject(scene, ticked, "UntickButton", "", kLayout.boxCentre,
                                           kLayout.boxSize, kClear);
    SceneObject& policy =
        ui::Label(scene, page, "PrivacyText", "", kLayout.policyCentre, kLayout.policySize, 16);
    policy.GetComponent<Text>()->color = Color{0.07f, 0.14f, 0.25f, 1.f};
    SceneObject& ok = ui::ButtonObject(scene, page, "OkButton", "OK", kLayout.okCentre,
                                       kLayout.okSize, Color{0.10f, 0.62f, 0.25f, 1.f});

    SceneObject& controllerObject = scene.CreateObject("AdsConsentFirstController");
    auto& controller = controllerObject.AddComponent<AdsConsentFirstController>();
    controller.UserSplash = splash;
    controller.consentad_untickpanel = page;
    controller.consenttad_tickpanel = ticked;
    ui::Bind(tick, controller, "On_tickbutton");
    ui::Bind(untick, controller, "On_Untickbutton");
    ui::Bind(ok, controller, "On_consentokbutton");

    policy.AddComponent<Privacy_PolicyUIText>().privacyUI = {policy.GetComponent<Text>()};

    ticked.SetActive(false);
    page.SetActive(false);
}

}  // namespace patrol
