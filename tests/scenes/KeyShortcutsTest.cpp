#include <gtest/gtest.h>

#include <string>

#include "core/Manager.h"
#include "gameplay/PoliceGamePlay.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/SmoothFollow.h"
#include "tests/scenes/GamePlaySceneFixture.h"

namespace patrol {
namespace {

class KeyShortcutsTest : public test::GamePlaySceneFixture {
protected:
    // A key pressed for one frame and let go, as a player taps it.
    void Tap(const char* key) {
        // Press and release each get a frame of their own, so a second Tap of the same key counts
        // as a new press. One Tap takes two frames.
        engine->Input().SetKey(key, true);
        Frames(1);
        engine->Input().SetKey(key, false);
        Frames(1);
    }
    // Reads the pointer afresh at each call, because a replay builds the mission anew and a
    // reference kept from Load belongs to the old one.
    PoliceGamePlay& Mission() { return *PoliceGamePlay::gamePlayScript; }
    std::string SceneName() { return ActiveScene().Name(); }
};

// A mission played with the keys alone, and the same with the controller's buttons.
TEST_F(KeyShortcutsTest, AMissionIsStartedPausedResumedAndReplayedFromTheKeys) {
    struct Keys {
        const char* name;
        const char* confirm;
        const char* back;
    };
    for (const Keys& k : {Keys{"Return and Escape", "Return", "Escape"},
                          Keys{"Space and Escape", "Space", "Escape"},
                          Keys{"controller", "PadConfirm", "PadBack"}}) {
        SCOPED_TRACE(k.name);
        SetUp();
        PoliceGamePlay& c = Load(1, 1);
        Tap(k.confirm);
        EXPECT_EQ(c.Phase(), "playing") << "the briefing's Start";
        Tap(k.back);
        EXPECT_EQ(c.Phase(), "paused");
        Tap(k.back);
        // Pausing shows in the phase at once, but resuming takes a moment, hence the wait before
        // "playing" is expected.
        Seconds(1.5);
        EXPECT_EQ(c.Phase(), "playing");
        Tap(k.back);
        Seconds(1.2);
        Tap(k.confirm);  // the pause panel's first button: Resume
        Seconds(1.5);
        EXPECT_EQ(c.Phase(), "playing");

        c.GameOver();
        Tap(k.back);
        EXPECT_EQ(c.Phase(), "lost") << "no pause over a result";
        Seconds(1.6);
        Tap(k.confirm);  // Replay
        Frames(2);
        // Uses Mission() instead of c, since Replay has loaded the scene again by now.
        EXPECT_EQ(Mission().Phase(), "briefing");
    }
}

// Escape to resume and Escape again while the panel still shrinks: the mission is paused with its
// panel up, and another Escape resumes it as ever.
TEST_F(KeyShortcutsTest, PausingAgainWhileThePausePanelShrinksKeepsItUp) {
    PoliceGamePlay& c = Load(1, 1);
    Tap("Space");
    Tap("Escape");
    Seconds(1.2);
    Tap("Escape");
    Seconds(0.5);
    ASSERT_EQ(c.Phase(), "playing");
    Tap("Escape");
    Seconds(2);
    EXPECT_EQ(c.Phase(), "paused");
    EXPECT_TRUE(c.pausePanel->ActiveInHierarchy());
    EXPECT_NEAR(c.pausePanel->transform().localScale().x, 1.f, 1e-3f);
    Tap("Escape");
    Seconds(1.5);
    EXPECT_EQ(c.Phase(), "playing");
    EXPECT_FALSE(c.pausePanel->ActiveInHierarchy());
}

// The result panel answers the first Space while it still grows.
TEST_F(KeyShortcutsTest, TheFirstSpaceOnAGrowingResultPanelPressesIt) {
    PoliceGamePlay& c = Load(1, 1);
    Tap("Space");
    c.LevelComplete();
    Seconds(0.1);
    ASSERT_LT(c.levelCompletePanel->transform().localScale().x, 0.5f);
    Tap("Space");  // Next
    Frames(2);
    EXPECT_EQ(SceneName(), "PoliceLevelSelection");
}

TEST_F(KeyShortcutsTest, CCyclesTheCameraViews) {
    PoliceGamePlay& c = Load(1, 1);
    Tap("Return");
    ASSERT_EQ(c.Phase(), "playing");
    EXPECT_EQ(SmoothFollow::SessionView(), SmoothFollow::View::CloseChase);
    Tap("C");
    EXPECT_EQ(SmoothFollow::SessionView(), SmoothFollow::View::FarChase);
    Tap("PadCamera");
    EXPECT_EQ(SmoothFollow::SessionView(), SmoothFollow::View::Top);
    Tap("Escape");
    // The view must stay at Top, where the two taps before the pause left it.
    Tap("C");
    EXPECT_EQ(SmoothFollow::SessionView(), SmoothFollow::View::Top) << "not while paused";
}

// Escape goes back one screen on the menus; on the main menu it asks to quit, and again closes
// the question.
TEST_F(KeyShortcutsTest, EscapeGoesBackOneScreenOnTheMenus) {
    struct Row {
        const char* from;
        const char* to;
    };
    for (const Row& row : {Row{"PoliceLevelSelection", "PoliceModeSelection"},
                           Row{"PoliceModeSelection", "PoliceMainMenu"}}) {
        SCOPED_TRACE(row.from);
        SetUp();
        Settings::SetInt("Mode", 1);
        engine->Scenes().LoadScene(row.from);
        Frames(2);
        Tap("Escape");
        // One more frame for the scene load that Escape asked for to take effect.
        Frames(1);
        EXPECT_EQ(SceneName(), row.to);
    }
    SetUp();
    engine->Scenes().LoadScene("PoliceMainMenu");
    Frames(2);
    SceneObject* exit = ActiveScene().FindIncludingInactive("ExitPanel");
    ASSERT_NE(exit, nullptr);
    // The controller's back button opens the question and Escape closes it, so both keys are
    // covered in one pass.
    Tap("PadBack");
    EXPECT_TRUE(exit->ActiveInHierarchy());
    Tap("Escape");
    Seconds(1.5);  // it shrinks away
    EXPECT_FALSE(exit->ActiveInHierarchy());
    EXPECT_EQ(SceneName(), "PoliceMainMenu");
}

}  // namespace
}  // namespace patrol
