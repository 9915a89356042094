/*
 * Plays the consent flow by pressing buttons and letting time pass, over launches that share one
 * data folder. The start scene waits on its page for OK, shows the splash for three seconds and
 * moves to scene 1, where the answer can be withdrawn or given again. Two settings are involved:
 * "ConsentAd" decides whether the page appears at the next launch, and "PersonalisedAds" holds the
 * answer that the ad network hears. Relaunch rebuilds engine and scenes, so what carries over is
 * what was stored.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/AdNetwork.h"
#include "platform/Engine.h"
#include "platform/Settings.h"
#include "platform/Texture.h"
#include "platform/Ui.h"
#include "scenes/SceneCatalogue.h"
#include "scenes/UiBuilder.h"
#include "services/AdsConsentFirstController.h"
#include "services/Privacy_PolicyUIText.h"
#include "tests/services/ServiceFixture.h"

namespace patrol {
namespace {

// The real start scene with the shipped files, and a stand-in main menu whose privacy page
// carries the accept and withdraw buttons (on a disabled controller, as a menu would).
class AdsConsentFirstControllerTest : public test::ServiceFixture {
protected:
    // Every Relaunch uses this same folder, which is how settings survive from one launch to the
    // next. A new folder per launch would make each one a first launch.
    test::TempDir data;

    // Does not call the base SetUp, as Relaunch launches the engine itself with this test's
    // folders.
    void SetUp() override { Relaunch(); }

    void Relaunch() {
        Launch(test::kShippedAssets, data.Path());
        // Both scenes are registered again after each launch and before the load, because the
        // splash goes on to index 1 by itself.
        engine->Scenes().Register(0, "Start", BuildStartScene);
        engine->Scenes().Register(1, "PoliceMainMenu", [](Scene& s) {
            AddServiceObjects(s);
            SceneObject& canvas = ui::Canvas(s, "Canvas");
            SceneObject& privacy = s.CreateObject("PrivacyPage", &canvas);
            auto& consent = privacy.AddComponent<AdsConsentFirstController>();
            // The buttons still reach the controller while it is disabled; the withdraw and accept
            // tests depend on that.
            consent.SetEnabled(false);
            ui::Bind(ui::ButtonObject(s, privacy, "Withdraw", "Withdraw", {}), consent,
                     "On_withdraw");
            ui::Bind(ui::ButtonObject(s, privacy, "Accept", "Accept", {0.f, -100.f}), consent,
                     "On_consentokMainbutton");
        });
        engine->Scenes().LoadScene(0);
        Frames(1);
    }

    SceneObject& Object(const char* name) {
        // Includes inactive objects, since the tests also ask about panels that are hidden.
        SceneObject* o = ActiveScene().FindIncludingInactive(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    bool Active(const char* name) { return Object(name).ActiveInHierarchy(); }
    void Press(const char* name) { Object(name).GetComponent<Button>()->Click(); }
    // Null when the image has no picture, which the missing picture test checks for. The image
    // keeps ownership of the sprite.
    const Sprite* PictureOn(const char* name) {
        return Object(name).GetComponent<Image>()->picture.get();
    }
    int BuildIndex() { return engine->Scenes().ActiveBuildIndex(); }
};

TEST_F(AdsConsentFirstControllerTest, FirstLaunchWaitsForConsentThenSplashesForThreeSeconds) {
    EXPECT_TRUE(Active("consentad_untickpanel"));
    EXPECT_FALSE(Active("consenttad_tickpanel"));
    EXPECT_FALSE(Active("UserSplash"));
    ASSERT_NE(PictureOn("consentad_untickpanel"), nullptr);
    EXPECT_EQ(PictureOn("consentad_untickpanel")->texture->width(), 1280);
    EXPECT_NE(PictureOn("consenttad_tickpanel"), nullptr);
    EXPECT_NE(PictureOn("UserSplash"), nullptr);  // loaded before the page replaced it

    // Far longer than the splash, which shows that its three seconds run from OK and not from the
    // load.
    Seconds(10.0);
    EXPECT_EQ(BuildIndex(), 0) << "the consent page waits for the player";
    EXPECT_EQ(Settings::GetInt("ConsentAd"), 0);

    Press("OkButton");
    EXPECT_EQ(Settings::GetInt("ConsentAd"), 1);
    EXPECT_TRUE(Active("UserSplash"));
    EXPECT_FALSE(Active("consentad_untickpanel"));
    // 2.9 s and then 0.2 s more enclose the three second mark: still scene 0 before it, scene 1 at
    // 3.1 s.
    Seconds(2.9);
    EXPECT_EQ(BuildIndex(), 0);
    Seconds(0.2);
    EXPECT_EQ(BuildIndex(), 1);
}

TEST_F(AdsConsentFirstControllerTest, SecondLaunchShowsOnlyTheSplash) {
    Press("OkButton");
    Seconds(3.1);
    ASSERT_EQ(BuildIndex(), 1);

    Relaunch();
    EXPECT_FALSE(Active("consentad_untickpanel"));
    EXPECT_FALSE(Active("consenttad_tickpanel"));
    EXPECT_TRUE(Active("UserSplash"));
    EXPECT_NE(PictureOn("UserSplash"), nullptr);
    // The policy is only read on the start screen while consent is asked for.
    EXPECT_FALSE(Privacy_PolicyUIText::check.value);
    // This time the splash runs from the launch, so the frame in Relaunch counts too; 2.9 s and
    // one frame is still under three seconds.
    Seconds(2.9);
    EXPECT_EQ(BuildIndex(), 0);
    Seconds(0.2);
    EXPECT_EQ(BuildIndex(), 1);
    EXPECT_EQ(ActiveScene().Name(), "PoliceMainMenu");
}

TEST_F(AdsConsentFirstControllerTest, WithdrawInALaterSceneBringsThePageBackAtRelaunch) {
    Press("OkButton");
    Seconds(3.1);
    ASSERT_EQ(BuildIndex(), 1);
    Press("Withdraw");
    EXPECT_EQ(Settings::GetInt("ConsentAd"), 0);
    EXPECT_EQ(BuildIndex(), 1) << "withdrawing changes nothing until the next launch";

    Relaunch();
    EXPECT_TRUE(Active("consentad_untickpanel"));
    EXPECT_FALSE(Active("UserSplash"));
    // A splash would have moved on after three seconds, so staying at scene 0 shows the page is
    // waiting for an answer again.
    Seconds(5.0);
    EXPECT_EQ(BuildIndex(), 0);
}

// Withdraw clears "ConsentAd" and Accept sets it again from the menu, so the next launch goes
// straight to the splash.
TEST_F(AdsConsentFirstControllerTest, AcceptOutsideTheStartScreenSkipsThePageNextTime) {
    Press("OkButton");
    Seconds(3.1);
    Press("Withdraw");
    Press("Accept");
    Relaunch();
    EXPECT_FALSE(Active("consentad_untickpanel"));
    EXPECT_TRUE(Active("UserSplash"));
}

TEST_F(AdsConsentFirstControllerTest, TickThenUntickTogglesTheOverlayAndStoresNothing) {
    Press("TickButton");
    EXPECT_TRUE(Active("consenttad_tickpanel"));
    Press("UntickButton");
    EXPECT_FALSE(Active("consenttad_tickpanel"));
    // GetInt gives 0 both for a stored zero and for no entry, so the kind of the entry is asked
    // for instead.
    EXPECT_EQ(engine->Settings().KindOf("ConsentAd"), 0) << "nothing stored";
    EXPECT_TRUE(Active("consentad_untickpanel"));
}

TEST_F(AdsConsentFirstControllerTest, TheAdNetworkHearsThePlayersActualAnswer) {
    // The consent flag of the latest `initialize` the network received.
    const auto lastInitialize = [this] {
        // Later matches overwrite earlier ones, and "none" is left if no initialize came. Taking
        // the requests empties the queue, so the next call sees only newer ones.
        std::string last = "none";
        for (const auto& r : engine->Ads().TakeRequests())
            if (r.rfind("initialize ", 0) == 0) last = r;
        return last;
    };
    EXPECT_EQ(lastInitialize(), "initialize false") << "the page is up, no answer given yet";
    struct Row {
        const char* name;
        std::vector<const char*> onConsentPage;  // then OK
        std::vector<const char*> onPrivacyPage;
        // Expected "PersonalisedAds", which follows the tick box or the later button and not the
        // mere press of OK.
        int stored;
        const char* heard;  // by the next scene's facade
    };
    const Row rows[] = {
        {"OK, box unticked", {}, {}, 0, "initialize false"},
        {"ticked, OK", {"TickButton"}, {}, 1, "initialize true"},
        {"ticked, unticked, OK", {"TickButton", "UntickButton"}, {}, 0, "initialize false"},
        {"ticked, OK, withdrawn", {"TickButton"}, {"Withdraw"}, 0, "initialize false"},
        {"OK unticked, accepted later", {}, {"Accept"}, 1, "initialize true"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share the data folder, so without this the page would be skipped and there
        // would be no question to answer. "PersonalisedAds" is left as the previous row stored it:
        // the third row starts from 1 and must write 0.
        Settings::SetInt("ConsentAd", 0);
        Relaunch();
        for (const char* button : row.onConsentPage) Press(button);
        Press("OkButton");
        Seconds(3.1);
        ASSERT_EQ(BuildIndex(), 1);
        for (const char* button : row.onPrivacyPage) Press(button);
        // The default of -1 tells a missing entry from a stored 0.
        EXPECT_EQ(Settings::GetInt("PersonalisedAds", -1), row.stored);
        // Drops what was sent before the answer changed; loading scene 1 again then creates a new
        // facade, whose initialize carries the current answer.
        engine->Ads().TakeRequests();
        engine->Scenes().LoadScene(1);
        Frames(2);
        EXPECT_EQ(lastInitialize(), row.heard);
    }
}

TEST_F(AdsConsentFirstControllerTest, ConsentPageShowsTheDecryptedPolicy) {
    Frames(1);  // the policy text wakes once its page is shown
    const std::string& text = Object("PrivacyText").GetComponent<Text>()->text;
    EXPECT_TRUE(text.starts_with("Patrol Haul")) << text.substr(0, 80);
    EXPECT_NE(text.find("Privacy Policy"), std::string::npos);
}

TEST_F(AdsConsentFirstControllerTest, PageStillAppearsWhenItsPictureIsMissing) {
    test::TempDir emptyAssets;
    // Same data folder but no assets. Only the start scene is registered, so the end of the test
    // looks at the stored answer and not at the next scene.
    Launch(emptyAssets.Path(), data.Path());
    engine->Scenes().Register(0, "Start", BuildStartScene);
    engine->Scenes().LoadScene(0);
    Frames(1);
    EXPECT_TRUE(Active("consentad_untickpanel"));
    EXPECT_EQ(PictureOn("consentad_untickpanel"), nullptr);
    EXPECT_TRUE(LogHas("filenotfound"));
    Press("OkButton");
    Seconds(3.1);
    EXPECT_EQ(Settings::GetInt("ConsentAd"), 1);
}

}  // namespace
}  // namespace patrol
