/*
 * Decides on the first frame whether the player sees the consent page or the splash, and leads
 * both ways to the main menu. With no consent stored, OnFirstFrame loads the pictures and the
 * screen then waits for On_consentokbutton; with consent stored it starts WaitForMainMenu itself.
 * The state of the tick box is the active flag of the overlay panel and is held nowhere else. The
 * answers leave this class through the settings, where TandrelAds reads the choice about
 * personalised ads.
 */
#include "services/AdsConsentFirstController.h"

#include "core/StoredKeys.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Settings.h"
#include "services/GameFiles.h"
#include "services/PictureLoader.h"
#include "services/TandrelAds.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(AdsConsentFirstController, Component) {
    b.Field("imagePath1", &AdsConsentFirstController::imagePath1);
    b.Field("imagePath2", &AdsConsentFirstController::imagePath2);
    b.Op("On_tickbutton", &AdsConsentFirstController::On_tickbutton);
    b.Op("On_Untickbutton", &AdsConsentFirstController::On_Untickbutton);
    b.Op("On_consentokbutton", &AdsConsentFirstController::On_consentokbutton);
    b.Op("On_consentokMainbutton", &AdsConsentFirstController::On_consentokMainbutton);
    b.Op("On_withdraw", &AdsConsentFirstController::On_withdraw);
}

namespace {
constexpr float kSplashSeconds = 3.f;
constexpr int kMainMenuBuildIndex = 1;

// Any non-zero value counts as consent. The setting is read at each call, so a routine that ends
// late sees an answer stored in the meantime.
bool ConsentGiven() {
    return Settings::GetInt(StoredKey::kConsentAd) != 0;
}
}  // namespace

void AdsConsentFirstController::OnFirstFrame() {
    // Each routine reads its address when it starts, so the splash is started before
    // imagePath2 is reused for S2.
    const auto startSplash = [this] {
        imagePath2 = GameFiles::PictureAddressOf(GameFiles::kSplash).value_or("");
        if (!imagePath2.empty()) StartRoutine(LoadPictureRoutine(imagePath2, UserSplash));
    };
    if (!ConsentGiven()) {
        // The splash is loaded while it stays hidden, because On_consentokbutton turns it on
        // without loading anything.
        startSplash();
        SetActive(UserSplash, false);
        imagePath1 = GameFiles::PictureAddressOf(GameFiles::kConsentS1).value_or("");
        Ref<SceneObject> page = consentad_untickpanel;
        const auto showPage = [page](const std::shared_ptr<const Sprite>& sprite) {
            // Without its picture the page still works (text and buttons), so the player is
            // never left on an empty screen.
            if (!sprite) Log::Error("the consent page is shown without its picture");
            // Consent is tested again here because the load may end after it was stored, and the
            // page must not open then.
            if (!ConsentGiven()) SetActive(page, true);
        };
        if (imagePath1.empty())
            showPage(nullptr);
        else
            StartRoutine(LoadPictureRoutine(imagePath1, consentad_untickpanel, showPage));
        imagePath2 = GameFiles::PictureAddressOf(GameFiles::kConsentS2).value_or("");
        // No callback is needed: the overlay is opened by On_tickbutton, with or without its
        // picture.
        if (!imagePath2.empty()) StartRoutine(LoadPictureRoutine(imagePath2, consenttad_tickpanel));
    } else {
        SetActive(consentad_untickpanel, false);
        startSplash();
        StartRoutine(WaitForMainMenu());
    }
}

// The three seconds count from the start of this routine, not from the arrival of the splash
// picture.
Routine AdsConsentFirstController::WaitForMainMenu() {
    SetActive(consenttad_tickpanel, false);
    SetActive(consentad_untickpanel, false);
    co_await Wait(kSplashSeconds);
    Engine::Get().Scenes().LoadScene(kMainMenuBuildIndex);
}

void AdsConsentFirstController::On_tickbutton() {
    SetActive(consenttad_tickpanel, true);
}

void AdsConsentFirstController::On_Untickbutton() {
    SetActive(consenttad_tickpanel, false);
}

void AdsConsentFirstController::On_consentokbutton() {
    // The box's state is the ticked overlay: read before the page is put away.
    const SceneObject* ticked = consenttad_tickpanel.Get();
    // An active overlay stores 1 for personalised ads; an inactive or missing one stores 0.
    // Consent itself becomes 1 in both cases.
    const bool personalised = ticked && ticked->ActiveSelf();
    SetActive(UserSplash, true);
    SetActive(consentad_untickpanel, false);
    SetActive(consenttad_tickpanel, false);
    Settings::SetInt(StoredKey::kConsentAd, 1);
    Settings::SetInt(StoredKey::kPersonalisedAds, personalised ? 1 : 0);
    StartRoutine(WaitForMainMenu());
}

// Accepting here always includes personalised ads, since no tick box is consulted.
void AdsConsentFirstController::On_consentokMainbutton() {
    Settings::SetInt(StoredKey::kConsentAd, 1);
    Settings::SetInt(StoredKey::kPersonalisedAds, 1);
}

// Only the settings change: the current screen stays, and TandrelAds picks the value up when
// initializeAds next runs.
void AdsConsentFirstController::On_withdraw() {
    Settings::SetInt(StoredKey::kConsentAd, 0);
    Settings::SetInt(StoredKey::kPersonalisedAds, 0);
}

}  // namespace patrol
