/*
 * Covers the main menu: its cycling background, the exit panel and the buttons that report events
 * or change scene. Build opens a menu with one background image and a hidden exit panel, and the
 * tests then call the menu's operations and advance time, since both the pictures and the panel
 * change over several frames. Results are read from the scene objects, the reported events and the
 * application's quit flag.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "menus/MainMenu.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "tests/menus/MenuFixture.h"

namespace patrol {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The helpers search the active scene on every call, so they keep working after a new Build; a
// MainMenu reference from an earlier Build does not.
class MainMenuTest : public test::MenuFixture {
protected:
    // A menu with `pictures` backgrounds, a background image and a hidden, shrunk exit panel.
    MainMenu& Build(const std::vector<std::string>& pictures = {"a", "b", "c"}) {
        Scene& s = LoadMenu(1, [pictures](Scene& scene) {
            SceneObject& bg = scene.CreateObject("Background");
            bg.AddComponent<Image>();
            SceneObject& panel = scene.CreateObject("ExitPanel");
            panel.transform().SetLocalScale(Vector3::Zero());
            panel.SetActive(false);
            auto& menu = scene.CreateObject("MainMenu").AddComponent<MainMenu>();
            menu.menuBg = pictures;
            menu.bg = bg.GetComponent<Image>();
            menu.exitPanel = panel;
        });
        // Removes the events of the opening itself, so the exact lists in the tests start with the
        // first button.
        NewEvents();
        return *s.FindFirst<MainMenu>();
    }
    std::string Sprite() { return ActiveScene().Find("Background")->GetComponent<Image>()->sprite; }
    // The inactive search is needed because the panel starts hidden and is hidden again after No.
    SceneObject& Panel() { return *ActiveScene().FindIncludingInactive("ExitPanel"); }
};

TEST_F(MainMenuTest, BackgroundCyclesThroughThePicturesEveryFiveSeconds) {
    Build();
    // Sampled just before and after each 5 s boundary, from the first frame on.
    std::vector<std::string> seen{Sprite()};
    for (int step = 0; step < 4; ++step) {
        // The first wait ends at 4.9 s; each later one starts 0.1 s after a boundary and so needs
        // only 4.8 s. The samples fall at 4.9, 5.1, 9.9, 10.1 s and so on up to 20.1 s, where the
        // three pictures have wrapped round to "b".
        Seconds(step == 0 ? 4.9 : 4.8);  // to 0.1 s before each boundary
        seen.push_back(Sprite());
        Seconds(0.2);
        seen.push_back(Sprite());
    }
    EXPECT_THAT(seen, ElementsAre("a", "a", "b", "b", "c", "c", "a", "a", "b"));
}

TEST_F(MainMenuTest, SinglePictureNeverChanges) {
    MainMenu& menu = Build({"only"});
    // Long enough to pass three changes of picture, at 5, 10 and 15 s.
    Seconds(16);
    EXPECT_EQ(Sprite(), "only");
    EXPECT_EQ(menu.counter, 0);
}

TEST_F(MainMenuTest, OpeningUnfreezesTimeScaleAndAudio) {
    Time::SetTimeScale(0.f);
    AudioSystem::SetPaused(true);
    Build();
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(AudioSystem::Paused());
    Seconds(5.1);  // the cycle runs on the scaled clock, so it must move again
    EXPECT_EQ(Sprite(), "b");
}

TEST_F(MainMenuTest, ExitThenNoReportsExitAtOnceAndExitNoWhenThePanelIsGone) {
    MainMenu& menu = Build();
    menu.Exit();
    EXPECT_THAT(NewEvents(), ElementsAre("Exit"));
    EXPECT_TRUE(Panel().ActiveSelf());
    // Growing and shrinking take about one second each, so 1.1 s lets the animation finish, while
    // 0.9 s after No is still inside it.
    Seconds(1.1);
    EXPECT_NEAR(Panel().transform().localScale().x, 1.f, 1e-4f);

    menu.No();
    Seconds(0.9);
    EXPECT_THAT(NewEvents(), IsEmpty()) << "Exit_No only once the shrink has finished";
    EXPECT_TRUE(Panel().ActiveSelf());
    Seconds(0.2);
    EXPECT_THAT(NewEvents(), ElementsAre("Exit_No"));
    EXPECT_FALSE(Panel().ActiveSelf());
    EXPECT_NEAR(Panel().transform().localScale().x, 0.f, 1e-4f);
}

TEST_F(MainMenuTest, ExitAgainGrowsThePanelFromNothingWithAnOvershoot) {
    MainMenu& menu = Build();
    menu.Exit();
    Seconds(1.1);
    menu.No();
    Seconds(1.1);
    menu.Exit();
    Frames(1);
    // A scale near zero on the first frame proves that the second opening starts from nothing and
    // not from the full size left by the first.
    const float first = Panel().transform().localScale().x;
    EXPECT_GT(first, 0.f);
    EXPECT_LT(first, 0.3f);
    float peak = 0.f;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        // The highest scale has to be collected frame by frame, because the panel ends at exactly
        // 1 and the overshoot is gone by then.
        peak = std::max(peak, Panel().transform().localScale().x);
    }
    EXPECT_GT(peak, 1.01f) << "easeOutBack overshoots before settling";
    EXPECT_NEAR(Panel().transform().localScale().x, 1.f, 1e-4f);
}

TEST_F(MainMenuTest, YesReportsAndQuits) {
    MainMenu& menu = Build();
    menu.Exit();
    menu.Yes();
    EXPECT_THAT(NewEvents(), ElementsAre("Exit", "Exit_Yes"));
    EXPECT_TRUE(engine->App().QuitRequested());
}

TEST_F(MainMenuTest, EachButtonReportsItsLabelAndOnlyPlayAndSpinChangeScene) {
    struct Case {
        const char* operation;
        const char* event;
        const char* sceneAfter;
    };
    const Case cases[] = {
        {"Play", "Play", "PoliceModeSelection"},    {"PrivacyButton", "Privacy", "PoliceMainMenu"},
        {"RateUs", "Rate", "PoliceMainMenu"},       {"MoreApps", "More", "PoliceMainMenu"},
        {"GotoSpin", "MainMenu_Spin", "SpinWheel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // Rebuilt for each case because Play and GotoSpin leave the menu, and with it the previous
        // controller, behind.
        MainMenu& menu = Build();
        ASSERT_TRUE(menu.CallOperation(c.operation));
        EXPECT_THAT(NewEvents(), ElementsAre(c.event));
        // A scene change takes effect on the next frame, so the name is read only after one has
        // run.
        Frames(1);
        EXPECT_EQ(ActiveName(), c.sceneAfter);
        EXPECT_FALSE(engine->App().QuitRequested());
    }
}

}  // namespace
}  // namespace patrol
