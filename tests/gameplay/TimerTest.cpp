/*
 * Drives a mission through its briefing, start, pause, win and time-out, and watches the countdown
 * label, the alarm and the blinking hint text. A test picks mode and level with Start, which
 * leaves the mission in its briefing; StartLevel then sets the level's time and lets the countdown
 * run. Tests that want the last seconds overwrite the time after StartLevel, because an earlier
 * value would be replaced for levels 1 to 10.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Manager.h"
#include "gameplay/IndicationText.h"
#include "gameplay/PoliceGamePlay.h"
#include "gameplay/Timer.h"
#include "platform/Audio.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "tests/gameplay/MissionFixture.h"

namespace patrol {
namespace {

// The helpers look their objects up on every call instead of keeping pointers, so they stay right
// in tests that call SetUp again for each row.
class TimerTest : public test::MissionTest {
protected:
    Timer& Countdown() { return *Controller().timerScript; }
    Text& Label() { return *Object("TimerText").GetComponent<Text>(); }
    AudioSource& Alarm() { return *Object("TimeAlert").GetComponent<AudioSource>(); }
};

TEST_F(TimerTest, LabelShowsWholeMinutesAndSecondsUnpadded) {
    struct Case {
        float seconds;
        const char* label;
    };
    const Case cases[] = {
        {120.f, "2:0"},
        {210.f, "3:30"},
        {180.f, "3:0"},
        {140.f, "2:20"},
        {65.f, "1:5"},
        {600.f, "10:0"},
        {59.4f, "0:59"},
        {9.5f, "0:10"},
        {0.4f, "0:0"},
        // Rounding carries into the minutes instead of showing 60 seconds.
        {119.6f, "2:0"},
        {59.5f, "1:0"},
        {179.99f, "3:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(Timer::Label(c.seconds), c.label);
    }
}

TEST_F(TimerTest, FirstLabelOfEachLevelIsItsCountdownStart) {
    const char* firstLabel[] = {"2:0", "2:0", "3:30", "2:0",  "2:0",
                                "3:0", "2:0", "2:0",  "2:20", "2:0"};
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE(level);
        // Sets the fixture up afresh, so no level inherits the countdown of the one before.
        SetUp();
        Start(1, level).StartLevel();
        Frames(1);
        EXPECT_EQ(Label().text, firstLabel[level - 1]);
    }
}

TEST_F(TimerTest, DoesNotRunDuringTheBriefing) {
    Start(2, 1);
    Seconds(3);
    // 55 is the time the scene holds before StartLevel replaces it with the level's 120. The label
    // stays empty until then.
    EXPECT_EQ(Countdown().time, 55.f);
    EXPECT_EQ(Label().text, "");
}

TEST_F(TimerTest, CountsDownWithTheGameClockAndFreezesWhilePaused) {
    Start(2, 1).StartLevel();
    Seconds(10);
    EXPECT_NEAR(Countdown().time, 110.f, 0.05f);
    Controller().Pause();
    const std::string frozen = Label().text;
    Seconds(5);
    EXPECT_NEAR(Countdown().time, 110.f, 0.05f);
    EXPECT_EQ(Label().text, frozen);
    Controller().Resume();
    Seconds(5);
    EXPECT_NEAR(Countdown().time, 105.f, 0.05f);
}

// Frame after frame the label reads the time left as the frame began, and a label written over
// by anything else shows the countdown again on the next frame.
TEST_F(TimerTest, TheLabelFollowsEveryFrameAndComesBackWhenWrittenOver) {
    Start(2, 1).StartLevel();
    Frames(1);
    for (int frame = 0; frame < 200; ++frame) {
        // Read before the frame runs, because the label is written from the time before that
        // frame's step is taken off.
        const float before = Countdown().time;
        // A label rewritten only when its second changes would keep this text for several frames
        // and fail the check below.
        if (frame == 90) Label().text = "written over";
        Frames(1);
        ASSERT_EQ(Label().text, Timer::Label(before)) << "frame " << frame;
    }
}

TEST_F(TimerTest, AlarmStartsOnceAndLabelBlinksUntilTheTimeIsUp) {
    Start(2, 1).StartLevel();
    Countdown().time = 10.5f;
    // Leaves about 10.1 s, still above the threshold.
    Seconds(0.4);
    EXPECT_FALSE(Alarm().isPlaying());
    Seconds(0.2);  // crosses 10 s
    EXPECT_TRUE(Alarm().isPlaying());
    EXPECT_EQ(Label().color, Color::Red());
    // The colour flips every half second from the crossing, so these checks fall about 0.6 s and
    // 1.1 s after it.
    Seconds(0.5);
    EXPECT_EQ(Label().color, Color::White());
    Seconds(0.5);
    EXPECT_EQ(Label().color, Color::Red());

    // Pausing and resuming neither restarts the alarm nor stops the blinking.
    Alarm().Stop();
    Controller().Pause();
    Seconds(0.5);
    // Half a second after red the label is white although the countdown stands still: the blink
    // runs on through a pause.
    EXPECT_EQ(Label().color, Color::White());
    Controller().Resume();
    Seconds(1);
    // About 7.9 s are left and the alarm was stopped by hand, so silence shows that only the
    // crossing starts it, not every frame below 10 s.
    EXPECT_FALSE(Alarm().isPlaying());
}

TEST_F(TimerTest, TimeOverOnceAtZeroThenBlinkingAndAlarmStop) {
    Start(2, 1).StartLevel();
    Countdown().time = 3.f;
    // Drops the events of the start, so the later list holds only what the time-out reports.
    Events();
    Seconds(3.1);
    EXPECT_TRUE(Manager::Instance().gameOver);
    EXPECT_TRUE(Object("TimeOverPanel").ActiveSelf());
    EXPECT_EQ(Controller().Phase(), "timedout");
    const std::string last = Label().text;
    // Further frames at zero must not report the time-out a second time.
    Seconds(3);
    EXPECT_EQ(Events(), (std::vector<std::string>{"GP_TimesUp11"}));
    EXPECT_EQ(Label().text, last);
    EXPECT_FALSE(Alarm().isPlaying());
    const Color settled = Label().color;
    Seconds(1.2);
    EXPECT_EQ(Label().color, settled);
}

TEST_F(TimerTest, WinningInTheLastSecondsKeepsBlinking) {
    Start(2, 1).StartLevel();
    Countdown().time = 9.f;
    // Lets the blinking begin before the win, which then stops the countdown but not the blink.
    Frames(2);
    Manager::Instance().levelComplete = true;
    const float left = Countdown().time;
    Seconds(2);
    EXPECT_EQ(Countdown().time, left);
    const Color a = Label().color;
    Seconds(0.5);
    EXPECT_NE(Label().color, a);
}

TEST_F(TimerTest, ScenesTimeAtOrBelowZeroEndsOnTheFirstCountingFrame) {
    // A level outside 1 to 10 keeps the scene's time.
    Start(2, 11);
    // This zero survives StartLevel only because of the level number; level 1 would get 120 s.
    Countdown().time = 0.f;
    Controller().StartLevel();
    Frames(1);
    EXPECT_TRUE(Object("TimeOverPanel").ActiveSelf());
}

TEST_F(TimerTest, HintBlinksEverySecondAndHidesTenSecondsAfterItsFirstFrame) {
    Start(1, 2);
    SceneObject& hint = Object("IndicationText");
    Text& text = *hint.GetComponent<Text>();
    ASSERT_TRUE(hint.ActiveSelf());
    Frames(1);
    EXPECT_EQ(text.color, Color::Red());
    Seconds(1);
    EXPECT_EQ(text.color, Color::White());
    Seconds(1);
    EXPECT_EQ(text.color, Color::Red());
    // Brings the total to about 9.7 s since the first frame; the next half second passes the ten.
    Seconds(7.7);
    EXPECT_TRUE(hint.ActiveSelf());
    Seconds(0.5);
    EXPECT_FALSE(hint.ActiveSelf());
    // A briefing longer than that: starting the mission shows the hint again for ten seconds of
    // play, not for the rest of the mission.
    Controller().StartLevel();
    EXPECT_TRUE(hint.ActiveSelf());
    Seconds(9.5);
    EXPECT_TRUE(hint.ActiveSelf());
    Seconds(0.7);
    EXPECT_FALSE(hint.ActiveSelf());
    Seconds(12);
    EXPECT_FALSE(hint.ActiveSelf());
}

// Starting while the hint is still up does not restart its ten seconds: 4 s of briefing and 5.5 s
// of play make 9.5, and 0.7 more hides it.
TEST_F(TimerTest, AfterAShortBriefingTheHintStillHidesTenSecondsAfterItsFirstFrame) {
    Start(1, 1);
    SceneObject& hint = Object("IndicationText");
    Seconds(4);
    Controller().StartLevel();
    Seconds(5.5);
    EXPECT_TRUE(hint.ActiveSelf());
    Seconds(0.7);
    EXPECT_FALSE(hint.ActiveSelf());
}

// Both limits are covered: level 4 of mode 1 is past the last level with a hint, and low levels of
// other modes have none.
TEST_F(TimerTest, HintOnlyInTheFirstThreeLevelsOfModeOne) {
    struct Case {
        int mode;
        int level;
        bool shown;
    };
    for (Case c : {Case{1, 1, true}, Case{1, 3, true}, Case{1, 4, false}, Case{2, 1, false},
                   Case{5, 2, false}}) {
        SCOPED_TRACE(std::to_string(c.mode) + ":" + std::to_string(c.level));
        SetUp();
        Start(c.mode, c.level).StartLevel();
        EXPECT_EQ(Object("IndicationText").ActiveSelf(), c.shown);
    }
}

}  // namespace
}  // namespace patrol
