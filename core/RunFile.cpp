/*
 * Turns a recorded mission into bytes and back, and samples the vehicle's track for the ghost.
 * Encode writes the fields in a fixed order and closes with a checksum; Decode reads them in that
 * same order, so a field added to one must be added at the same place in the other. Decode fills a
 * RunFile only from values that passed its range tests, and returns it only after the track and
 * the input tape have been read through as well.
 */
#include "core/RunFile.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "platform/InputTape.h"

namespace patrol {

std::string MissionLine(int mode, int level, std::string_view outcome, float seconds,
                        float countdown) {
    char text[96];
    // A string_view need not end in a zero, so its length is passed along. Mode 2, level 3, "won",
    // 12.34 and 60 give "mission 2:3 won 12.3 60".
    std::snprintf(text, sizeof text, "mission %d:%d %.*s %.1f %.0f", mode, level,
                  static_cast<int>(outcome.size()), outcome.data(), static_cast<double>(seconds),
                  static_cast<double>(countdown));
    return text;
}

namespace {

constexpr char kMagic[] = "PHREPLAY";
// Leaves out the zero that ends the literal, so the file starts with the eight letters alone.
constexpr std::size_t kMagicSize = sizeof kMagic - 1;
constexpr float kCentimetres = 100.f;
constexpr float kRotationSteps = 10000.f;
constexpr std::int64_t kMaxCoordinate = 1'000'000'00;  // cm: far beyond any world

// Rounds to the nearest step: 1.5 m becomes 150 and a rotation part of 0.7071 becomes 7071.
// Truncating instead would lose a step whenever a pose that was already rounded comes back a hair
// below its whole number, as can happen when Encode quantizes what Add stored.
std::array<std::int64_t, 7> Quantized(const RunTrack::Pose& p) {
    auto q = [](float v, float steps) { return static_cast<std::int64_t>(std::lround(v * steps)); };
    return {q(p.position.x, kCentimetres),   q(p.position.y, kCentimetres),
            q(p.position.z, kCentimetres),   q(p.rotation.x, kRotationSteps),
            q(p.rotation.y, kRotationSteps), q(p.rotation.z, kRotationSteps),
            q(p.rotation.w, kRotationSteps)};
}

RunTrack::Pose FromQuantized(const std::array<std::int64_t, 7>& v) {
    auto f = [](std::int64_t i, float steps) { return static_cast<float>(i) / steps; };
    return {{f(v[0], kCentimetres), f(v[1], kCentimetres), f(v[2], kCentimetres)},
            {f(v[3], kRotationSteps), f(v[4], kRotationSteps), f(v[5], kRotationSteps),
             f(v[6], kRotationSteps)}};
}

bool Finite(float v) {
    return std::isfinite(v);
}

}  // namespace

std::uint32_t Crc32(std::string_view bytes) {
    // Holds the result of eight shift steps for each byte value, built once on the first call.
    // This is the common reflected CRC-32, so "123456789" gives 0xCBF43926.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // Starting from all ones lets leading zero bytes change the sum too.
    std::uint32_t c = 0xFFFFFFFFu;
    for (char ch : bytes) c = table[(c ^ static_cast<std::uint8_t>(ch)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void RunTrack::Add(const Pose& pose) {
    // lround has no defined result for an infinity or NaN, so such a position is dropped before it
    // is rounded.
    if (!Finite(pose.position.x) || !Finite(pose.position.y) || !Finite(pose.position.z)) return;
    poses.push_back(FromQuantized(Quantized(pose)));
}

std::optional<RunTrack::Pose> RunTrack::At(float seconds) const {
    if (poses.empty()) return std::nullopt;
    // Samples lie 0.25 s apart: 0.6 s gives 2.4, a blend of poses 2 and 3 with t = 0.4. A negative
    // time counts as the start.
    const float at = std::max(seconds, 0.f) / kEverySeconds;
    const auto i = static_cast<std::size_t>(at);
    // Blending needs a following sample. With three poses the last one is returned from 0.5 s on,
    // and a single pose is returned for any time.
    if (i + 1 >= poses.size()) return poses.back();
    const float t = at - static_cast<float>(i);
    const Pose& a = poses[i];
    const Pose& b = poses[i + 1];
    // The shorter way round, then a normalised blend: close enough between samples 0.25 s apart.
    const float dot = a.rotation.x * b.rotation.x + a.rotation.y * b.rotation.y +
                      a.rotation.z * b.rotation.z + a.rotation.w * b.rotation.w;
    // A quaternion and its negative are the same rotation. A negative dot product means the two
    // samples carry opposite signs, and blending them unflipped would swing the long way round.
    const float s = dot < 0.f ? -1.f : 1.f;
    Quaternion r{a.rotation.x + (s * b.rotation.x - a.rotation.x) * t,
                 a.rotation.y + (s * b.rotation.y - a.rotation.y) * t,
                 a.rotation.z + (s * b.rotation.z - a.rotation.z) * t,
                 a.rotation.w + (s * b.rotation.w - a.rotation.w) * t};
    const float n = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
    // A blend of almost no length is left as it is, since dividing by it would blow the values up.
    if (n > 1e-6f) r = {r.x / n, r.y / n, r.z / n, r.w / n};
    return Pose{Vector3::Lerp(a.position, b.position, t), r};
}

std::string RunFile::Encode() const {
    ByteWriter w;
    for (std::size_t i = 0; i < kMagicSize; ++i) w.U8(static_cast<std::uint8_t>(kMagic[i]));
    w.Varint(kFormat);
    w.Bytes(gameVersion);
    w.Varint(static_cast<std::uint64_t>(mode));
    w.Varint(static_cast<std::uint64_t>(level));
    w.U64(random[0]);
    w.U64(random[1]);
    w.F64(clock.time);
    w.F64(clock.unscaledTime);
    w.F64(clock.fixedTime);
    w.F64(clock.accumulator);
    w.U64(clock.frameCount);
    w.F32(clock.timeScale);
    w.Bytes(outcome);
    w.F32(seconds);
    w.F32(countdown);
    w.F32(timeLeft);
    w.Varint(static_cast<std::uint64_t>(hits));
    w.Varint(static_cast<std::uint64_t>(stars));
    w.Varint(static_cast<std::uint64_t>(frames));
    w.Bytes(tape);
    w.Varint(track.poses.size());
    // The first pose is written as its difference from zero, the later ones from the pose before.
    // Differences are taken between rounded integers, so rounding errors do not add up along the
    // track.
    std::array<std::int64_t, 7> last{};
    for (const RunTrack::Pose& p : track.poses) {
        const auto q = Quantized(p);
        for (std::size_t i = 0; i < q.size(); ++i) w.Signed(q[i] - last[i]);
        last = q;
    }
    std::string bytes = w.Take();
    ByteWriter sum;
    // Covers every byte before it, the magic included, which is the same span Decode sums.
    sum.U32(Crc32(bytes));
    return bytes + sum.Data();
}

std::optional<RunFile> RunFile::Decode(std::string_view bytes, std::string_view gameVersion,
                                       std::string& error) {
    auto fail = [&](std::string why) {
        error = std::move(why);
        return std::nullopt;
    };
    if (bytes.size() < kMagicSize || bytes.substr(0, kMagicSize) != kMagic)
        return fail("not a replay file");
    if (bytes.size() > kMaxBytes) return fail("too large for a replay file");
    // Eight to eleven bytes would leave a body shorter than the magic, and the substr past the
    // magic below would throw.
    if (bytes.size() < kMagicSize + 4) return fail("damaged (cut short)");
    const std::string_view body = bytes.substr(0, bytes.size() - 4);
    const std::uint32_t stored = ByteReader(bytes.substr(bytes.size() - 4)).U32();
    const bool intact = Crc32(body) == stored;
    ByteReader in(body.substr(kMagicSize));
    const std::uint64_t format = in.Varint();
    // The format and the version come before the checksum test: a file from another build is
    // told apart from a damaged one.
    if (in.Ok() && format != kFormat)
        return fail("replay format " + std::to_string(format) + ", this build reads format " +
                    std::to_string(kFormat));
    const std::string_view version = in.Bytes(64);
    // The version is only blamed when the checksum holds; otherwise a damaged byte in the version
    // text would pass for another build.
    if (in.Ok() && version != gameVersion && intact)
        return fail("recorded by patrol-haul " + std::string(version) + ", this is " +
                    std::string(gameVersion) + "; replays play only in the build that made them");
    if (!intact) return fail("damaged (checksum mismatch)");
    RunFile r;
    r.gameVersion = version;
    const std::uint64_t mode = in.Varint();
    const std::uint64_t level = in.Varint();
    // Braces evaluate from left to right, so the two words come back in the order Encode wrote
    // them.
    r.random = {in.U64(), in.U64()};
    r.clock.time = in.F64();
    r.clock.unscaledTime = in.F64();
    r.clock.fixedTime = in.F64();
    r.clock.accumulator = in.F64();
    r.clock.frameCount = in.U64();
    r.clock.timeScale = in.F32();
    r.outcome = in.Bytes(16);
    r.seconds = in.F32();
    r.countdown = in.F32();
    r.timeLeft = in.F32();
    const std::uint64_t hits = in.Varint();
    const std::uint64_t stars = in.Varint();
    const std::uint64_t frames = in.Varint();
    r.tape = in.Bytes(kMaxBytes);
    const std::uint64_t poses = in.Varint();
    // The reads above are judged together here, before any of their values is used.
    if (!in.Ok()) return fail("damaged (cut short)");
    // These limits are written out as numbers and have to follow kModes and kLevelsPerMode.
    if (mode < 1 || mode > 5 || level < 1 || level > 10)
        return fail("names no mission (" + std::to_string(mode) + ":" + std::to_string(level) +
                    ")");
    if (r.outcome != "won" && r.outcome != "lost" && r.outcome != "timedout")
        return fail("damaged (unknown outcome)");
    // The accumulator and time scale need no isfinite: a NaN fails both comparisons, and an
    // infinity fails one of them.
    const bool clockOk = std::isfinite(r.clock.time) && std::isfinite(r.clock.unscaledTime) &&
                         std::isfinite(r.clock.fixedTime) && r.clock.accumulator >= 0.0 &&
                         r.clock.accumulator < 1.0 && r.clock.timeScale >= 0.f &&
                         r.clock.timeScale <= 100.f;
    // The counts are tested while still 64 bits wide, because a huge one could wrap into a
    // plausible int in the casts below.
    if (!clockOk || !Finite(r.seconds) || !Finite(r.countdown) || !Finite(r.timeLeft) ||
        hits > 100000 || stars > 3 || frames == 0 || frames > kMaxFrames ||
        poses > static_cast<std::uint64_t>(kMaxFrames))
        return fail("damaged (a value out of range)");
    r.mode = static_cast<int>(mode);
    r.level = static_cast<int>(level);
    r.hits = static_cast<int>(hits);
    r.stars = static_cast<int>(stars);
    r.frames = static_cast<int>(frames);
    std::array<std::int64_t, 7> last{};
    // Bounded by the bytes left, so a wrong count does not reserve room for poses the file cannot
    // hold.
    r.track.poses.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(poses, in.Left())));
    for (std::uint64_t k = 0; k < poses; ++k) {
        for (std::int64_t& v : last) {
            // Running totals undo the differences: 1234 followed by 16 gives 1234 and 1250, which
            // is 12.34 m and 12.50 m. The bound applies to the rotation parts as well.
            v += in.Signed();
            if (v > kMaxCoordinate || v < -kMaxCoordinate) return fail("damaged (ghost track)");
        }
        if (!in.Ok()) return fail("damaged (ghost track cut short)");
        r.track.poses.push_back(FromQuantized(last));
    }
    if (!in.AtEnd()) return fail("damaged (bytes after the end)");
    std::string tapeError;
    // The tape is decoded here just to test it against the frame count, so a bad one is refused
    // before a replay starts.
    if (!TapeReader::Decode(r.tape, r.frames, tapeError))
        return fail("damaged (input: " + tapeError + ")");
    return r;
}

}  // namespace patrol
