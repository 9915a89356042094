// The ad placements and the privacy pieces of the three menu scenes as the game builds them,
// walked the way a player (or the console's `press` followed by `frames`) walks them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/AdNetwork.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Settings.h"
#include "platform/Ui.h"
#include "scenes/SceneCatalogue.h"
#include "services/AGameUtils.h"
#include "services/PrivacyTextGetter.h"
#include "services/StringCipher.h"
#include "tests/menus/MenuWalk.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::UnorderedElementsAre;

constexpr const char* kPassPhrase = "Vn4qRt8yLp2wXc6k";
const std::string kPolicy =
    "Patrol Haul privacy policy \u2013 donn\u00e9es, Daten \u2713\nLine two.";
const std::filesystem::path kShippedSplash =
    std::filesystem::path(PATROL_SHIPPED_ASSETS_DIR) / "patrolhaulUserSplash.jpg";

class MenuAdsTest : public test::MenuWalk {
protected:
    test::TempDir assets;

    void SetUp() override { Launch(); }

    // A new process whose assets folder holds the pass phrase and, when given, the policy file
    // (identifier "abc") and the splash picture.
    void Launch(std::optional<std::string> policyFile = std::nullopt, bool splash = false) {
        engine.reset();
        ResetProcess();
        std::filesystem::remove_all(assets.Path());
        std::filesystem::create_directories(assets.Path());
        Write(assets.Path() / AGameUtils::kPassPhraseFile, kPassPhrase);
        if (policyFile) Write(assets.Path() / "abcUserContent.txt", *policyFile);
        if (splash) std::filesystem::copy_file(kShippedSplash, assets.Path() / "abcUserSplash.jpg");
        EngineOptions o;
        o.assetsDir = assets.Path();
        o.persistLog = false;
        engine = std::make_unique<Engine>(o);
        RegisterScenes(engine->Scenes());
        Settings::SetString("GameId", "abc");
        Settings::SetInt("ConsentAd", 1);
        Settings::SetInt("PersonalisedAds", 1);  // the player ticked the box
    }
    static void Write(const std::filesystem::path& path, const std::string& content) {
        std::ofstream(path, std::ios::binary) << content;
    }
    static std::string Encrypted(const std::string& text, const std::string& phrase) {
        auto cipher = StringCipher::TryEncrypt(text, phrase);
        EXPECT_TRUE(cipher) << cipher.Error();
        return cipher ? cipher.Value() : std::string();
    }

    std::vector<std::string> Requests() { return engine->Ads().TakeRequests(); }
    bool LoggedPart(const std::string& part) const {
        for (const auto& l : engine->Log().Lines())
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }
    LocalAdNetwork& Network() { return dynamic_cast<LocalAdNetwork&>(engine->Ads()); }
    std::vector<std::string> IconsShown() {
        std::vector<std::string> out;
        for (auto& [icon, placement] : Network().icons)
            if (icon) out.push_back(icon->Name() + " " + std::to_string(placement));
        return out;
    }
};

// What each screen asks for, step by step: the main menu's banner (and from the second arrival
// its interstitial), the mode selection's own requests, the level selection's placement, the
// privacy page clearing the screen and the loading panel's big banner.
TEST_F(MenuAdsTest, AWalkThroughTheMenusRequestsEachScreensAds) {
    // Every scene's facade initialises the network and hides the banner on its first frame.
    const std::vector<std::string> init1 = {"initialize true", "loadRewardedVideo 1", "hideBanner"};
    const auto with = [](std::vector<std::string> head, std::vector<std::string> tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    // The icon of the screen being left goes with it, on that screen's placement.
    const auto leavingIcon = [](int screen) {
        return "destroyIconAd IconAd " + std::to_string(screen);
    };
    struct Step {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> requests;
        int banner;  // the network's banner placement afterwards; -1 = none
    };
    const Step steps[] = {
        {"main menu, first arrival of the run", [&] { Open(SceneId::MainMenu); },
         with(init1,
              {"hideBanner", "showBanner 1", "showIconAd IconAd 1", "showIconAd MoreAppsIcon 6"}),
         1},
        {"play",
         [&] { Press("Play"); },
         {leavingIcon(1), "destroyIconAd MoreAppsIcon 6", "initialize true", "loadRewardedVideo 2",
          "hideBanner", "showInterstitial 2", "hideBanner", "showBanner 2", "showIconAd IconAd 2"},
         2},
        {"mode 1",
         [&] { Press("Mode1"); },
         {leavingIcon(2), "initialize true", "loadRewardedVideo 3", "hideBanner",
          "showInterstitial 3", "hideBanner", "showBanner 3"},
         3},
        {"back to the mode selection",
         [&] { Press("Back"); },
         {"initialize true", "loadRewardedVideo 2", "hideBanner", "hideBanner", "showBanner 2",
          "showIconAd IconAd 2"},
         2},
        {"back to the main menu", [&] { Press("Back"); },
         with({leavingIcon(2)}, with(init1, {"showInterstitial 1", "hideBanner", "showBanner 1",
                                             "showIconAd IconAd 1", "showIconAd MoreAppsIcon 6"})),
         1},
        {"privacy page opens",
         [&] { Press("Privacy"); },
         {"destroyIconAd MoreAppsIcon 6", "hideBanner", "destroyIconAd IconAd 1"},
         -1},
        {"privacy page closes",
         [&] { Press("PrivacyClose"); },
         {"showIconAd MoreAppsIcon 6", "hideBanner", "showBanner 1", "showIconAd IconAd 1"},
         1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_THAT(Requests(), ElementsAreArray(step.requests));
        EXPECT_EQ(Network().bannerPlacement, step.banner);
    }
    EXPECT_THAT(IconsShown(), UnorderedElementsAre("IconAd 1", "MoreAppsIcon 6"));
}

TEST_F(MenuAdsTest, TheLoadingPanelShowsTheBigBannerUntilTheLevelSelectionGoes) {
    Settings::SetInt("Mode", 1);
    Open(SceneId::LevelSelection);
    Requests();
    Press("Level1");
    EXPECT_THAT(Requests(), ElementsAre("hideBanner", "showBanner 1"));
    EXPECT_EQ(Network().bannerPlacement, 1) << "the top-left big banner";
    Seconds(5.0);
    Frames(SceneManager::kBackgroundLoadFrames + 1);
    ASSERT_EQ(SceneName(), "PoliceGamePlay");
    const auto requests = Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front(), "hideBanner") << "the big banner goes with the loading panel";
}

// The page's text is the policy once the file decrypts; anything else leaves the placeholder
// and the page still works.
TEST_F(MenuAdsTest, ThePrivacyPageShowsTheDecryptedPolicy) {
    struct Case {
        const char* name;
        std::optional<std::string> file;
        std::string shown;
    };
    const Case cases[] = {
        {"decrypts", Encrypted(kPolicy, kPassPhrase), kPolicy},
        {"wrong pass phrase", Encrypted(kPolicy, "wrong-phrase-123"), "Privacy policy"},
        {"damaged", std::string("not base64 at all!"), "Privacy policy"},
        {"missing", std::nullopt, "Privacy policy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Launch(c.file);
        Open(SceneId::MainMenu);
        EXPECT_EQ(TextOf("PrivacyText"), "Privacy policy");
        Press("Privacy");
        EXPECT_TRUE(Active("PrivacyPanel"));
        EXPECT_EQ(TextOf("PrivacyText"), c.shown);
        Press("PrivacyClose");
        EXPECT_FALSE(Active("PrivacyPanel"));
        Press("Privacy");  // a second opening shows the same text without reading again
        EXPECT_EQ(TextOf("PrivacyText"), c.shown);
    }
}

TEST_F(MenuAdsTest, AcceptAndWithdrawStoreTheConsentAndNothingElseRuns) {
    Settings::SetInt("ConsentAd", 0);
    Open(SceneId::MainMenu);
    Scene* menu = &ActiveScene();
    Press("Privacy");
    EXPECT_EQ(TextOf("ConsentStatus"),
              "Ads consent: withdrawn. You will be asked again at the next start.");
    const std::pair<const char*, int> presses[] = {
        {"ConsentAccept", 1}, {"ConsentAccept", 1}, {"ConsentWithdraw", 0}, {"ConsentAccept", 1}};
    for (auto [button, stored] : presses) {
        SCOPED_TRACE(button);
        Press(button);
        EXPECT_EQ(Settings::GetInt("ConsentAd"), stored);
        EXPECT_EQ(TextOf("ConsentStatus"), stored ? "Ads consent: given."
                                                  : "Ads consent: withdrawn. You will be asked "
                                                    "again at the next start.");
    }
    // The start screen's own steps (pages, splash, its timed load of the menu) never run here.
    Seconds(4.0);
    EXPECT_EQ(&ActiveScene(), menu);
    EXPECT_TRUE(Active("PrivacyPanel"));
    EXPECT_FALSE(Logged("does not resolve"));
}

TEST_F(MenuAdsTest, TheLoadingPanelLoadsTheSplashAndThePolicyWhenItOpens) {
    Launch(Encrypted(kPolicy, kPassPhrase), /*splash=*/true);
    Settings::SetInt("Mode", 1);
    Open(SceneId::LevelSelection);
    Image& splash = *ActiveScene().FindIncludingInactive("LoadingSplash")->GetComponent<Image>();
    Frames(10);
    EXPECT_EQ(PrivacyTextGetter::privacy_Content.value, "") << "nothing is read before it opens";
    EXPECT_EQ(splash.picture, nullptr);
    EXPECT_FALSE(splash.Enabled());

    Press("Level2");  // locked: the panel stays closed
    EXPECT_EQ(PrivacyTextGetter::privacy_Content.value, "");

    Press("Level1");
    EXPECT_TRUE(Active("Loading"));
    EXPECT_EQ(PrivacyTextGetter::privacy_Content.value, kPolicy);
    ASSERT_NE(splash.picture, nullptr);
    EXPECT_TRUE(splash.Enabled());
    EXPECT_EQ(TextOf("LoadText"), "0%");
}

TEST_F(MenuAdsTest, ALoadingPanelWithoutItsFilesStillLoadsTheMission) {
    Settings::SetInt("Mode", 1);
    Open(SceneId::LevelSelection);
    Image& splash = *ActiveScene().FindIncludingInactive("LoadingSplash")->GetComponent<Image>();
    Press("Level1");
    EXPECT_TRUE(Active("Loading"));
    EXPECT_FALSE(splash.Enabled()) << "no picture, nothing drawn over the panel";
    EXPECT_TRUE(LoggedPart("filenotfound"));
    Seconds(5.0);
    Frames(SceneManager::kBackgroundLoadFrames + 1);
    EXPECT_EQ(SceneName(), "PoliceGamePlay");
}

}  // namespace
}  // namespace patrol
