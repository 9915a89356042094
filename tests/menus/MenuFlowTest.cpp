// The three menu scenes as the game builds them, walked the way a player (or the console's
// `press` followed by `frames`) walks them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Manager.h"
#include "menus/LevelController.h"
#include "platform/AdNetwork.h"
#include "platform/AnalyticsSink.h"
#include "platform/Application.h"
#include "platform/SceneObject.h"
#include "platform/Settings.h"
#include "platform/Ui.h"
#include "scenes/SceneCatalogue.h"
#include "tests/menus/MenuWalk.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class MenuFlowTest : public test::MenuWalk {
protected:
    void SetUp() override {
        MenuWalk::SetUp();
        // Has to follow the base SetUp, which provides the engine that the scenes are registered
        // with.
        RegisterScenes(engine->Scenes());
    }
    // Banner and interstitial requests since the last call.
    std::vector<std::string> Shown() {
        std::vector<std::string> out;
        // TakeRequests hands over requests of every kind and the filter drops the rest, so a bare
        // call to Shown() is enough to discard what earlier steps asked for. Matching at position
        // 0 keeps "showBanner 2" and leaves out "hideBanner".
        for (auto& r : engine->Ads().TakeRequests())
            if (r.rfind("showInterstitial", 0) == 0 || r.rfind("showBanner", 0) == 0)
                out.push_back(r);
        return out;
    }
};

// One continuous walk: each block starts from the scene, settings and event log that the block
// before it left, so the steps can't be reordered or taken out singly.
TEST_F(MenuFlowTest, FreshInstallReachesTheFirstMissionThroughTheMenus) {
    Open(SceneId::MainMenu);
    EXPECT_EQ(SceneName(), "PoliceMainMenu");
    EXPECT_THAT(Shown(), ElementsAre("showBanner 1"))
        << "the run's first arrival at the main menu shows only the banner";

    Press("Play");
    ASSERT_EQ(SceneName(), "PoliceModeSelection");
    EXPECT_THAT(Shown(), ElementsAre("showInterstitial 2", "showBanner 2"));

    Press("Mode1");
    ASSERT_EQ(SceneName(), "PoliceLevelSelection");
    EXPECT_EQ(Settings::GetInt("Mode"), 1);
    EXPECT_EQ(Settings::GetInt("LevelLock"), 1);
    EXPECT_EQ(Settings::GetInt("CurrentLevel"), 1);
    EXPECT_FALSE(Active("Lock1"));
    // A LevelLock of 1 opens level 1 alone, so locks 2 to 10 are still up.
    for (int n = 2; n <= 10; ++n) EXPECT_TRUE(Active("Lock" + std::to_string(n))) << n;
    EXPECT_FALSE(Active("Loading"));

    Press("Level2");  // still locked
    EXPECT_FALSE(Active("Loading"));
    EXPECT_EQ(Settings::GetInt("CurrentLevel"), 1);

    Press("Level1");
    EXPECT_TRUE(Active("Loading"));
    EXPECT_EQ(TextOf("LoadText"), "0%");
    // The list holds the events of the whole walk, not just the last press, so it also shows that
    // the locked Level2 press reported nothing.
    EXPECT_THAT(engine->Analytics().Events(), ElementsAre("Play", "Mission1", "Select_Level1"));

    Seconds(2.0);
    EXPECT_EQ(TextOf("LoadText"), "45%");
    Seconds(2.5);  // 4.5 s after the press
    EXPECT_EQ(TextOf("LoadText"), "100%");
    // A full bar doesn't mean that the scene has changed: at 4.5 s the text already reads 100%
    // while the level selection stays active.
    EXPECT_EQ(SceneName(), "PoliceLevelSelection");

    Seconds(0.5);  // 5 s: the background load of the gameplay scene begins
    // Looked up before the next frames run, because after them the gameplay scene is active and
    // this LevelController can no longer be found there.
    ASSERT_NE(ActiveScene().FindFirst<LevelController>()->bar, nullptr);
    // The one extra frame leaves room for the switch itself once the load's own frames have
    // passed.
    Frames(SceneManager::kBackgroundLoadFrames + 1);
    EXPECT_EQ(SceneName(), "PoliceGamePlay");
    EXPECT_EQ(Settings::GetInt("LevelLock2"), 0) << "nothing of mode 2 was touched";
}

TEST_F(MenuFlowTest, ButtonsLeadWhereThePlayerExpects) {
    struct Case {
        const char* name;
        SceneId start;
        std::vector<const char*> presses;
        const char* scene;
    };
    // Rows that start at the mode selection and press Mode1 reach the level selection by the
    // normal route, with a mode chosen, instead of opening it directly.
    const Case cases[] = {
        {"main menu reward", SceneId::MainMenu, {"Spin"}, "SpinWheel"},
        {"mode back", SceneId::ModeSelection, {"Back"}, "PoliceMainMenu"},
        {"mode reward", SceneId::ModeSelection, {"Spin"}, "SpinWheel"},
        {"level back", SceneId::ModeSelection, {"Mode1", "Back"}, "PoliceModeSelection"},
        {"level reward", SceneId::ModeSelection, {"Mode1", "Spin"}, "SpinWheel"},
        {"exit, no", SceneId::MainMenu, {"Exit", "No"}, "PoliceMainMenu"},
        {"privacy page", SceneId::MainMenu, {"Privacy", "PrivacyClose"}, "PoliceMainMenu"},
        {"mode overlay", SceneId::ModeSelection, {"Info", "InfoClose"}, "PoliceModeSelection"},
        {"carousel arrows",
         SceneId::ModeSelection,
         {"Next", "Next", "Previous"},
         "PoliceModeSelection"},
        {"page arrows",
         SceneId::ModeSelection,
         {"Mode1", "NextPage", "PreviousPage"},
         "PoliceLevelSelection"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row gets an engine of its own, so a quit request seen below can only come from
        // that row's presses.
        StartEngine();
        RegisterScenes(engine->Scenes());
        Open(c.start);
        for (const char* press : c.presses) Press(press);
        EXPECT_EQ(SceneName(), c.scene);
        EXPECT_FALSE(engine->App().QuitRequested());
        // The carousel and overlay rows end on the scene they began on, so the scene name can't
        // tell a working press from one that did nothing. The log check at least catches a binding
        // that finds no operation.
        EXPECT_FALSE(Logged("does not resolve"));
    }
}

TEST_F(MenuFlowTest, ExitYesQuitsAfterThePanelPopsUp) {
    Open(SceneId::MainMenu);
    EXPECT_FALSE(Active("ExitPanel"));
    Press("Exit");
    EXPECT_TRUE(Active("ExitPanel"));
    // The panel is already active after the single frame that Press runs; the extra second lets it
    // finish popping up before Yes is pressed.
    Seconds(1.0);
    Press("Yes");
    EXPECT_TRUE(engine->App().QuitRequested());
    EXPECT_THAT(engine->Analytics().Events(), ElementsAre("Exit", "Exit_Yes"));
}

TEST_F(MenuFlowTest, BackFromTheLevelSelectionSkipsTheInterstitialOnce) {
    Open(SceneId::MainMenu);
    Press("Play");
    Press("Mode2");
    // Throws away the requests made on the way in, so the next list holds only those of the way
    // back.
    Shown();
    Press("Back");
    ASSERT_EQ(SceneName(), "PoliceModeSelection");
    EXPECT_THAT(Shown(), ElementsAre("showBanner 2"));
    Press("Back");
    EXPECT_THAT(Shown(), ElementsAre("showInterstitial 1", "showBanner 1"))
        << "the main menu, arrived at again";
    // The skip was good for one arrival: leaving through the mode selection's Back ended it, so
    // this ordinary arrival shows the interstitial again.
    Press("Play");
    EXPECT_THAT(Shown(), ElementsAre("showInterstitial 2", "showBanner 2"));
}

TEST_F(MenuFlowTest, LevelPageArrowsStayWithinTheFourPages) {
    // Both values must be stored before the level selection opens, as its starting page comes from
    // them: with level 7 current it opens on page 2.
    Settings::SetInt("LevelLock", 10);
    Settings::SetInt("CurrentLevel", 7);
    Open(SceneId::ModeSelection);
    Press("Mode1");
    LevelController& levels = *ActiveScene().FindFirst<LevelController>();
    EXPECT_EQ(levels.counter, 2);
    // Pages run from 0 to 3. From page 2 the presses give 3, 3 (held at the end), 2, 1, 0 and 0
    // (held at the start).
    const std::pair<const char*, int> steps[] = {{"NextPage", 3},     {"NextPage", 3},
                                                 {"PreviousPage", 2}, {"PreviousPage", 1},
                                                 {"PreviousPage", 0}, {"PreviousPage", 0}};
    for (auto [button, page] : steps) {
        SCOPED_TRACE(button);
        Press(button);
        EXPECT_EQ(levels.counter, page);
        // Compared after the one frame that Press runs, so the content has to be at its page's
        // position by then, with no slide to wait for.
        EXPECT_EQ(ActiveScene().Find("Content")->transform().localPosition().x,
                  levels.pos[static_cast<std::size_t>(page)].x);
    }
}

// The named background sprites have no picture on the desktop; each is drawn in its own colour,
// which follows the 5 s cycle.
TEST_F(MenuFlowTest, TheMenuBackgroundColourFollowsThePictureCycle) {
    Open(SceneId::MainMenu);
    Image& bg = *ActiveScene().Find("Background")->GetComponent<Image>();
    const Color first = bg.color;
    EXPECT_EQ(bg.sprite, "menu_bg_city");
    std::vector<std::pair<std::string, Color>> seen;
    // With swaps at 5, 10 and 15 s, this offset puts the three samples at about 7.5, 12.5 and 17.5
    // s, so each sees a different picture and the third is back at the first.
    Seconds(2.5);  // sampled half-way between swaps, long after each fade
    for (int pass = 0; pass < 3; ++pass) {
        Seconds(5.0);
        // Stores copies, since the same Image changes its sprite and colour in place.
        seen.emplace_back(bg.sprite, bg.color);
    }
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].first, "menu_bg_harbour");
    EXPECT_EQ(seen[1].first, "menu_bg_highway");
    EXPECT_EQ(seen[2].first, "menu_bg_city");
    EXPECT_NE(seen[0].second, first);
    EXPECT_NE(seen[1].second, seen[0].second);
    EXPECT_EQ(seen[2].second, first) << "the cycle comes back to the first colour";
    EXPECT_NE(first, Color::White());
}

// Every scene-set button binding of the menu scenes still names a registered operation.
TEST_F(MenuFlowTest, EveryMenuButtonBindingResolves) {
    for (SceneId id : {SceneId::MainMenu, SceneId::ModeSelection, SceneId::LevelSelection}) {
        SCOPED_TRACE(static_cast<int>(id));
        Open(id);
        int bindings = 0;
        for (Button* button : ActiveScene().FindAll<Button>(true))
            for (const Binding& b : button->onClick) {
                ++bindings;
                EXPECT_EQ(CheckBinding(b), std::nullopt)
                    << button->Owner().Name() << " -> " << b.component << "." << b.operation;
            }
        // Without this a scene with no bindings at all would pass, as the loops above would have
        // nothing to check.
        EXPECT_GT(bindings, 0);
    }
}

}  // namespace
}  // namespace patrol
