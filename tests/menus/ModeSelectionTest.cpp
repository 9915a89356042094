/*
 * Exercises the mode selection screen: which ads an opening asks for, what its buttons store,
 * report and open, and how it handles repeated presses. Build loads the screen at build index 2,
 * and the tests then call its methods directly or by operation name and run a frame to apply the
 * scene change. The tests share the notShowAd flag on the Manager singleton, which carries the
 * decision to skip the interstitial from one scene to the next, so tests that depend on it set it
 * first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/Manager.h"
#include "menus/LevelController.h"
#include "menus/ModeSelection.h"
#include "platform/Audio.h"
#include "platform/SceneObject.h"
#include "platform/Settings.h"
#include "tests/menus/MenuFixture.h"

namespace patrol {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ModeSelectionTest : public test::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // The real neighbours of the screen, as far as the ways in and out need them.
        engine->Scenes().Register(3, "PoliceLevelSelection", [](Scene& s) {
            s.CreateObject("TandrelAds").AddComponent<TandrelAds>();
            s.CreateObject("LevelController").AddComponent<LevelController>();
        });
    }
    ModeSelection& Build() {
        Scene& s = LoadMenu(2, [](Scene& scene) {
            scene.CreateObject("ModeSelection").AddComponent<ModeSelection>();
        });
        // Re-register the level selection that LoadMenu replaced with a stand-in.
        engine->Scenes().Register(3, "PoliceLevelSelection", [](Scene& sc) {
            sc.CreateObject("TandrelAds").AddComponent<TandrelAds>();
            sc.CreateObject("LevelController").AddComponent<LevelController>();
        });
        return *s.FindFirst<ModeSelection>();
    }
    // Looks the screen up in whichever scene is active now. A reference returned by Build belongs
    // to the first scene, so the walks that leave and come back have to use this instead.
    ModeSelection& Current() { return *ActiveScene().FindFirst<ModeSelection>(); }
    LevelController& Levels() { return *ActiveScene().FindFirst<LevelController>(); }
};

TEST_F(ModeSelectionTest, FirstOpeningShowsInterstitialThenBannerAndUnfreezes) {
    // Leaves the game as a paused one would, with time stopped and sound off, so the checks below
    // show that opening the screen undoes both.
    Time::SetTimeScale(0.f);
    AudioSystem::SetPaused(true);
    Build();
    EXPECT_THAT(NewShowRequests(),
                ElementsAre("hideBanner", "showInterstitial 2", "hideBanner", "showBanner 2"));
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(AudioSystem::Paused());
    EXPECT_FALSE(Current().pressed);
}

// The three ways in: from the main menu, from the level selection's back button, and from
// the level selection's back button followed by this screen's reward button.
TEST_F(ModeSelectionTest, InterstitialDependsOnTheWayIn) {
    struct Case {
        const char* name;
        std::function<void()> wayIn;
        bool interstitial;
    };
    const Case cases[] = {
        {"from the main menu",
         [this] {
             Open("PoliceMainMenu");
             Open("PoliceModeSelection");
         },
         true},
        {"back from the level selection",
         [this] {
             Current().OnClick(1);
             Frames(1);
             Levels().GotoMenu();
             Frames(1);
         },
         false},
        {"level selection back, then reward scene, then the main menu's play",
         [this] {
             Current().OnClick(1);
             Frames(1);
             Levels().GotoMenu();
             Frames(1);
             Current().GotoSpin();
             Frames(1);
             Open("PoliceMainMenu");
             Open("PoliceModeSelection");
         },
         false},
        {"mode back button clears the skip",
         [this] {
             Current().OnClick(1);
             Frames(1);
             Levels().GotoMenu();
             Frames(1);
             Current().GotoMenu();
             Frames(1);
             Open("PoliceModeSelection");
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The singleton outlives scene loads, so a skip left by one row would otherwise change the
        // next. It has to be reset before Build, which already opens the screen once.
        Manager::Instance().notShowAd = false;
        Build();
        c.wayIn();
        ASSERT_EQ(ActiveName(), "PoliceModeSelection");
        std::vector<std::string> shown;
        for (auto& r : NewShowRequests())
            if (r != "hideBanner") shown.push_back(r);
        // Only the last opening matters: its requests close the list.
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), "showBanner 2");
        // An opening asks for the interstitial directly before its banner, so the entry before the
        // last decides. A list ending in "showInterstitial 2", "showBanner 2" counts as shown; any
        // other entry in front of the final banner counts as skipped.
        const bool interstitial =
            shown.size() >= 2 && shown[shown.size() - 2] == "showInterstitial 2";
        EXPECT_EQ(interstitial, c.interstitial);
    }
}

TEST_F(ModeSelectionTest, ModeButtonsStoreTheModeReportAndOpenTheLevelSelection) {
    struct Case {
        int mode;
        std::vector<std::string> events;
    };
    // Modes outside 1 to 5 are stored as they are and still open the level selection, but report
    // no event.
    const Case cases[] = {{1, {"Mission1"}}, {2, {"Mission2"}}, {3, {"Mission3"}},
                          {4, {"Mission4"}}, {5, {"Mission5"}}, {0, {}},
                          {6, {}},           {-2, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Set to true so that the press can be seen clearing it.
        Manager::Instance().notShowAd = true;
        Build().OnClick(c.mode);
        EXPECT_EQ(Settings::GetInt("Mode"), c.mode);
        EXPECT_EQ(NewEvents(), c.events);
        // Read before the frame runs, so the press itself must have cleared the flag, not the
        // scene change that follows.
        EXPECT_FALSE(Manager::Instance().notShowAd);
        Frames(1);
        EXPECT_EQ(ActiveName(), "PoliceLevelSelection");
    }
}

TEST_F(ModeSelectionTest, OnlyTheFirstModePressCounts) {
    ModeSelection& screen = Build();
    NewEvents();
    // No frame runs between the two presses, so the screen is still there for the second one and
    // only the pressed guard can turn it away.
    screen.OnClick(2);
    screen.OnClick(3);
    EXPECT_EQ(Settings::GetInt("Mode"), 2);
    EXPECT_THAT(NewEvents(), ElementsAre("Mission2"));
    EXPECT_TRUE(screen.pressed);
}

TEST_F(ModeSelectionTest, BackAndRewardButtonsIgnoreThePressedGuard) {
    struct Case {
        const char* operation;
        const char* event;
        const char* scene;
        bool clearsSkip;
    };
    // Back gives up a pending skip, while the reward button keeps it for the next arrival at this
    // screen.
    const Case cases[] = {{"GotoMenu", "Mission_Back", "PoliceMainMenu", true},
                          {"GotoSpin", "Mission_Spin", "SpinWheel", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        ModeSelection& screen = Build();
        // Set as if a mode had already been chosen: an operation that honoured the guard would
        // report nothing and stay on this scene.
        screen.pressed = true;
        Manager::Instance().notShowAd = true;
        NewEvents();
        ASSERT_TRUE(screen.CallOperation(c.operation));
        EXPECT_THAT(NewEvents(), ElementsAre(c.event));
        EXPECT_EQ(Manager::Instance().notShowAd, !c.clearsSkip);
        Frames(1);
        EXPECT_EQ(ActiveName(), c.scene);
    }
}

TEST_F(ModeSelectionTest, OverlayPanelHidesAndRestoresTheBanner) {
    ModeSelection& screen = Build();
    // Drops the requests of the opening, leaving only those of the panel.
    NewAdRequests();
    screen.OnShowPanel();
    EXPECT_THAT(NewAdRequests(), ElementsAre("hideBanner"));
    screen.OnClosePanel();
    // Closing hides the banner once more before showing it, the same pair that the opening ends
    // with.
    EXPECT_THAT(NewAdRequests(), ElementsAre("hideBanner", "showBanner 2"));
    // Nothing has taken the events since Build, so this covers the opening as well as the panel.
    EXPECT_THAT(NewEvents(), IsEmpty());
}

}  // namespace
}  // namespace patrol
