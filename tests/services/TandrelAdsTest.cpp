/*
 * Checks the outgoing side of the ad facade: which requests it makes to the network, with which
 * placement number, and what it logs. The fixture loads a scene with build index 3, then empties
 * the request and log lists, so a test sees just what its own calls cause. Other tests cover the
 * start, where the stored consent is passed on, and the rule that one facade is registered at a
 * time. Requests are compared as complete ordered lists, so an extra call or a changed order
 * fails.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/AdNetwork.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "services/TandrelAds.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

class TandrelAdsTest : public test::EngineFixture {
protected:
    // Both pointers belong to the scene loaded in SetUp and must not be used once another scene
    // has replaced it.
    TandrelAds* ads = nullptr;
    SceneObject* icon = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        // Build index 3 so the refreshed placement is visible.
        LoadScene(
            [this](Scene& s) {
                ads = &s.CreateObject("Ads").AddComponent<TandrelAds>();
                ads->userConsent = true;
                icon = &s.CreateObject("Icon");
            },
            3, "PoliceLevelSelection");
        // Takes the requests and lines of the facade's own start, which would otherwise come first
        // in every comparison.
        engine->Ads().TakeRequests();
        engine->Log().TakeNew();
    }
    std::vector<std::string> LogTexts() {
        std::vector<std::string> out;
        for (auto& l : engine->Log().TakeNew()) out.push_back(l.text);
        return out;
    }
};

TEST_F(TandrelAdsTest, InitialisesOnItsFirstFrameWithThePlayersStoredAnswer) {
    struct Row {
        const char* name;
        // Empty means the setting is not written at all, which is a different case from a stored
        // 0.
        std::optional<int> stored;  // "PersonalisedAds"
        const char* initialize;
    };
    // Just the value 1 counts as consent. A missing setting, 0 and the unexpected 7 all lead to
    // "initialize false".
    const Row rows[] = {
        {"not answered yet", std::nullopt, "initialize false"},
        {"ticked and accepted", 1, "initialize true"},
        {"declined or withdrawn", 0, "initialize false"},
        {"an edited value", 7, "initialize false"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Every row needs a new engine, because a facade that still lives would make the next one
        // destroy itself.
        StartEngine();
        // Has to be stored before the scene loads, since the facade passes the answer on as it
        // starts.
        if (row.stored) Settings::SetInt("PersonalisedAds", *row.stored);
        // Whatever the scene put in the field, the stored answer is what the network hears.
        LoadScene(
            [](Scene& s) { s.CreateObject("Ads").AddComponent<TandrelAds>().userConsent = true; },
            2, "PoliceModeSelection");
        EXPECT_EQ(engine->Ads().TakeRequests(),
                  (std::vector<std::string>{row.initialize, "loadRewardedVideo 2", "hideBanner"}));
        EXPECT_EQ(TandrelAds::Instance()->SceneIndex, 2);
    }
}

TEST_F(TandrelAdsTest, EachOperationLogsAndCallsTheNetworkInOrder) {
    struct Row {
        const char* name;
        std::function<void(TandrelAds&, SceneObject&)> call;
        std::vector<std::string> requests;
        std::vector<std::string> log;
    };
    // The number in a request comes from one of three places: the build index, here 3; a fixed
    // value for the two big banners; or the argument, as in the 7 of the MoreApps icon calls.
    // Banner calls hide the old banner before showing a new one. RateUs logs after opening its
    // link and MoreApps before, and LoadRewardedVideo logs the text "ShowRewardedVideo".
    const std::vector<Row> rows = {
        {"ShowInterstitial",
         [](TandrelAds& a, SceneObject&) { a.ShowInterstitial(); },
         {"showInterstitial 3"},
         {"ShowInterstitial"}},
        {"ShowSmartBanner",
         [](TandrelAds& a, SceneObject&) { a.ShowSmartBanner(); },
         {"hideBanner", "showBanner 3"},
         {"ShowSmartBanner"}},
        {"HideBanner",
         [](TandrelAds& a, SceneObject&) { a.HideBanner(); },
         {"hideBanner"},
         {"HideBanner"}},
        {"ShowBigBannerTopLeft",
         [](TandrelAds& a, SceneObject&) { a.ShowBigBannerTopLeft(); },
         {"hideBanner", "showBanner 1"},
         {"ShowBigBannerTopLeft"}},
        {"ShowBigBannerTopRight",
         [](TandrelAds& a, SceneObject&) { a.ShowBigBannerTopRight(); },
         {"hideBanner", "showBanner 0"},
         {"ShowBigBannerTopRight"}},
        {"ShowNativeAd",
         [](TandrelAds& a, SceneObject& o) { a.ShowNativeAd(&o); },
         {"showNativeAd Icon 3"},
         {"ShowNativeAd"}},
        {"HideNativeAd",
         [](TandrelAds& a, SceneObject&) { a.HideNativeAd(); },
         {"hideNativeAd 3"},
         {"HideNativeAd"}},
        {"ShowAdIcon",
         [](TandrelAds& a, SceneObject& o) { a.ShowAdIcon(&o); },
         {"showIconAd Icon 3"},
         {"ShowAdIcon"}},
        {"HideAdIcon",
         [](TandrelAds& a, SceneObject& o) { a.HideAdIcon(&o); },
         {"destroyIconAd Icon 3"},
         {"HideAdIcon"}},
        {"MoreAppsShowAdIcon",
         [](TandrelAds& a, SceneObject& o) { a.MoreAppsShowAdIcon(&o, 7); },
         {"showIconAd Icon 7"},
         {"MoreAppsShowAdIcon"}},
        {"MoreAppsHideAdIcon",
         [](TandrelAds& a, SceneObject& o) { a.MoreAppsHideAdIcon(&o, 7); },
         {"destroyIconAd Icon 7"},
         {"MoreAppsHideAdIcon"}},
        {"ShowRewardedVideo",
         [](TandrelAds& a, SceneObject&) { a.ShowRewardedVideo(); },
         {"showRewardedVideo 3"},
         {"ShowRewardedVideo"}},
        {"LoadRewardedVideo",
         [](TandrelAds& a, SceneObject&) { a.LoadRewardedVideo(); },
         {"loadRewardedVideo 3"},
         {"ShowRewardedVideo"}},
        {"IsRewardedVideoAvailable",
         [](TandrelAds& a, SceneObject&) { (void)a.IsRewardedVideoAvailable(); },
         {"isRewardedVideoAvailable 3"},
         {"IsRewardedVideoAvailable"}},
        {"RateUs",
         [](TandrelAds& a, SceneObject&) { a.RateUs(); },
         {},
         {"OpenURL https://patrolhaul.example.org/rate", "RateUs"}},
        {"MoreApps",
         [](TandrelAds& a, SceneObject&) { a.MoreApps(); },
         {},
         {"MoreApps", "OpenURL https://patrolhaul.example.org/more-games"}},
        {"GetSceneIndex", [](TandrelAds& a, SceneObject&) { a.GetSceneIndex(); }, {}, {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // A number no scene has. An operation that used the stored index without refreshing it
        // would send -5 instead of 3.
        ads->SceneIndex = -5;
        r.call(*ads, *icon);
        EXPECT_EQ(engine->Ads().TakeRequests(), r.requests);
        // Taking both lists also clears them for the next row, so even the row that expects
        // nothing has to be compared.
        EXPECT_EQ(LogTexts(), r.log);
    }
}

TEST_F(TandrelAdsTest, FixedPlacementOperationsLeaveSceneIndexAlone) {
    // Differs from the build index 3, so a refresh by one of the next five calls would be noticed.
    ads->SceneIndex = 42;
    ads->ShowBigBannerTopLeft();
    ads->ShowBigBannerTopRight();
    ads->HideBanner();
    ads->MoreAppsShowAdIcon(icon, 9);
    ads->RateUs();
    EXPECT_EQ(ads->SceneIndex, 42);
    // The counterpart: this call does refresh the index, so 42 gives way to 3.
    ads->ShowInterstitial();
    EXPECT_EQ(ads->SceneIndex, 3);
}

TEST_F(TandrelAdsTest, NewerFacadeDestroysItsOwnObjectWhileTheFirstLives) {
    SceneObject& second = ActiveScene().CreateObject("Ads2");
    // The reference that comes back is left unused, because the object it belongs to is destroyed
    // while the component starts.
    second.AddComponent<TandrelAds>();
    // No frame runs in between, so the second object has to be gone as soon as AddComponent
    // returns.
    EXPECT_EQ(ActiveScene().Find("Ads2"), nullptr);
    EXPECT_EQ(TandrelAds::Instance(), ads);
}

TEST_F(TandrelAdsTest, NextScenesFacadeRegistersOnceTheFirstIsGone) {
    // Registering only stores the builder; the facade in it is created when the scene is loaded.
    engine->Scenes().Register(1, "PoliceMainMenu", [](Scene& s) {
        s.CreateObject("MenuAds").AddComponent<TandrelAds>();
    });
    engine->Scenes().LoadScene(1);
    // The change of scene needs a frame. The old facade leaves with its scene, so the new one can
    // register instead of destroying its object.
    Frames(1);
    // Stops the test on null, because the next line goes through the pointer.
    ASSERT_NE(TandrelAds::Instance(), nullptr);
    EXPECT_EQ(TandrelAds::Instance()->Owner().Name(), "MenuAds");
    EXPECT_NE(ActiveScene().Find("MenuAds"), nullptr);
}

}  // namespace
}  // namespace patrol
