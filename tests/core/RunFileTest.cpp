/*
 * Checks that a recorded run survives being written to bytes and read back, and that bytes which
 * cannot be played are refused with a one-line reason. The codec tests all start from the run
 * SampleRun builds, encode it, and decode it whole, damaged or under another version. The last
 * test needs no file: it looks up poses in a track by time.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/RunFile.h"
#include "platform/InputTape.h"

namespace patrol {
namespace {

RunFile SampleRun() {
    RunFile r;
    r.gameVersion = "1.2.3";
    r.mode = 2;
    r.level = 3;
    // The second value lies wholly above the low 32 bits, so a state cut to 32 bits on the way
    // would not compare equal.
    r.random = {0x1234, 0xfeedULL << 40};
    r.clock = {12.5, 12.75, 12.48, 0.0133, 750, 1.f};
    r.outcome = "won";
    // The times agree with each other: 210 - 50.9 = 159.1 s left.
    r.seconds = 50.9f;
    r.countdown = 210.f;
    r.timeLeft = 159.1f;
    r.hits = 2;
    r.stars = 2;
    TapeWriter w;
    TapeFrame f;
    f.input.held = {"W"};
    // W is held for 40 frames, then nothing for 60.
    for (int i = 0; i < 100; ++i) w.Add(i < 40 ? f : TapeFrame{});
    r.frames = w.Frames();
    r.tape = w.Finish();
    r.track.Add({{1.f, 0.5f, -20.f}, Quaternion::Euler(0.f, 90.f, 0.f)});
    r.track.Add({{3.f, 0.5f, -20.f}, Quaternion::Euler(0.f, 80.f, 0.f)});
    return r;
}

TEST(RunFile, ReadsBackWhatItWrote) {
    const RunFile r = SampleRun();
    std::string error;
    auto back = RunFile::Decode(r.Encode(), "1.2.3", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->Line(), "mission 2:3 won 50.9 210");
    EXPECT_EQ(back->random, r.random);
    EXPECT_EQ(back->clock.accumulator, r.clock.accumulator);
    EXPECT_EQ(back->clock.frameCount, 750u);
    EXPECT_EQ(back->tape, r.tape);
    EXPECT_EQ(back->hits, 2);
    ASSERT_EQ(back->track.poses.size(), 2u);
    EXPECT_EQ(back->track.poses[1].position, r.track.poses[1].position);
    EXPECT_EQ(back->track.poses[1].rotation, r.track.poses[1].rotation);
}

// Any one byte changed anywhere: one clear error, never a run.
TEST(RunFile, RefusesEveryDamagedByte) {
    const std::string bytes = SampleRun().Encode();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::string damaged = bytes;
        // XOR with a nonzero mask changes the byte whatever it held, so no pass of the loop
        // decodes intact data.
        damaged[i] = static_cast<char>(damaged[i] ^ 0x5a);
        std::string error;
        EXPECT_FALSE(RunFile::Decode(damaged, "1.2.3", error)) << "byte " << i;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

// The last case swaps only the first nine bytes, the PHREPLAY letters and the format number; it
// must name the format, not a checksum mismatch, so the format is judged first.
TEST(RunFile, SaysWhyItCannotPlay) {
    const std::string bytes = SampleRun().Encode();
    const struct {
        const char* name;
        std::string bytes;
        std::string version;
        std::string error;
    } cases[] = {
        {"another build", bytes, "1.2.4",
         "recorded by patrol-haul 1.2.3, this is 1.2.4; replays play only in the build that made "
         "them"},
        {"not a replay", "hello, world", "1.2.3", "not a replay file"},
        {"empty", "", "1.2.3", "not a replay file"},
        {"cut short", bytes.substr(0, bytes.size() / 2), "1.2.3", "damaged (checksum mismatch)"},
        {"a later format", std::string("PHREPLAY\x02", 9) + bytes.substr(9), "1.2.3",
         "replay format 2, this build reads format 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(RunFile::Decode(c.bytes, c.version, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(RunTrack, BlendsBetweenSamplesAndHoldsTheLast) {
    RunTrack t;
    t.Add({{0.f, 0.f, 0.f}, Quaternion::Identity()});
    t.Add({{10.f, 0.f, 0.f}, Quaternion::Identity()});
    EXPECT_FALSE(RunTrack().At(1.f));
    // Halfway between the samples at x 0 and 10 gives 5.
    EXPECT_NEAR(t.At(RunTrack::kEverySeconds * 0.5f)->position.x, 5.f, 1e-4f);
    EXPECT_EQ(t.At(100.f)->position.x, 10.f);
    EXPECT_EQ(t.At(-1.f)->position.x, 0.f);
}

}  // namespace
}  // namespace patrol
