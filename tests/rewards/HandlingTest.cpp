/*
 * Tests the parts of the reward scene around the games: the banner at the start, the buttons that
 * leave the scene, the welcome panel, a gift that pays coins and the interstitial with its loading
 * panel. Most tests open the scene through Visit, act on one object and then read the active
 * scene, the wallet or the recorded ad calls, log lines and events. Several checks depend on time,
 * so frames must run between the action and the check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Animation.h"
#include "platform/Ui.h"
#include "rewards/GetFreeTurn.h"
#include "rewards/Handling.h"
#include "rewards/MiniGamesAds.h"
#include "tests/rewards/RewardSceneFixture.h"

namespace patrol {
namespace {

class HandlingTest : public test::RewardSceneFixture {
protected:
    Handling& Navigation() { return *Object("Handling").GetComponent<Handling>(); }
    int AdOrder() { return Object("MiniGamesAds").GetComponent<Canvas>()->sortingOrder; }
};

TEST_F(HandlingTest, TheSceneStartsWithTheBigBannerTopLeft) {
    Settings::SetInt("first_time", 1);
    Coins_manager::MiniGamesIndex.value = 0;
    RegisterScenes(engine->Scenes());
    engine->Scenes().LoadScene("SpinWheel");
    Frames(2);
    // Other ad calls may come between the banner calls, so they are filtered out before the order
    // is checked.
    std::vector<std::string> banner;
    for (const auto& r : NewAds())
        if (r.find("Banner") != std::string::npos) banner.push_back(r);
    // The facade hides the banner when it starts; then the big banner goes up on placement 1.
    ASSERT_GE(banner.size(), 2u);
    // The size check above must stay fatal: with fewer than two records, size() - 2 would wrap
    // round to a huge index.
    EXPECT_EQ(banner[banner.size() - 2], "hideBanner");
    EXPECT_EQ(banner.back(), "showBanner 1");
    EXPECT_TRUE(Has(NewLog(), "ShowBigBannerTopLeft"));
}

TEST_F(HandlingTest, SceneButtonsLeaveByBuildIndex) {
    struct Row {
        const char* button;
        const char* scene;
        std::vector<std::string> events;
    };
    const Row rows[] = {
        {"Home", "PoliceMainMenu", {}},
        {"Modes", "PoliceModeSelection", {}},
        {"Cancel", "PoliceMainMenu", {"SpinCancel"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        Visit(0, {1000, 0, 0});
        Press(row.button);
        EXPECT_EQ(engine->Scenes().Active()->Name(), row.scene);
        std::vector<std::string> spin;
        // Only events that start with "Spin" are compared, so other events sent while leaving
        // don't matter.
        for (const auto& e : NewEvents())
            if (e.rfind("Spin", 0) == 0) spin.push_back(e);
        EXPECT_EQ(spin, row.events);
    }
}

TEST_F(HandlingTest, SwitchingEnablesTheAnimation) {
    Visit(0, {1000, 0, 0});
    Animator& fade = *Navigation().anim;
    EXPECT_FALSE(fade.Enabled());
    Navigation().swtich(5);
    EXPECT_TRUE(fade.Enabled());
}

TEST_F(HandlingTest, GoClosesTheWelcomePanelAndIsReported) {
    Visit(0, {1000, 0, 0});
    EXPECT_TRUE(Shown("WelcomePanel"));
    Press("WelcomePanel/Box/Go");
    EXPECT_FALSE(Shown("WelcomePanel"));
    EXPECT_EQ(NewEvents(), std::vector<std::string>{"SpinGO"});
}

TEST_F(HandlingTest, GetFreeTurnLoadsTheSceneItIsGiven) {
    Visit(0, {1000, 0, 0});
    Object("FreeTurnPanel").GetComponent<GetFreeTurn>()->LoadScene(2);
    // LoadScene is called directly here, so a frame is run before the active scene is read.
    Frames(1);
    EXPECT_EQ(engine->Scenes().Active()->Name(), "PoliceModeSelection");
    EXPECT_FALSE(GetFreeTurn::IsGetFreeTurn.value);
}

TEST_F(HandlingTest, AGiftPaysACoinPrizeEachTimeItIsShown) {
    Visit(0, {1000, 0, 0});
    SceneObject& gift = ActiveScene().CreateObject("Gift");
    // The object is inactive before the component is added, so the first payment falls inside the
    // loop, after the balance has been read.
    gift.SetActive(false);
    gift.AddComponent<GiveReward>();
    for (int shown = 1; shown <= 3; ++shown) {
        const int before = Wallet().coins;
        gift.SetActive(true);
        // No frame runs between showing the gift and this line, so the prize has to be paid during
        // SetActive itself.
        const int prize = Wallet().coins - before;
        EXPECT_GE(prize, 100);
        EXPECT_LE(prize, 1499);
        EXPECT_EQ(Settings::GetInt("Coins"), Wallet().coins);
        // Hiding the gift makes the next SetActive(true) a real change, which is what pays again.
        gift.SetActive(false);
    }
}

TEST_F(HandlingTest, TheInterstitialShowsBehindTheLoadingPanel) {
    Visit(0, {1000, 0, 0});
    EXPECT_EQ(AdOrder(), MiniGamesAds::kHiddenOrder);
    EXPECT_FALSE(Shown("LoadingPanel"));
    Object("MiniGamesAds").GetComponent<MiniGamesAds>()->ShowInterstitial();
    EXPECT_TRUE(Shown("LoadingPanel"));
    EXPECT_EQ(AdOrder(), MiniGamesAds::kShownOrder);
    // The checks bracket the delay: no request after 2.4 s, one after 2.6 s, and the panel gone
    // after 3.1 s. The panel must still be up when the ad is requested, so that the scene stays
    // covered.
    Seconds(2.4);
    EXPECT_EQ(Count(NewAds(), "showInterstitial 5"), 0);
    Seconds(0.2);
    EXPECT_EQ(Count(NewAds(), "showInterstitial 5"), 1);
    EXPECT_TRUE(Shown("LoadingPanel"));
    Seconds(0.5);
    EXPECT_FALSE(Shown("LoadingPanel"));
    EXPECT_EQ(AdOrder(), MiniGamesAds::kHiddenOrder);
}

}  // namespace
}  // namespace patrol
