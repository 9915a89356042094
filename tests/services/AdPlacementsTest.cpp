/*
 * Switches ad components on and off, destroys them, and compares the text requests that reach the
 * ad network. Build loads a scene and empties the request queue and the new log lines, so a test
 * reads only what its own steps caused. Taken hands over the queued requests and empties the
 * queue, so a call covers the time since the previous one; a call left out would push its requests
 * into the next phase's list. The icon's refresh is followed through its routine count and a
 * timeline of frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/AdNetwork.h"
#include "services/AdPlacements.h"
#include "services/TandrelAds.h"
#include "services/TandrelIconAd.h"
#include "tests/services/ServiceFixture.h"

namespace patrol {
namespace {

using Requests = std::vector<std::string>;

// A scene at build index 2 with the facade, optionally an icon ad ("Icon") and a native ad
// ("Native"), and the component under test on "Placement", which starts inactive.
class AdPlacementsTest : public test::ServiceFixture {
protected:
    // Set inside Build to an object of the scene being loaded, so it has no use before Build,
    // after Destroy or after a later load.
    SceneObject* placement = nullptr;

    // The first SetActive(true) in a test must be the component's first enable: BackToMainMenuAd
    // behaves differently from the second one on, so an enable during the load would break its
    // expected lists.
    void Build(const std::function<void(SceneObject&)>& attach, bool withIcon, bool withNative,
               bool withFacade = true) {
        LoadScene(
            [&](Scene& s) {
                if (withFacade) s.CreateObject("TandrelAds").AddComponent<TandrelAds>();
                if (withIcon) s.CreateObject("Icon").AddComponent<TandrelIconAd>();
                if (withNative) s.CreateObject("Native").AddComponent<TandrelNativeAd>();
                placement = &s.CreateObject("Placement");
                attach(*placement);
                placement->SetActive(false);
            },
            2, "PoliceModeSelection");
        // The load makes requests of its own, such as the first show of "Icon". Dropping them here
        // lets the expected lists start with the component under test.
        engine->Ads().TakeRequests();
        engine->Log().TakeNew();
    }
    Requests Taken() { return engine->Ads().TakeRequests(); }
};

TEST_F(AdPlacementsTest, EachComponentAsksForItsAdsWhenEnabledDisabledAndDestroyed) {
    struct Row {
        const char* name;
        std::function<void(SceneObject&)> attach;
        bool withIcon = false;
        bool withNative = false;
        // Expected after each step, in order: the vectors are compared whole, so an extra, missing
        // or swapped request fails. In icon requests the name is the object's and the number is
        // the scene index, 2 from Build or the 7 set in the MoreAppsAdIcon row.
        Requests enabled, disabled, destroyed;
    };
    // Generic so that one setter serves both LoadingAd and PanelAds. Rows capture it by reference,
    // which holds because they are used only inside this test.
    const auto topRight = [](auto& c) { c.BigBannerPostion = BannerPostion::TopRight; };
    // The object is already inactive when it is destroyed, so the third list holds just what
    // destruction adds. LoadingAd, for example, asks for nothing on disable and hides the banner
    // on destroy. Banner requests show the position: TopRight gives "showBanner 0", while
    // LoadingAd with its default gives "showBanner 1".
    const std::vector<Row> rows = {
        {"BackToMainMenuAd, first time",
         [](SceneObject& o) { o.AddComponent<BackToMainMenuAd>(); },
         false,
         false,
         {"hideBanner", "showBanner 2"},
         {},
         {}},
        {"SelectionSceneAds",
         [](SceneObject& o) { o.AddComponent<SelectionSceneAds>(); },
         false,
         false,
         {"showInterstitial 2", "hideBanner", "showBanner 2"},
         {},
         {}},
        {"ShowSmartBanner",
         [](SceneObject& o) { o.AddComponent<ShowSmartBanner>(); },
         false,
         false,
         {"hideBanner", "showBanner 2"},
         {},
         {}},
        {"LoadingAd top left, over an icon",
         [](SceneObject& o) { o.AddComponent<LoadingAd>(); },
         true,
         false,
         {"hideBanner", "showBanner 1", "destroyIconAd Icon 2"},
         {},
         {"hideBanner"}},
        {"LoadingAd top right",
         [&](SceneObject& o) { topRight(o.AddComponent<LoadingAd>()); },
         false,
         false,
         {"hideBanner", "showBanner 0"},
         {},
         {"hideBanner"}},
        {"PanelAds top right, over an icon",
         [&](SceneObject& o) { topRight(o.AddComponent<PanelAds>()); },
         true,
         false,
         {"destroyIconAd Icon 2", "hideBanner", "showBanner 0", "showInterstitial 2"},
         {"hideBanner", "showBanner 2", "showIconAd Icon 2"},
         {"destroyIconAd Icon 2"}},
        {"PanelAds beside a native ad",
         [](SceneObject& o) { o.AddComponent<PanelAds>(); },
         false,
         true,
         {"showInterstitial 2"},
         {"hideBanner", "showBanner 2"},
         {}},
        {"PrivacyPolicyAd, over an icon",
         [](SceneObject& o) { o.AddComponent<PrivacyPolicyAd>(); },
         true,
         false,
         {"hideBanner", "destroyIconAd Icon 2"},
         {"hideBanner", "showBanner 2", "showIconAd Icon 2"},
         {}},
        {"TandrelIconAd",
         [](SceneObject& o) { o.AddComponent<TandrelIconAd>(); },
         false,
         false,
         {"showIconAd Placement 2"},
         {"destroyIconAd Placement 2"},
         {}},
        {"TandrelNativeAd",
         [](SceneObject& o) { o.AddComponent<TandrelNativeAd>(); },
         false,
         false,
         {"showNativeAd Placement 2"},
         {"hideNativeAd 2"},
         {}},
        {"MoreAppsAdIcon",
         [](SceneObject& o) { o.AddComponent<MoreAppsAdIcon>().sceneIndex = 7; },
         false,
         false,
         {"showIconAd Placement 7"},
         {"destroyIconAd Placement 7"},
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new engine per row, so that no scene or queued request of the previous component is
        // left when this one is built.
        StartEngine();
        Build(row.attach, row.withIcon, row.withNative);
        placement->SetActive(true);
        EXPECT_EQ(Taken(), row.enabled) << "enabled";
        placement->SetActive(false);
        EXPECT_EQ(Taken(), row.disabled) << "disabled";
        Destroy(*placement);
        // Lets a frame pass before reading, so that a destruction put off until the frame runs is
        // counted too.
        Frames(1);
        EXPECT_EQ(Taken(), row.destroyed) << "destroyed";
    }
}

// The refresh loop counts as one routine on the icon. Enabling the panel takes the count from 1 to
// 0 and disabling it brings it back to 1; a count of 2 would mean two loops reloading the same
// icon.
TEST_F(AdPlacementsTest, PanelsStopAndRestartTheIconRefresh) {
    Build([](SceneObject& o) { o.AddComponent<PanelAds>(); }, true, false);
    auto* icon = ActiveScene().FindFirst<TandrelIconAd>();
    EXPECT_EQ(icon->RoutineCount(), 1u);
    placement->SetActive(true);
    EXPECT_EQ(icon->RoutineCount(), 0u);
    placement->SetActive(false);
    EXPECT_EQ(icon->RoutineCount(), 1u);
    EXPECT_TRUE(LogHas("PanelAds OnDisable Placement"));
    EXPECT_TRUE(LogHas("TandrelIconAd HideIcon Icon"));
    EXPECT_TRUE(LogHas("TandrelIconAd ShowIcon Icon"));
}

TEST_F(AdPlacementsTest, BackToMainMenuShowsAnInterstitialFromTheSecondTimeOn) {
    Build([](SceneObject& o) { o.AddComponent<BackToMainMenuAd>(); }, false, false);
    Requests all;
    // The first round gives two requests, the later two give three each with the interstitial in
    // front, eight in all. Disabling adds none, so each round is taken in one go.
    for (int i = 0; i < 3; ++i) {
        placement->SetActive(true);
        placement->SetActive(false);
        const Requests r = Taken();
        all.insert(all.end(), r.begin(), r.end());
    }
    EXPECT_EQ(all, (Requests{"hideBanner", "showBanner 2",                        //
                             "showInterstitial 2", "hideBanner", "showBanner 2",  //
                             "showInterstitial 2", "hideBanner", "showBanner 2"}));
    EXPECT_TRUE(BackToMainMenuAd::isBack.value);
}

TEST_F(AdPlacementsTest, IconReloadsEveryEightAndAHalfSeconds) {
    Build([](SceneObject& o) { o.AddComponent<TandrelIconAd>(); }, false, false);
    placement->SetActive(true);
    // The first show happens on enabling, before a frame has run, so it is entered by hand at time
    // 0. The call to at() throws if enabling asked for nothing.
    std::vector<std::pair<double, std::string>> timeline{{0.0, Taken().at(0)}};
    const double start = engine->Clock().time;
    // 1200 frames of a sixtieth of a second make 20 s. Shows fall at 0, 8.5 and 17 and destroys at
    // 8 and 16.5; the next destroy would come at 25, so five entries are expected.
    for (int frame = 0; frame < 20 * 60; ++frame) {
        Frames(1);
        for (const auto& r : Taken()) timeline.emplace_back(engine->Clock().time - start, r);
    }
    const std::vector<std::pair<double, std::string>> expected = {
        {0.0, "showIconAd Placement 2"},  {8.0, "destroyIconAd Placement 2"},
        {8.5, "showIconAd Placement 2"},  {16.5, "destroyIconAd Placement 2"},
        {17.0, "showIconAd Placement 2"},
    };
    // Must stop the test on a mismatch, because the loop below indexes the timeline by the
    // expected size.
    ASSERT_EQ(timeline.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].second + " at " + std::to_string(expected[i].first));
        EXPECT_EQ(timeline[i].second, expected[i].second);
        // A wait can end only on a frame, so a step may land up to one frame off its nominal time;
        // the small extra absorbs rounding in the clock.
        EXPECT_NEAR(timeline[i].first, expected[i].first, 1.0 / 60.0 + 1e-6);
    }
}

// With no facade in the scene nothing reaches the network, yet the icon still starts its refresh
// routine and the three components still write their log lines.
TEST_F(AdPlacementsTest, IconNativeAndMoreAppsKeepTheirStepsWithoutAFacade) {
    Build(
        [](SceneObject& o) {
            o.AddComponent<TandrelIconAd>();
            o.AddComponent<TandrelNativeAd>();
            o.AddComponent<MoreAppsAdIcon>();
        },
        false, false, /*withFacade=*/false);
    placement->SetActive(true);
    EXPECT_TRUE(Taken().empty());
    EXPECT_EQ(placement->GetComponent<TandrelIconAd>()->RoutineCount(), 1u);
    EXPECT_TRUE(LogHas("TandrelIconAd ShowIcon Placement"));
    EXPECT_TRUE(LogHas("TandrelNativeAd OnEnable Placement"));
    EXPECT_TRUE(LogHas("MoreAppsAdIcon OnEnable Placement"));
}

}  // namespace
}  // namespace patrol
