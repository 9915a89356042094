// The full-screen ads on the desktop: the close mark and Escape dismiss them through the
// network's own dismissal, a tap on the ad is the network's click, and the game beneath never
// sees a press that landed on the ad.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/desktop/AdOverlay.h"
#include "platform/AdNetwork.h"
#include "platform/AnalyticsSink.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PhysicsModule.h"
#include "scenes/SceneCatalogue.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

constexpr Vector2 kOnClose{1010.f, 580.f};
constexpr Vector2 kOnCard{640.f, 300.f};

// Everything the game said after the ad came up: log lines, ad requests and analytics events.
struct Transcript {
    std::vector<std::string> log, requests, events;
    bool operator==(const Transcript&) const = default;
};

class AdOverlayTest : public test::EngineFixture {
public:  // the table of ways to close reaches in
    void SetUp() override {
        EngineFixture::SetUp();
        InstallPhysics();
        RegisterScenes(engine->Scenes());
    }
    LocalAdNetwork& Ads() { return dynamic_cast<LocalAdNetwork&>(engine->Ads()); }
    // The mode selection, opened from the main menu: it shows an interstitial at once.
    void OpenModeSelection() {
        engine->Scenes().LoadScene(static_cast<int>(SceneId::ModeSelection));
        Frames(2);
        ASSERT_TRUE(Ads().interstitialShowing);
        engine->Log().TakeNew();
        Ads().TakeRequests();
        engine->Analytics().TakeNew();
    }
    Transcript Take() {
        Transcript t;
        for (const Log::Line& line : engine->Log().TakeNew()) t.log.push_back(line.text);
        t.requests = Ads().TakeRequests();
        t.events = engine->Analytics().TakeNew();
        return t;
    }
    // A click as the desktop makes it: down and up at one point, through the overlay.
    bool Click(Vector2 at) {
        const bool down = overlay.PointerDown(Ads(), at);
        const bool up = overlay.PointerUp(Ads(), at);
        EXPECT_EQ(down, up);
        return down;
    }
    AdOverlay overlay;
};

TEST_F(AdOverlayTest, TheCloseMarkAndEscapeDismissTheInterstitialAsItsTimeoutDoes) {
    struct Way {
        const char* name;
        bool (*close)(AdOverlayTest&);
    };
    const Way ways[] = {
        {"its time runs out", [](AdOverlayTest&) { return true; }},
        {"the close mark", [](AdOverlayTest& t) { return t.Click(kOnClose); }},
        {"Escape", [](AdOverlayTest& t) { return AdOverlay::Escape(t.Ads()); }},
    };
    std::vector<Transcript> seen;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        SetUp();  // a fresh process each time
        OpenModeSelection();
        EXPECT_TRUE(way.close(*this));
        if (seen.empty()) {
            EXPECT_TRUE(Ads().interstitialShowing);
        } else {
            EXPECT_FALSE(Ads().interstitialShowing) << "closed at once";
            EXPECT_FALSE(AdOverlay::Covers(Ads()));
        }
        Seconds(3.0);
        EXPECT_FALSE(Ads().interstitialShowing);
        seen.push_back(Take());
        EXPECT_EQ(seen.back(), seen.front()) << "the same lines as the dismissal by time";
    }
}

TEST_F(AdOverlayTest, ATapOnTheAdIsItsClickAndNoPressReachesTheGame) {
    OpenModeSelection();
    const struct {
        const char* name;
        Vector2 at;
    } presses[] = {{"the ad", kOnCard}, {"the dark backdrop", {60.f, 60.f}}};
    for (const auto& p : presses) {
        SCOPED_TRACE(p.name);
        EXPECT_TRUE(overlay.PointerDown(Ads(), p.at)) << "the ad takes the press";
        EXPECT_TRUE(overlay.HasPointer());
        EXPECT_TRUE(overlay.PointerUp(Ads(), p.at));
        EXPECT_FALSE(overlay.HasPointer());
    }
    Frames(1);
    EXPECT_TRUE(Ads().interstitialShowing) << "a tap does not close it";
    const Transcript t = Take();
    EXPECT_EQ(std::count(t.log.begin(), t.log.end(), "Native Callabcks onInterstitialAdClicked"),
              1);
    // Pressed on the card and released on the close mark: neither a tap nor a close.
    EXPECT_TRUE(overlay.PointerDown(Ads(), kOnCard));
    EXPECT_TRUE(overlay.PointerUp(Ads(), kOnClose));
    Frames(1);
    EXPECT_TRUE(Ads().interstitialShowing);
    EXPECT_TRUE(Take().log.empty());
}

TEST_F(AdOverlayTest, APressTheGameTookBeforeTheAdCameUpIsReleasedToTheGame) {
    engine->Scenes().LoadScene(static_cast<int>(SceneId::MainMenu));
    Frames(2);
    ASSERT_FALSE(AdOverlay::Covers(Ads()));
    EXPECT_FALSE(overlay.PointerDown(Ads(), kOnClose));
    Ads().ShowInterstitial(2);
    EXPECT_FALSE(overlay.PointerUp(Ads(), kOnClose)) << "the game gets its release";
    EXPECT_TRUE(Ads().interstitialShowing);
    EXPECT_TRUE(AdOverlay::Escape(Ads()));
    EXPECT_FALSE(Ads().interstitialShowing);
    EXPECT_FALSE(AdOverlay::Escape(Ads())) << "nothing left to close";
}

TEST_F(AdOverlayTest, ARewardedVideoClosedEarlyGivesNoReward) {
    const struct {
        const char* name;
        bool closeEarly;
        bool rewarded;
    } cases[] = {{"watched to the end", false, true}, {"closed after a second", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();  // a fresh process each time
        OpenModeSelection();
        AdOverlay::Escape(Ads());
        Ads().LoadRewardedVideo(1);
        Seconds(1.5);
        Ads().ShowRewardedVideo(1);
        ASSERT_TRUE(Ads().rewardedShowing);
        Seconds(1.0);
        if (c.closeEarly) {
            EXPECT_TRUE(Click(kOnClose));
        }
        EXPECT_EQ(Ads().rewardedShowing, !c.closeEarly);
        Seconds(3.0);
        EXPECT_FALSE(Ads().rewardedShowing);
        EXPECT_EQ(engine->Log().Contains("Native Callabcks onRewardedVideoAdCompleted"),
                  c.rewarded);
        EXPECT_FALSE(Ads().IsRewardedVideoAvailable(1)) << "a shown video must be loaded again";
    }
}

}  // namespace
}  // namespace patrol
