#include <gtest/gtest.h>

#include "platform/AdNetwork.h"
#include "platform/Ui.h"
#include "rewards/ExchangeCoins.h"
#include "rewards/GetFreeTurn.h"
#include "rewards/RewardedVideo.h"
#include "services/TandrelAds.h"
#include "tests/services/ServiceFixture.h"

namespace patrol {
namespace {

// The facade's object in a reward-like scene, with the two favour buttons locked.
class TandrelAdsCallbacksTest : public test::ServiceFixture {
protected:
    SceneObject* facade = nullptr;
    Button* exchange = nullptr;
    Button* freeTurn = nullptr;

    void Build(bool withRewardedVideo) {
        LoadScene(
            [&](Scene& s) {
                facade = &s.CreateObject("TandrelAds");
                facade->AddComponent<TandrelAds>();
                exchange = &s.CreateObject("ExchangeButton").AddComponent<Button>();
                freeTurn = &s.CreateObject("FreeTurnButton").AddComponent<Button>();
                exchange->interactable = freeTurn->interactable = false;
                if (withRewardedVideo) {
                    auto& video = s.CreateObject("RewardedVideo").AddComponent<RewardedVideo>();
                    video.ExchnageCoinsButton = exchange;
                    video.FreeTurnButton = freeTurn;
                }
            },
            5, "SpinWheel");
        engine->GetLog().TakeNew();
    }
};

TEST_F(TandrelAdsCallbacksTest, EveryHandlerAnswersToItsMessageWithItsLogLine) {
    Build(true);
    const char* prefixed[] = {
        "onAdsInitialization",
        "onInterstitialAdShown",
        "onInterstitialAdClicked",
        "onVideoAdShown",
        "onVideoAdClicked",
        "onRewardedVideoAdShown",
        "onRewardedVideoAdCompleted",
        "onRewardedVideoAdClick",
        "onPopupAdShown",
        "onNativeAdLoaded",
        "onNativeAdFailedToLoad",
    };
    for (const char* name : prefixed) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(facade->SendMessage(name));
        EXPECT_EQ(LogTexts(), std::vector<std::string>{std::string("Native Callabcks ") + name});
    }
    EXPECT_TRUE(facade->SendMessage("onRewardedVideoCompleted"));
    EXPECT_EQ(LogTexts(), std::vector<std::string>{"onRewardedVideoCompleted"});
    EXPECT_FALSE(exchange->interactable);
    EXPECT_FALSE(freeTurn->interactable);
}

TEST_F(TandrelAdsCallbacksTest, CompletedVideoUnlocksOnlyTheOpenOffersButton) {
    struct Row {
        const char* name;
        bool withVideo, exchangeOpen, freeTurnOpen;
        bool exchangeUnlocked, freeTurnUnlocked;
        std::vector<std::string> log;
    };
    const std::string done = "Native Callabcks onRewardedVideoAdCompleted";
    const std::vector<Row> rows = {
        {"no offer open", true, false, false, false, false, {done}},
        {"exchange open",
         true,
         true,
         false,
         true,
         false,
         {done, done + " ExchnageCoinsButton Active"}},
        {"free turn open", true, false, true, false, true, {done, done + " FreeTurnButton Active"}},
        {"both open",
         true,
         true,
         true,
         true,
         true,
         {done, done + " ExchnageCoinsButton Active", done + " FreeTurnButton Active"}},
        {"no rewarded-video component", false, true, true, false, false, {done}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Build(row.withVideo);
        ExchangeCoins::IsExchangeCoins.value = row.exchangeOpen;
        GetFreeTurn::IsGetFreeTurn.value = row.freeTurnOpen;
        facade->SendMessage("onRewardedVideoAdCompleted");
        EXPECT_EQ(exchange->interactable, row.exchangeUnlocked);
        EXPECT_EQ(freeTurn->interactable, row.freeTurnUnlocked);
        EXPECT_EQ(LogTexts(), row.log);
    }
}

TEST_F(TandrelAdsCallbacksTest, TheLocalNetworksCallbacksReachTheHandlers) {
    Build(true);
    GetFreeTurn::IsGetFreeTurn.value = true;
    Seconds(1.1);  // the video the facade loaded at start is ready
    TandrelAds::Instance()->ShowRewardedVideo();
    Seconds(3.2);
    EXPECT_TRUE(LogHas("Native Callabcks onRewardedVideoAdShown"));
    EXPECT_TRUE(LogHas("Native Callabcks onRewardedVideoAdCompleted FreeTurnButton Active"));
    EXPECT_TRUE(freeTurn->interactable);
    TandrelAds::Instance()->ShowInterstitial();
    TandrelAds::Instance()->ShowNativeAd(facade);
    Frames(1);
    EXPECT_TRUE(LogHas("Native Callabcks onInterstitialAdShown"));
    EXPECT_TRUE(LogHas("Native Callabcks onNativeAdLoaded"));
    EXPECT_TRUE(LogHas("Native Callabcks onAdsInitialization"));
    EXPECT_FALSE(LogHas("does not resolve"));
}

}  // namespace
}  // namespace patrol
