/*
 * Checks the way back from the ad network: named messages sent to the facade's object, the line
 * each one logs, and the listeners told when a rewarded video ends. Two listener components
 * subscribe while enabled and add to one shared list, which shows who was told and in what order.
 * The first tests send the messages by hand, and the last lets the local ad network send them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/AdNetwork.h"
#include "services/TandrelAds.h"
#include "tests/services/ServiceFixture.h"

namespace patrol {
namespace {

// Outlives the single test, so SetUp empties it before the listeners exist.
std::vector<std::string> gHeard;

// Listens to the facade's rewarded-video completion while it is enabled.
class CompletionListener : public Component {
    PATROL_COMPONENT(CompletionListener)
    void OnEnabled() override {
        // The component itself is the key for unsubscribing. The callback captures this, so it
        // must be removed in OnDisabled before the component goes away.
        TandrelAds::SubscribeRewardedVideoCompleted(
            *this, [this] { gHeard.push_back(Owner().Name() + " heard"); });
    }
    void OnDisabled() override { TandrelAds::UnsubscribeRewardedVideoCompleted(*this); }
};
PATROL_DEFINE_COMPONENT(CompletionListener, Component) {}

class TandrelAdsCallbacksTest : public test::ServiceFixture {
protected:
    SceneObject* facade = nullptr;
    SceneObject* first = nullptr;
    SceneObject* second = nullptr;

    void SetUp() override {
        ServiceFixture::SetUp();
        gHeard.clear();
        LoadScene(
            [&](Scene& s) {
                facade = &s.CreateObject("TandrelAds");
                facade->AddComponent<TandrelAds>();
                first = &s.CreateObject("First");
                first->AddComponent<CompletionListener>();
                second = &s.CreateObject("Second");
                second->AddComponent<CompletionListener>();
            },
            5, "SpinWheel");
        // Drops the lines logged during loading, since the tests compare complete lists of lines.
        engine->Log().TakeNew();
    }
};

TEST_F(TandrelAdsCallbacksTest, EveryHandlerAnswersToItsMessageWithItsLogLine) {
    const char* prefixed[] = {
        "onAdsInitialization",    "onInterstitialAdShown", "onInterstitialAdClicked",
        "onVideoAdShown",         "onVideoAdClicked",      "onRewardedVideoAdShown",
        "onRewardedVideoAdClick", "onPopupAdShown",        "onNativeAdLoaded",
        "onNativeAdFailedToLoad",
    };
    // LogTexts takes the lines it returns, so each turn sees only the line of its own message.
    for (const char* name : prefixed) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(facade->SendMessage(name));
        EXPECT_EQ(LogTexts(), std::vector<std::string>{std::string("Native Callabcks ") + name});
    }
    // A different message from onRewardedVideoAdCompleted, in spite of the similar name: it logs
    // without the prefix and tells no listener.
    EXPECT_TRUE(facade->SendMessage("onRewardedVideoCompleted"));
    EXPECT_EQ(LogTexts(), std::vector<std::string>{"onRewardedVideoCompleted"});
    EXPECT_TRUE(gHeard.empty()) << "only the ad completion is raised to the listeners";
}

TEST_F(TandrelAdsCallbacksTest, CompletionLogsThenReachesTheEnabledListenersInOrder) {
    EXPECT_TRUE(facade->SendMessage("onRewardedVideoAdCompleted"));
    EXPECT_EQ(LogTexts(), std::vector<std::string>{"Native Callabcks onRewardedVideoAdCompleted"});
    EXPECT_EQ(gHeard, (std::vector<std::string>{"First heard", "Second heard"}));

    gHeard.clear();
    // Covers both ways of leaving: an inactive object and a destroyed one. The frame that follows
    // completes the destruction before the next message is sent.
    first->SetActive(false);
    second->Destroy();
    Frames(1);
    facade->SendMessage("onRewardedVideoAdCompleted");
    EXPECT_TRUE(gHeard.empty());
    // Becoming active subscribes the first listener again; the destroyed second one stays silent.
    first->SetActive(true);
    facade->SendMessage("onRewardedVideoAdCompleted");
    EXPECT_EQ(gHeard, std::vector<std::string>{"First heard"});
}

TEST_F(TandrelAdsCallbacksTest, TheLocalNetworksCallbacksReachTheHandlers) {
    Seconds(1.1);  // the video the facade loaded at start is ready
    TandrelAds::Instance()->ShowRewardedVideo();
    // Long enough for the video to play to its end, which is when the completion arrives.
    Seconds(3.2);
    EXPECT_TRUE(LogHas("Native Callabcks onRewardedVideoAdShown"));
    EXPECT_TRUE(LogHas("Native Callabcks onRewardedVideoAdCompleted"));
    EXPECT_EQ(gHeard, (std::vector<std::string>{"First heard", "Second heard"}));
    TandrelAds::Instance()->ShowInterstitial();
    TandrelAds::Instance()->ShowNativeAd(facade);
    Frames(1);
    EXPECT_TRUE(LogHas("Native Callabcks onInterstitialAdShown"));
    EXPECT_TRUE(LogHas("Native Callabcks onNativeAdLoaded"));
    EXPECT_TRUE(LogHas("Native Callabcks onAdsInitialization"));
    // No callback may have named a handler that the facade does not have.
    EXPECT_FALSE(LogHas("does not resolve"));
}

}  // namespace
}  // namespace patrol
