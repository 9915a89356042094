#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Input.h"
#include "platform/Ui.h"

namespace patrol {

class Engine;

// Little-endian bytes with unsigned LEB128 varints: the building blocks of the tape and of the
// files that carry one.
class ByteWriter {
public:
    void U8(std::uint8_t v) { bytes_.push_back(static_cast<char>(v)); }
    void Varint(std::uint64_t v);
    void Signed(std::int64_t v);  // zigzag, then varint
    void U32(std::uint32_t v);
    void U64(std::uint64_t v);
    void F32(float v);
    void F64(double v);
    void Bytes(std::string_view b);  // length, then the bytes
    const std::string& Data() const { return bytes_; }
    std::string Take() { return std::move(bytes_); }

private:
    std::string bytes_;
};

// Reads what ByteWriter wrote. Every read past the end, or an over-long varint, marks the
// reader failed and returns 0; callers check Ok() once the structure is read.
class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
    std::uint8_t U8();
    std::uint64_t Varint();
    std::int64_t Signed();
    std::uint32_t U32();
    std::uint64_t U64();
    float F32();
    double F64();
    std::string_view Bytes(std::size_t maxLength);
    bool Ok() const { return ok_; }
    bool AtEnd() const { return at_ == bytes_.size(); }
    std::size_t Left() const { return bytes_.size() - at_; }
    void Fail() { ok_ = false; }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// What one frame of the engine takes from outside: its length, the input layer's whole state
// (keys held, this frame's key edges, axes) and the pointer events queued for its step 4.
// Replaying the frames of a recording in order, from the same clock and random state, plays
// the same game: every control, stick, lever, pedal, camera and respawn press arrives the way
// it did.
struct TapeFrame {
    float seconds = 1.f / 60.f;
    Input::State input;
    std::vector<UiSystem::Queued> pointers;
    // Operations of the mission controller a front-end called just ahead of the frame ("Pause"
    // when the window lost the focus).
    std::vector<std::string> calls;
    bool operator==(const TapeFrame&) const = default;
};

// Appends frames to a compact byte stream: a frame like the one before it (same state, no key
// edges, no pointer events) costs nothing but a share of a run count, a changed one only what
// changed; a name is spelled once.
class TapeWriter {
public:
    // Reads the frame off the engine as it is about to run it.
    static TapeFrame Capture(Engine& engine, float seconds);
    void Add(const TapeFrame& frame);
    int Frames() const { return frames_; }
    // The stream so far (closing the run of quiet frames).
    std::string Finish();

private:
    void Name(const std::string& name);
    void FlushQuiet();
    ByteWriter out_;
    TapeFrame last_;
    std::map<std::string, std::uint64_t, std::less<>> names_;
    std::map<int, Vector2> lastAt_;  // by pointer id
    std::int64_t lastId_ = 0;        // of the last pointer event
    int quiet_ = 0;
    int frames_ = 0;
};

// Reads the frames back. `Decode` checks the whole stream first: a damaged one is refused with
// the reason, never half played.
class TapeReader {
public:
    static std::optional<std::vector<TapeFrame>> Decode(std::string_view bytes, int frames,
                                                        std::string& error);
    // Puts the frame in place of the live input, just ahead of the frame that takes it.
    static void Apply(Engine& engine, const TapeFrame& frame);
};

}  // namespace patrol
