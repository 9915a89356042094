#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/Random.h"

namespace patrol {

// "mission <mode>:<level> <outcome> <seconds> <countdown>": how a mission ended, as the autopilot
// and a replay print it.
std::string MissionLine(int mode, int level, std::string_view outcome, float seconds,
                        float countdown);

// The engine clock at the start of a recorded mission; a replay starts from the same one, so
// every physics step falls where it fell.
struct ClockState {
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    double accumulator = 0.0;
    std::uint64_t frameCount = 0;
    float timeScale = 1.f;
};

// Where the player's vehicle was, every kEveryFrames frames from the start of the mission: what
// the ghost drives. Kept to centimetres and a thousandth of the rotation, which costs a few
// bytes a sample.
struct RunTrack {
    static constexpr int kEveryFrames = 15;
    static constexpr float kEverySeconds = kEveryFrames / 60.f;
    struct Pose {
        Vector3 position;
        Quaternion rotation;
    };
    std::vector<Pose> poses;

    // The pose at `seconds` from the start, between samples; the last one after the end.
    std::optional<Pose> At(float seconds) const;
    float Seconds() const { return static_cast<float>(poses.size()) * kEverySeconds; }
    // The poses as they will read back from the file (rounded as the file keeps them).
    void Add(const Pose& pose);
};

// A recorded run: everything a replay needs to play the mission again exactly, and what it
// ended with. Encoded with a magic, a format and game version, and a checksum over the whole.
struct RunFile {
    static constexpr std::uint16_t kFormat = 1;
    static constexpr std::size_t kMaxBytes = 4u << 20;  // what Decode accepts at most
    static constexpr int kMaxFrames = 60 * 60 * 30;     // half an hour of frames

    std::string gameVersion;  // the build that recorded it; another build refuses it
    int mode = 0;
    int level = 0;
    Random::State random{};
    ClockState clock;
    std::string outcome;    // won, lost or timedout
    float seconds = 0.f;    // from the start to the decision
    float countdown = 0.f;  // what the countdown gave
    float timeLeft = 0.f;   // what it showed at the decision
    int hits = 0;           // bumps into something solid on the way
    int stars = 0;          // 1 to 3 for a win, 0 otherwise
    int frames = 0;         // frames on the tape
    std::string tape;       // TapeWriter's stream
    RunTrack track;

    std::string Line() const { return MissionLine(mode, level, outcome, seconds, countdown); }
    // The seconds the countdown ran (pauses left out): the time a best time is.
    float ClockSeconds() const { return countdown - timeLeft; }
    bool Won() const { return outcome == "won"; }

    std::string Encode() const;
    // A run from these bytes, or nullopt with one line saying what is wrong with them.
    static std::optional<RunFile> Decode(std::string_view bytes, std::string_view gameVersion,
                                         std::string& error);
};

std::uint32_t Crc32(std::string_view bytes);

}  // namespace patrol
