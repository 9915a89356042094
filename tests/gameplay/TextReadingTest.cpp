/*
 * Checks how the briefing text is typed out and when its sound plays. A test starts a mission,
 * runs frames to chosen moments after the scene's first frame, and compares the visible text with
 * a prefix of the sentence. The sound begins after half a second and stops with the last character
 * or when the player dismisses the briefing.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "gameplay/PoliceGamePlay.h"
#include "gameplay/TextReading.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "tests/gameplay/MissionFixture.h"

namespace patrol {
namespace {

class TextReadingTest : public test::MissionTest {
protected:
    std::string Typed() { return Object("Canvas/StoryPanel/StoryText").GetComponent<Text>()->text; }
    bool Typing() { return Object("TypingSound").GetComponent<AudioSource>()->isPlaying(); }
    // Runs frames until `seconds` have passed since the scene's first frame.
    void RunUntil(double seconds) {
        while (Time::time() - firstFrame_ < seconds - 1e-9) Frames(1);
    }
    PoliceGamePlay& Begin(int mode, int level) {
        PoliceGamePlay& c = Start(mode, level);
        firstFrame_ = Time::time();
        return c;
    }
    // Set by Begin and read by RunUntil, so a test that uses plain Start has to count with Seconds
    // instead. The tiny allowance in RunUntil keeps rounding from costing an extra frame.
    double firstFrame_ = 0.0;
};

TEST_F(TextReadingTest, TypesOneCharacterEverySeventyMillisecondsAfterHalfASecond) {
    Begin(1, 6);
    const std::string sentence = "Fly helicopter to other city and land safely at the helipad";
    ASSERT_EQ(sentence.size(), 59u);
    EXPECT_EQ(Typed(), "");
    // Each sample lies about 0.02 s to one side of an expected change. The sound starts at 0.5 s,
    // the first character is due at 0.57 s and the 59th at 0.5 + 59 * 0.07 = 4.63 s.
    RunUntil(0.48);
    EXPECT_FALSE(Typing());
    RunUntil(0.52);
    EXPECT_TRUE(Typing());
    RunUntil(0.55);
    EXPECT_EQ(Typed(), "");
    RunUntil(0.59);
    EXPECT_EQ(Typed(), "F");
    RunUntil(4.61);
    EXPECT_EQ(Typed(), sentence.substr(0, 58));
    EXPECT_TRUE(Typing());
    RunUntil(4.65);
    EXPECT_EQ(Typed(), sentence);  // complete after 4.63 s
    EXPECT_FALSE(Typing());
    RunUntil(7);
    EXPECT_EQ(Typed(), sentence);
}

TEST_F(TextReadingTest, TrailingSpaceIsTypedAndTheSoundStopsWithIt) {
    Begin(4, 2);
    const std::string sentence = TextReading::Briefing(4, 2);
    // Guards the test's premise: without a trailing space it would no longer cover a last
    // character that cannot be seen.
    ASSERT_EQ(sentence.back(), ' ');
    const double complete = 0.5 + 0.07 * static_cast<double>(sentence.size());
    RunUntil(complete - 0.02);
    EXPECT_EQ(Typed(), sentence.substr(0, sentence.size() - 1));
    EXPECT_TRUE(Typing());
    RunUntil(complete + 0.02);
    EXPECT_EQ(Typed(), sentence);
    EXPECT_FALSE(Typing());
}

TEST_F(TextReadingTest, DismissingTheBriefingStopsTheTypingSound) {
    PoliceGamePlay& c = Start(3, 2);
    // One second is past the half-second delay but only about seven characters in, so the sound
    // must still be on.
    Seconds(1);
    ASSERT_TRUE(Typing());
    c.StartLevel();
    EXPECT_FALSE(Typing());
    EXPECT_FALSE(c.storyPanel->ActiveSelf());
}

TEST_F(TextReadingTest, UnknownModeOrLevel) {
    struct Case {
        int mode;
        int level;
        const char* shown;
    };
    // Another mode shows an empty briefing; another level keeps the scene's text.
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    for (Case k :
         {Case{0, 1, ""}, Case{6, 2, ""}, Case{2, 0, "scene text"}, Case{2, 11, "scene text"},
          Case{5, kMax, "scene text"}, Case{5, kMin, "scene text"}, Case{kMin, 1, ""}}) {
        SCOPED_TRACE(std::to_string(k.mode) + ":" + std::to_string(k.level));
        SetUp();
        Start(k.mode, k.level);
        // Well past the moment typing would begin, so an unwanted briefing or sound would show by
        // now.
        Seconds(6);
        EXPECT_EQ(Typed(), k.shown);
        EXPECT_FALSE(Typing());
    }
}

}  // namespace
}  // namespace patrol
