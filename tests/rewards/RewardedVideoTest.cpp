/*
 * Exercises the rewarded-video flow of the reward scene from two sides: which ad placement is
 * requested and shown, and what a finished video unlocks. The placement tests call the component
 * directly and compare the ordered calls that reached the ad network. The unlocking tests open an
 * offer through its static flag and deliver the completion message by hand, while the last two
 * press the real controls and let engine time pass. Requests, log lines and events are emptied by
 * reading them, and by Visit, so an expectation sees only what came after the previous read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/AdNetwork.h"
#include "platform/Ui.h"
#include "rewards/ExchangeCoins.h"
#include "rewards/GetFreeTurn.h"
#include "rewards/RewardedVideo.h"
#include "services/TandrelAds.h"
#include "tests/rewards/RewardSceneFixture.h"

namespace patrol {
namespace {

class RewardedVideoTest : public test::RewardSceneFixture {
protected:
    // The lookup includes inactive objects, so a button can be read while its panel is closed. It
    // is repeated on each call because Visit loads the scene again, and a kept reference would
    // belong to the old one.
    Button& FreeTurnButton() { return *Object("FreeTurnButton").GetComponent<Button>(); }
    Button& ExchangeButton() { return *Object("ExchnageCoinsButton").GetComponent<Button>(); }
    RewardedVideo& Video() { return *engine->Scenes().FindFirst<RewardedVideo>(); }
};

TEST_F(RewardedVideoTest, ThePlacementShownDependsOnWhatIsReady) {
    struct Row {
        const char* name;
        float waitSeconds;  // after the scene's own loads (placement 1 and the facade's 5)
        bool loadZeroFirst;
        std::vector<std::string> requests;
        // 0 both when placement 0 is shown and when nothing is; the request list tells the two
        // apart.
        int rewardNo;
    };
    const Row rows[] = {
        {"nothing ready",
         0.f,
         false,
         {"isRewardedVideoAvailable 1", "loadRewardedVideo 1", "isRewardedVideoAvailable 1",
          "isRewardedVideoAvailable 0"},
         0},
        {"both ready",
         1.2f,
         true,
         {"isRewardedVideoAvailable 1", "isRewardedVideoAvailable 0", "isRewardedVideoAvailable 1",
          "showRewardedVideo 1"},
         1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Visit(0, {1000, 0, 0});
        // Asked for before the wait, so both placements are ready when it ends and the row shows
        // that 1 is preferred.
        if (row.loadZeroFirst) engine->Ads().LoadRewardedVideo(0);
        Seconds(row.waitSeconds);
        NewAds();
        Video().OnShowRewardedVideo();
        EXPECT_EQ(NewAds(), row.requests);
        EXPECT_EQ(RewardedVideo::RewardNo.value, row.rewardNo);
    }
}

TEST_F(RewardedVideoTest, OnlyPlacementZeroReadyIsShownAfterAskingForOne) {
    Visit(0, {1000, 0, 0});
    // Placement 1 was asked for when the scene started; take it by showing it once.
    Seconds(1.2);
    engine->Ads().LoadRewardedVideo(0);
    Seconds(1.2);
    engine->Ads().ShowRewardedVideo(1);
    // Lets that video run out. Placement 1 is now spent while 0 is still loaded, so the call below
    // asks for 1 again, finds it not ready at once and falls back to 0.
    Seconds(3.5);
    NewAds();
    Video().OnShowRewardedVideo();
    EXPECT_EQ(NewAds(),
              (std::vector<std::string>{"isRewardedVideoAvailable 1", "loadRewardedVideo 1",
                                        "isRewardedVideoAvailable 1", "isRewardedVideoAvailable 0",
                                        "showRewardedVideo 0"}));
    EXPECT_EQ(RewardedVideo::RewardNo.value, 0);
}

TEST_F(RewardedVideoTest, ACompletedVideoUnlocksOnlyTheOpenOffersButton) {
    struct Row {
        const char* name;
        bool exchangeOpen, freeTurnOpen;
        std::vector<std::string> log;
    };
    const std::string done = "Native Callabcks onRewardedVideoAdCompleted";
    // The completion line is logged whatever is open, and the exchange line precedes the free-turn
    // one. The lists are compared whole, so a missing, extra or reordered line fails.
    const Row rows[] = {
        {"no offer open", false, false, {done}},
        {"exchange open", true, false, {done, done + " ExchnageCoinsButton Active"}},
        {"free turn open", false, true, {done, done + " FreeTurnButton Active"}},
        {"both open",
         true,
         true,
         {done, done + " ExchnageCoinsButton Active", done + " FreeTurnButton Active"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Visit(0, {1000, 0, 0});
        // The flags are static, so each row sets both instead of relying on what the previous row
        // left.
        ExchangeCoins::IsExchangeCoins.value = row.exchangeOpen;
        GetFreeTurn::IsGetFreeTurn.value = row.freeTurnOpen;
        Object("TandrelAds").SendMessage("onRewardedVideoAdCompleted");
        EXPECT_EQ(ExchangeButton().interactable, row.exchangeOpen);
        EXPECT_EQ(FreeTurnButton().interactable, row.freeTurnOpen);
        EXPECT_EQ(NewLog(), row.log);
    }
}

TEST_F(RewardedVideoTest, WithoutTheComponentACompletionUnlocksNothing) {
    Visit(0, {1000, 0, 0});
    GetFreeTurn::IsGetFreeTurn.value = true;
    // The offer is open, so a button that stays locked shows that unlocking depends on this object
    // being active.
    Object("RewardedVideo").SetActive(false);
    Object("TandrelAds").SendMessage("onRewardedVideoAdCompleted");
    EXPECT_FALSE(FreeTurnButton().interactable);
}

// The whole free turn as a player earns it: no try left, the offer, a watched video, the turn.
TEST_F(RewardedVideoTest, AWatchedVideoGrantsTheFreeTurn) {
    Visit(0, {5000, 0, 0});
    // The 5000 coins cover the price of a spin, so it is the missing try that brings up the panel.
    Tries().Tries = 0;
    Press("FortuneWheel/SpinButton");
    EXPECT_TRUE(Shown("NotEnoughTries"));
    Press("NotEnoughTries/Box/Close");  // "FREE TURN"
    EXPECT_TRUE(Shown("FreeTurnPanel"));
    EXPECT_TRUE(GetFreeTurn::IsGetFreeTurn.value);
    EXPECT_TRUE(Has(NewLog(), "IsGetFreeTurn Enabled  True"));
    Seconds(1.2);  // the video asked for at the start is ready
    Press("FreeTurnPanel/Box/WatchVideo");
    EXPECT_EQ(RewardedVideo::RewardNo.value, 1);
    EXPECT_FALSE(FreeTurnButton().interactable);
    Seconds(3.2);
    EXPECT_TRUE(FreeTurnButton().interactable);
    Press("FreeTurnButton");
    EXPECT_EQ(Tries().Tries, 3);
    EXPECT_TRUE(Has(NewEvents(), "SpinGetFreeTurn"));
    EXPECT_FALSE(Shown("FreeTurnPanel"));
    EXPECT_FALSE(GetFreeTurn::IsGetFreeTurn.value);
    EXPECT_TRUE(Has(NewLog(), "IsGetFreeTurn   False"));
}

// One watched video gives one free turn, on every game: the button is spent with the turn and
// waits for the next video (it stayed pressable before: tries 0 -> 3 -> 0 -> 3 on one video).
TEST_F(RewardedVideoTest, OneVideoGivesOneFreeTurn) {
    for (int game = 0; game < 8; ++game) {
        SCOPED_TRACE(game);
        Visit(game, {5000, 0, 0});
        Tries().Tries = 0;
        Press("GetFreeTurn");
        Seconds(1.2);
        Press("FreeTurnPanel/Box/WatchVideo");
        Seconds(3.2);
        ASSERT_TRUE(FreeTurnButton().interactable);
        Press("FreeTurnButton");
        EXPECT_EQ(Tries().Tries, 3);
        EXPECT_FALSE(FreeTurnButton().interactable);
        // Back to 0 so that a second grant would show as 3; the press on the spent button must
        // change nothing.
        Tries().Tries = 0;
        Press("GetFreeTurn");
        Press("FreeTurnButton");
        EXPECT_EQ(Tries().Tries, 0) << "a second free turn without a second video";
        EXPECT_EQ(Count(NewEvents(), "SpinGetFreeTurn"), 1);
    }
}

}  // namespace
}  // namespace patrol
