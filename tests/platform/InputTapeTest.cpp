/*
 * Checks that a tape of input frames survives being written and read back, stays small when little
 * happens, and is refused when damaged. Frames go one by one into a TapeWriter, Finish gives the
 * bytes, and TapeReader::Decode turns them back into frames. The frame count travels beside the
 * bytes, so each decode needs the writer's count as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/InputTape.h"

namespace patrol {
namespace {

using Action = UiSystem::PointerAction;

TapeFrame Held(std::set<std::string, std::less<>> held) {
    TapeFrame f;
    f.input.held = std::move(held);
    return f;
}

// A refused decode is recorded as a failure with its message and yields an empty list, so the
// caller's comparison runs without reading an empty result.
std::vector<TapeFrame> RoundTrip(const std::vector<TapeFrame>& frames) {
    TapeWriter w;
    for (const TapeFrame& f : frames) w.Add(f);
    const std::string bytes = w.Finish();
    std::string error;
    auto back = TapeReader::Decode(bytes, w.Frames(), error);
    EXPECT_TRUE(back) << error;
    return back ? *back : std::vector<TapeFrame>{};
}

// Each case is a short stretch of play the tape must give back frame for frame.
TEST(InputTape, GivesBackEveryFrameAsItWas) {
    TapeFrame gasDown = Held({"W"});
    gasDown.input.down = {"W"};
    TapeFrame gasUp;
    gasUp.input.up = {"W"};
    // A key pressed and let go between two frames: held never shows it, the edges do.
    TapeFrame tapped;
    tapped.input.down = {"C"};
    tapped.input.up = {"C"};
    TapeFrame stick;
    stick.input.axes = {{"Horizontal", 0.25f}, {"Vertical", -1.f}};
    TapeFrame finger;
    finger.pointers = {{Action::Down, {640.5f, 100.25f}, 501},
                       {Action::Up, {640.5f, 100.25f}, 501}};
    TapeFrame drag;
    drag.pointers = {{Action::Down, {10.f, 20.f}, 7}, {Action::Move, {12.f, 25.f}, 7}};
    TapeFrame slow;
    slow.seconds = 1.f / 30.f;
    TapeFrame focusLost;
    focusLost.calls = {"Pause"};
    const struct {
        const char* name;
        std::vector<TapeFrame> frames;
    } cases[] = {
        {"quiet frames only", {TapeFrame{}, TapeFrame{}, TapeFrame{}}},
        {"a key held over quiet frames", {TapeFrame{}, gasDown, Held({"W"}), Held({"W"}), gasUp}},
        {"a tap inside one frame", {TapeFrame{}, tapped, TapeFrame{}}},
        {"a stick pushed and let go", {stick, stick, TapeFrame{}}},
        {"a finger down and up in place", {TapeFrame{}, finger, TapeFrame{}, finger}},
        {"a finger dragged", {drag, TapeFrame{}}},
        {"a slower frame", {TapeFrame{}, slow, slow, TapeFrame{}}},
        {"a pause called from outside", {TapeFrame{}, focusLost, TapeFrame{}, focusLost}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RoundTrip(c.frames), c.frames);
    }
}

TEST(InputTape, QuietFramesCostAlmostNothing) {
    TapeWriter w;
    // W is held on frames 0, 1200, up to 6000: six single frames among 7200. Staying under 100
    // bytes therefore rules out spending even one byte on each quiet frame.
    for (int i = 0; i < 7200; ++i) w.Add(i % 1200 == 0 ? Held({"W"}) : TapeFrame{});
    EXPECT_LT(w.Finish().size(), 100u);
}

TEST(InputTape, RefusesEveryCutOfAStream) {
    TapeFrame finger;
    finger.pointers = {{Action::Down, {1.f, 2.f}, 3}};
    TapeWriter w;
    for (const TapeFrame& f : {Held({"W"}), TapeFrame{}, finger, Held({"A", "W"})}) w.Add(f);
    const std::string bytes = w.Finish();
    // Cuts run from no bytes at all to one byte short, each decoded with the true frame count.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        // Declared afresh for each cut, so a message left by an earlier one cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(TapeReader::Decode(bytes.substr(0, n), w.Frames(), error)) << n;
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    // The bytes are whole here; a count one too high or one too low must be enough to refuse them.
    EXPECT_FALSE(TapeReader::Decode(bytes, w.Frames() + 1, error));
    EXPECT_FALSE(TapeReader::Decode(bytes, w.Frames() - 1, error));
}

}  // namespace
}  // namespace patrol
