/*
 * Runs the options screen and the controls page in loaded scenes, pressing buttons by object name
 * and tapping keys. Most checks come in pairs: what the labels show, and what the shared
 * PlayerOptions, the capture of a new key or the mission's phase holds afterwards. Bindings and
 * options set before a scene loads are expected to show up in it. A page opened over a paused
 * mission has to take Escape and Enter before the pause panel does.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/Manager.h"
#include "gameplay/PoliceGamePlay.h"
#include "menus/ControlsPage.h"
#include "menus/OptionsScreen.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/PlayerOptions.h"
#include "platform/SceneObject.h"
#include "platform/SmoothFollow.h"
#include "platform/Ui.h"
#include "tests/scenes/GamePlaySceneFixture.h"

namespace patrol {
namespace {

class OverlaysTest : public test::GamePlaySceneFixture {
protected:
    // The release gets a frame of its own, so two taps of the same key in a row count as two
    // presses.
    void Tap(const char* key) {
        engine->Input().SetKey(key, true);
        Frames(1);
        engine->Input().SetKey(key, false);
        Frames(1);
    }
    // Hands the object itself to the UI, with no screen position worked out. A failed ASSERT
    // leaves only this helper, and the calling test runs on.
    void Click(const char* name) {
        SceneObject* o = ActiveScene().Find(name);
        ASSERT_NE(o, nullptr) << name;
        ASSERT_TRUE(o->ActiveInHierarchy()) << name;
        engine->Ui().Press(*o);
        Frames(1);
    }
    // A name that isn't in the scene counts as not shown, the same as a hidden object.
    bool Shown(const char* name) {
        SceneObject* o = ActiveScene().FindIncludingInactive(name);
        return o && o->ActiveInHierarchy();
    }
    void MainMenu() {
        engine->Scenes().LoadScene("PoliceMainMenu");
        Frames(2);
    }
    // Also finds the screen while its panel is closed, but needs a loaded scene that has an
    // OptionsPanel.
    OptionsScreen& Screen() {
        return *ActiveScene().FindIncludingInactive("OptionsPanel")->GetComponent<OptionsScreen>();
    }
    std::string Value(int id) {
        const auto lines = OptionsScreen::Lines();
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].id == id) return Screen().values[i]->text;
        return "no line " + std::to_string(id);
    }
    // The ids of the key lines start at kFirstKey and follow the order of KeyAction; the same
    // number ends the name of the line's Rebind button.
    static constexpr int kKeyW = OptionsScreen::kFirstKey + static_cast<int>(KeyAction::W);
};

// Every line's buttons by their names, as a click reaches them; values shown at once.
TEST_F(OverlaysTest, TheButtonsChangeTheOptionsAndTheValuesShowIt) {
    MainMenu();
    Click("Options");
    ASSERT_TRUE(Shown("OptionsPanel"));
    EXPECT_TRUE(Shown("PageSOUND"));
    EXPECT_FALSE(Shown("PageKEYBOARD"));
    struct Row {
        const char* name;
        const char* button;
        int presses;
        std::string shown;  // the line's value after the presses
        int id;
    };
    // A reference to the live options, so the checks below see what the clicks changed.
    const PlayerOptions& o = PlayerOptions::Current();
    const Row rows[] = {
        {"volume clamps at the top", "More0", 2, "100 %", 0},
        {"volume steps down by 10", "Less1", 3, "50 %", 1},
        {"volume stops at 0", "Less2", 12, "0 %", 2},
        {"mute is a switch", "More3", 1, "On", 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // In steps of 10, twelve presses would take off 120, more than the whole range of 100, so
        // the value has to stop at 0. Three presses ending at 50 mean that line began at 80.
        for (int i = 0; i < r.presses; ++i) Click(r.button);
        EXPECT_EQ(Value(r.id), r.shown);
    }
    EXPECT_EQ(o.musicVolume, 50);
    EXPECT_TRUE(o.mute);
    // Click insists on a visible button, so the tab of a page is opened before its lines are
    // pressed.
    Click("TabDISPLAY");
    EXPECT_FALSE(Shown("PageSOUND"));
    for (int i = 0; i < 8; ++i) Click("More5");
    EXPECT_EQ(o.uiScale, 150);
    Click("TabASSISTS");
    Click("Less10");  // close chase back round to the driver's view
    EXPECT_EQ(o.startView, SmoothFollow::View::Driver);
    EXPECT_EQ(Value(10), "Driver");
    Click("More12");
    EXPECT_EQ(Value(12), "Press to toggle");
}

TEST_F(OverlaysTest, ChangeWaitsForAKeyAndEveryWayOutForgetsTheWait) {
    MainMenu();
    Click("Options");
    Click("TabKEYBOARD");
    EXPECT_EQ(Value(kKeyW), "W");
    Click(("Rebind" + std::to_string(kKeyW)).c_str());
    EXPECT_EQ(BindingCapture::Current().key, KeyAction::W);
    EXPECT_EQ(Value(kKeyW), "press a key...");
    Click("TabSOUND");
    EXPECT_FALSE(BindingCapture::Current().Waiting()) << "another page";
    // Leaving the page ended the first wait, so a second one is started for the close button to
    // end.
    Click("TabKEYBOARD");
    Click(("Rebind" + std::to_string(kKeyW)).c_str());
    Click("OptionsClose");
    EXPECT_FALSE(BindingCapture::Current().Waiting()) << "closed";
    EXPECT_FALSE(Shown("OptionsPanel"));
}

TEST_F(OverlaysTest, ResetBringsBackEveryDefaultBindingAndIsSaved) {
    test::TempDir dir;
    // Set before the reset is pressed, so that the save goes to a file the test can read back.
    SetOptionsFile(dir.Path() / "options.conf");
    PlayerOptions::Current().BindKey(KeyAction::W, 20);
    PlayerOptions::Current().BindPad(PadAction::Kick, 0);
    PlayerOptions::Current().steeringSensitivity = 180;
    PlayerOptions::Current().masterVolume = 30;
    MainMenu();
    Click("Options");
    // The reset is pressed on the controller page, yet the keyboard bindings must return to their
    // defaults too.
    Click("TabCONTROLLER");
    Click("ResetControls");
    const PlayerOptions& o = PlayerOptions::Current();
    EXPECT_EQ(o.keys, PlayerOptions::DefaultKeys());
    EXPECT_EQ(o.pad, PlayerOptions::DefaultPad());
    EXPECT_EQ(o.steeringSensitivity, 100);
    EXPECT_EQ(o.masterVolume, 30) << "only the controls";
    EXPECT_EQ(LoadOptions(dir.Path() / "options.conf"), o);
    // The directory goes away with the test, so the options file must stop pointing into it first.
    SetOptionsFile({});
}

// Column builds its text from the current bindings, so no scene is needed. Pad button 2 reads as
// X, on a row of its own under the keyboard's C.
TEST_F(OverlaysTest, TheControlsPageNamesTheKeysAsBound) {
    PlayerOptions::Current().BindKey(KeyAction::W, 20);  // Q on a US keyboard
    PlayerOptions::Current().BindPad(PadAction::Camera, 2);
    const std::string driving = ControlsPage::Column(ControlsPage::Driving);
    EXPECT_NE(driving.find("Q / Up"), std::string::npos) << driving;
    EXPECT_NE(driving.find("     C\n     X | Camera"), std::string::npos) << driving;
    EXPECT_NE(ControlsPage::Column(ControlsPage::Helicopter).find("Q / S"), std::string::npos);
}

// F1 in a mission pauses it under the controls page; Escape closes the page first and only
// then resumes; options from the pause panel come and go the same way.
TEST_F(OverlaysTest, TheControlsKeyAndThePausePanelOpenPagesOverAStillMission) {
    PoliceGamePlay& c = Load(1, 1);
    Tap("Return");
    ASSERT_EQ(c.Phase(), "playing");
    Tap("Controls");
    EXPECT_EQ(c.Phase(), "paused");
    EXPECT_TRUE(Shown("ControlsPanel"));
    Tap("Return");  // Enter under a page does not press Resume
    EXPECT_EQ(c.Phase(), "paused");
    Tap("Escape");
    EXPECT_FALSE(Shown("ControlsPanel"));
    EXPECT_EQ(c.Phase(), "paused");
    Seconds(1.2);
    Click("PauseOptions");
    EXPECT_TRUE(Shown("OptionsPanel"));
    Tap("Escape");
    EXPECT_FALSE(Shown("OptionsPanel"));
    EXPECT_EQ(c.Phase(), "paused");
    Click("PauseControls");
    EXPECT_TRUE(Shown("ControlsPanel"));
    Tap("Controls");
    EXPECT_FALSE(Shown("ControlsPanel")) << "F1 again closes it";
    // With no page left open, the same key now reaches the pause panel and resumes.
    Tap("Escape");
    Seconds(1.5);
    EXPECT_EQ(c.Phase(), "playing");

    c.GameOver();
    Tap("Controls");
    EXPECT_FALSE(Shown("ControlsPanel")) << "not over a result panel";
}

TEST_F(OverlaysTest, AMissionStartsInTheChosenView) {
    PlayerOptions::Current().startView = SmoothFollow::View::Top;
    // A session view different from the chosen one, so that Top can only come from loading the
    // mission.
    SmoothFollow::SetSessionView(SmoothFollow::View::FarChase);
    Load(2, 1);
    EXPECT_EQ(SmoothFollow::SessionView(), SmoothFollow::View::Top);
}

TEST_F(OverlaysTest, HowToPlayOnTheModeScreenShowsTheControls) {
    engine->Scenes().LoadScene("PoliceModeSelection");
    Frames(2);
    Click("Info");
    ASSERT_TRUE(Shown("InfoPanel"));
    const auto* columns = ActiveScene().Find("InfoBox")->GetComponent<ControlsPage>();
    ASSERT_NE(columns, nullptr);
    EXPECT_NE(columns->columns[ControlsPage::Animals]->text.find("Kick"), std::string::npos);
    Tap("Escape");
    EXPECT_FALSE(Shown("InfoPanel"));
    EXPECT_EQ(ActiveScene().Name(), "PoliceModeSelection") << "Escape closed the page only";
}

}  // namespace
}  // namespace patrol
