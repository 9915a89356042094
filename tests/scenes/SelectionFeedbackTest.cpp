#include <gtest/gtest.h>

#include <string>

#include "core/LevelProgress.h"
#include "menus/PopUp.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Settings.h"
#include "platform/Ui.h"
#include "tests/scenes/GamePlaySceneFixture.h"

namespace patrol {
namespace {

class SelectionFeedbackTest : public test::GamePlaySceneFixture {
protected:
    void Open(const char* scene) {
        engine->Scenes().LoadScene(scene);
        Frames(2);
    }
    SceneObject& Find(const std::string& path) {
        SceneObject* o = ActiveScene().FindIncludingInactive(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    std::string Label(const std::string& path) { return Find(path).GetComponent<Text>()->text; }
    bool Shown(const std::string& path) { return Find(path).ActiveInHierarchy(); }
};

// The cards of modes not yet open carry a lock badge saying what opens them.
TEST_F(SelectionFeedbackTest, LockedModeCardsSayWhatOpensThem) {
    struct Row {
        const char* name;
        int lock1, lock2;  // stored "LevelLock", "LevelLock2"
        bool locked[5];
    };
    const Row rows[] = {
        {"first launch", 0, 0, {false, true, true, true, true}},
        {"mode 1 won to level 9", 10, 0, {false, false, true, true, true}},
        {"mode 2 opened before", 10, 4, {false, false, true, true, true}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        Settings::SetInt("LevelLock", row.lock1);
        Settings::SetInt("LevelLock2", row.lock2);
        Open("PoliceModeSelection");
        for (int mode = 1; mode <= 5; ++mode) {
            const std::string badge = "Mode" + std::to_string(mode) + "/LockBadge";
            EXPECT_EQ(Shown(badge), row.locked[mode - 1]) << "mode " << mode;
        }
        EXPECT_EQ(Label("Mode3/LockBadge/LockReason"), "Win level 9 of mode 2 to open mode 3");
    }
}

// The lock badge, the opening of the level screen and the HOW TO PLAY text tell one rule.
TEST_F(SelectionFeedbackTest, BadgeOpeningAndHowToPlayTellOneRule) {
    for (int lock1 : {0, 8, 9, 10}) {
        SCOPED_TRACE(lock1);
        SetUp();
        Settings::SetInt("LevelLock", lock1);
        Open("PoliceModeSelection");
        const bool badge = Shown("Mode2/LockBadge");
        EXPECT_EQ(badge, lock1 != 10);
        EXPECT_EQ(Find("InfoPanel").GetComponent<PopUp>()->text_to_show,
                  "Park the cargo, drive it to the helipad and fly it home.\n"
                  "A mode opens once level 9 of the mode before it is won.");
        LevelProgress::OpenMode(2);
        EXPECT_EQ(Settings::GetInt("LevelLock2"), badge ? 0 : 1);
    }
}

// The level screen names its mode, marks the won levels and says what opens a locked level;
// nothing of the stored progress changes.
TEST_F(SelectionFeedbackTest, TheLevelScreenNamesItsModeMarksWonLevelsAndExplainsLocks) {
    Settings::SetInt("Mode", 1);
    Settings::SetInt("LevelLock", 3);
    Settings::SetInt("CurrentLevel", 3);
    Open("PoliceLevelSelection");
    EXPECT_EQ(Label("Title"), "MODE 1  -  SELECT LEVEL");
    EXPECT_TRUE(Shown("Level1/Won1"));
    EXPECT_TRUE(Shown("Level2/Won2"));
    EXPECT_FALSE(Shown("Level3/Won3"));
    EXPECT_EQ(Label("LockMessage"), "");

    engine->Ui().Press(Find("Level5"));
    Frames(1);
    EXPECT_EQ(Label("LockMessage"), "Win level 4 to open level 5");
    EXPECT_FALSE(Shown("Loading"));
    Seconds(3);
    EXPECT_EQ(Label("LockMessage"), "");
    EXPECT_EQ(Settings::GetInt("LevelLock", 0), 3);

    // A mode not open yet: every level is locked, and the screen says why at once.
    SetUp();
    Settings::SetInt("Mode", 3);
    Settings::SetInt("LevelLock2", 9);
    Open("PoliceLevelSelection");
    EXPECT_EQ(Label("Title"), "MODE 3  -  SELECT LEVEL");
    EXPECT_EQ(Label("LockMessage"), "Win level 9 of mode 2 to open mode 3");
    engine->Ui().Press(Find("Level1"));
    Frames(1);
    EXPECT_EQ(Label("LockMessage"), "Win level 9 of mode 2 to open mode 3");
    EXPECT_FALSE(Shown("Loading"));
    EXPECT_EQ(Settings::GetInt("LevelLock3", 0), 0);
}

// The level screen reads the store once, then again after each write: progress written while it
// is up (the console, another screen's component) shows on the next frame.
TEST_F(SelectionFeedbackTest, TheLevelScreenShowsAWriteMadeWhileItIsUp) {
    Settings::SetInt("Mode", 1);
    Settings::SetInt("LevelLock", 2);
    Open("PoliceLevelSelection");
    EXPECT_TRUE(Shown("Level1/Won1"));
    EXPECT_FALSE(Shown("Level2/Won2"));
    Frames(3);
    EXPECT_FALSE(Shown("Level2/Won2"));

    Settings::SetInt("LevelLock", 4);
    Frames(1);
    EXPECT_TRUE(Shown("Level2/Won2"));
    EXPECT_TRUE(Shown("Level3/Won3"));
    EXPECT_FALSE(Shown("Level4/Won4"));

    Settings::SetInt("Mode", 3);
    Frames(1);
    EXPECT_EQ(Label("Title"), "MODE 3  -  SELECT LEVEL");
    EXPECT_EQ(Label("LockMessage"), "Win level 9 of mode 2 to open mode 3");
}

// The level selection says which page it shows, and an arrow lights only where there is a page
// to turn to.
TEST_F(SelectionFeedbackTest, ThePageIndicatorFollowsThePagesAndTheArrowsStopAtTheEnds) {
    Settings::SetInt("Mode", 1);
    engine->Scenes().LoadScene("PoliceLevelSelection");
    Frames(2);
    Scene& scene = ActiveScene();
    auto label = [&] { return scene.Find("PageIndicator")->GetComponent<Text>()->text; };
    auto lit = [&](const char* arrow) {
        return scene.Find(arrow)->GetComponent<Button>()->interactable;
    };
    EXPECT_EQ(label(), "Page 1 of 4");
    EXPECT_FALSE(lit("PreviousPage"));
    EXPECT_TRUE(lit("NextPage"));
    for (int page = 2; page <= 4; ++page) {
        engine->Ui().Press(*scene.Find("NextPage"));
        Frames(1);
        EXPECT_EQ(label(), "Page " + std::to_string(page) + " of 4");
    }
    EXPECT_FALSE(lit("NextPage")) << "nothing after the last page";
    EXPECT_TRUE(lit("PreviousPage"));
}

}  // namespace
}  // namespace patrol
