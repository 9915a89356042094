/*
 * Packs recorded frames into a compact byte stream and unpacks them again. TapeWriter folds frames
 * without news into one counted record and writes only the changes of the others;
 * TapeReader::Decode rebuilds full frames, checking each value as it goes. Both sides build the
 * same running state in step (name table, last pointer id, last place of each pointer, last
 * changed frame), so a change to the format or to the order of fields must be made in both.
 */
#include "platform/InputTape.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "platform/Engine.h"

namespace patrol {

// Seven bits a byte, lowest first, with the top bit set while more follow. 300 becomes 0xAC 0x02:
// its low seven bits are 0x2C, marked with 0x80, and 300 >> 7 is 2.
void ByteWriter::Varint(std::uint64_t v) {
    while (v >= 0x80) {
        U8(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    U8(static_cast<std::uint8_t>(v));
}

// Folds the sign into the lowest bit so that small negative numbers stay short too: 0, -1, 1, -2
// become 0, 1, 2, 3. Without this, -1 would take ten bytes.
void ByteWriter::Signed(std::int64_t v) {
    Varint((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
}

// Lowest byte first whatever the machine's own byte order, so a tape reads the same everywhere.
void ByteWriter::U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
}

void ByteWriter::U64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Writes the exact bits, so a value comes back without rounding.
void ByteWriter::F32(float v) {
    U32(std::bit_cast<std::uint32_t>(v));
}

void ByteWriter::F64(double v) {
    U64(std::bit_cast<std::uint64_t>(v));
}

void ByteWriter::Bytes(std::string_view b) {
    Varint(b.size());
    bytes_.append(b);
}

// Reading past the end clears ok_, and from then on every read gives 0. Callers can therefore read
// several fields and check Ok once.
std::uint8_t ByteReader::U8() {
    if (!ok_ || at_ >= bytes_.size()) {
        ok_ = false;
        return 0;
    }
    return static_cast<std::uint8_t>(bytes_[at_++]);
}

// At most ten bytes are taken; if the tenth still says more follow, the reader fails instead of
// shifting past 64 bits.
std::uint64_t ByteReader::Varint() {
    std::uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        const std::uint8_t b = U8();
        v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
        if (!(b & 0x80)) return ok_ ? v : 0;
    }
    ok_ = false;
    return 0;
}

// Undoes the writer's folding: 3 gives 1 ^ -1, which is -2.
std::int64_t ByteReader::Signed() {
    const std::uint64_t z = Varint();
    return static_cast<std::int64_t>(z >> 1) ^ -static_cast<std::int64_t>(z & 1);
}

std::uint32_t ByteReader::U32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(U8()) << (8 * i);
    // A value cut short reads as 0, not as the bytes that were there.
    return ok_ ? v : 0;
}

std::uint64_t ByteReader::U64() {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(U8()) << (8 * i);
    return ok_ ? v : 0;
}

float ByteReader::F32() {
    return std::bit_cast<float>(U32());
}

double ByteReader::F64() {
    return std::bit_cast<double>(U64());
}

// The length is checked against the limit and the bytes left before it is used. The result is a
// view into the input, not a copy, so callers that keep it must copy it.
std::string_view ByteReader::Bytes(std::size_t maxLength) {
    const std::uint64_t n = Varint();
    if (!ok_ || n > maxLength || n > Left()) {
        ok_ = false;
        return {};
    }
    std::string_view b = bytes_.substr(at_, n);
    at_ += n;
    return b;
}

namespace {

// Record kinds of the stream.
constexpr std::uint8_t kQuiet = 0;    // a count of frames like the last, with nothing new
constexpr std::uint8_t kChanged = 1;  // a frame with its changes
// What a changed frame carries.
constexpr std::uint8_t kHasSeconds = 1 << 0;
constexpr std::uint8_t kHasAxes = 1 << 1;
constexpr std::uint8_t kHasHeld = 1 << 2;
constexpr std::uint8_t kHasDown = 1 << 3;
constexpr std::uint8_t kHasUp = 1 << 4;
constexpr std::uint8_t kHasPointers = 1 << 5;
constexpr std::uint8_t kDerivedEdges = 1 << 6;  // down and up are what the held keys' change says
constexpr std::uint8_t kHasCalls = 1 << 7;
// Shares the byte with the action, whose values 0 to 2 need just the two bits below it.
constexpr std::uint8_t kSamePlace = 1 << 2;  // in a pointer's action byte
constexpr std::size_t kMaxName = 64;         // longest key or axis name a tape may carry
// Decoding applies this both to the name table and to the number of entries in one frame's axis or
// key list.
constexpr std::size_t kMaxNames = 512;
constexpr std::size_t kMaxCall = 512;  // longest call a tape keeps

using NameSet = std::set<std::string, std::less<>>;

NameSet Minus(const NameSet& a, const NameSet& b) {
    NameSet out;
    for (const std::string& n : a)
        if (!b.contains(n)) out.insert(n);
    return out;
}

// Edges and events belong to a single frame, so they must be absent, not merely equal to the last
// frame's.
bool Quiet(const TapeFrame& f, const TapeFrame& last) {
    return f.pointers.empty() && f.calls.empty() && f.input.down.empty() && f.input.up.empty() &&
           f.seconds == last.seconds && f.input.axes == last.input.axes &&
           f.input.held == last.input.held;
}

}  // namespace

// Copies the input and the pointer queue without consuming them. It leaves the frame's calls
// empty.
TapeFrame TapeWriter::Capture(Engine& engine, float seconds) {
    TapeFrame f;
    f.seconds = seconds;
    f.input = engine.Input().Snapshot();
    f.pointers = engine.Ui().Queue();
    return f;
}

// The first use writes the next free index and then the spelling; later uses write the index
// alone. With an empty table, "W" gives 0 and its spelling, and the next "W" just 0.
void TapeWriter::Name(const std::string& name) {
    auto it = names_.find(name);
    if (it != names_.end()) return out_.Varint(it->second);
    const std::uint64_t index = names_.size();
    names_.emplace(name, index);
    out_.Varint(index);
    // The input's names are short words; one past what the reader takes is cut, not refused.
    out_.Bytes(std::string_view(name).substr(0, kMaxName));
}

// Must run before a changed frame is written and at the end, or the counted frames would land out
// of order or be lost.
void TapeWriter::FlushQuiet() {
    if (quiet_ == 0) return;
    out_.U8(kQuiet);
    out_.Varint(static_cast<std::uint64_t>(quiet_));
    quiet_ = 0;
}

void TapeWriter::Add(const TapeFrame& f) {
    ++frames_;
    // The first frame is never folded, because a run needs an earlier frame to repeat. last_ can
    // stay as it is, since a quiet frame matches it in all that later comparisons use.
    if (frames_ > 1 && Quiet(f, last_)) {
        ++quiet_;
        return;
    }
    FlushQuiet();
    std::uint8_t flags = 0;
    if (frames_ == 1 || f.seconds != last_.seconds) flags |= kHasSeconds;
    if (f.input.axes != last_.input.axes) flags |= kHasAxes;
    if (f.input.held != last_.input.held) flags |= kHasHeld;
    // Usually the edges follow from the held keys: {A} then {A, W} gives down {W} and up {}. A key
    // pressed and released within one frame leaves the held set unchanged, so its edges are
    // spelled out.
    if (f.input.down == Minus(f.input.held, last_.input.held) &&
        f.input.up == Minus(last_.input.held, f.input.held)) {
        flags |= kDerivedEdges;
    } else {
        if (!f.input.down.empty()) flags |= kHasDown;
        if (!f.input.up.empty()) flags |= kHasUp;
    }
    if (!f.pointers.empty()) flags |= kHasPointers;
    if (!f.calls.empty()) flags |= kHasCalls;
    out_.U8(kChanged);
    out_.U8(flags);
    if (flags & kHasSeconds) out_.F32(f.seconds);
    if (flags & kHasAxes) {
        out_.Varint(f.input.axes.size());
        for (const auto& [name, value] : f.input.axes) {
            Name(name);
            out_.F32(value);
        }
    }
    auto names = [&](const std::set<std::string, std::less<>>& set) {
        out_.Varint(set.size());
        for (const std::string& name : set) Name(name);
    };
    if (flags & kHasHeld) names(f.input.held);
    if (flags & kHasDown) names(f.input.down);
    if (flags & kHasUp) names(f.input.up);
    if (flags & kHasPointers) {
        out_.Varint(f.pointers.size());
        for (const UiSystem::Queued& p : f.pointers) {
            auto it = lastAt_.find(p.pointerId);
            const bool same =
                it != lastAt_.end() && it->second.x == p.position.x && it->second.y == p.position.y;
            out_.U8(static_cast<std::uint8_t>(static_cast<std::uint8_t>(p.action) |
                                              (same ? kSamePlace : 0)));
            // The difference from the previous event's id, which carries over between frames: ids
            // 3, 3, 1 after 0 are written as 3, 0, -2.
            out_.Signed(static_cast<std::int64_t>(p.pointerId) - lastId_);
            lastId_ = p.pointerId;
            if (!same) {
                out_.F32(p.position.x);
                out_.F32(p.position.y);
            }
            lastAt_[p.pointerId] = p.position;
        }
    }
    if (flags & kHasCalls) {
        out_.Varint(f.calls.size());
        // Spelled out each time: most are one-off (a finger's place); a longer one is cut.
        for (const std::string& call : f.calls)
            out_.Bytes(std::string_view(call).substr(0, kMaxCall));
    }
    last_ = f;
}

// Writes out the pending run first; without it, quiet frames at the end would be missing.
std::string TapeWriter::Finish() {
    FlushQuiet();
    return out_.Data();
}

// Gives exactly the stated number of frames, or nothing with the reason in error. No partial
// result is returned.
std::optional<std::vector<TapeFrame>> TapeReader::Decode(std::string_view bytes, int frames,
                                                         std::string& error) {
    ByteReader in(bytes);
    std::vector<TapeFrame> out;
    std::vector<std::string> names;
    std::map<int, Vector2> lastAt;
    std::int64_t lastId = 0;
    TapeFrame last;
    auto fail = [&](const char* why) {
        error = why;
        return std::nullopt;
    };
    // An index just past the table introduces a new name, whose spelling follows; a larger one is
    // refused, as is a new name that is empty or would overfill the table.
    auto name = [&]() -> std::optional<std::string> {
        const std::uint64_t index = in.Varint();
        if (index < names.size()) return names[index];
        if (index != names.size() || names.size() >= kMaxNames) return std::nullopt;
        const std::string_view spelled = in.Bytes(kMaxName);
        if (!in.Ok() || spelled.empty()) return std::nullopt;
        names.emplace_back(spelled);
        return names.back();
    };
    auto nameSet = [&](std::set<std::string, std::less<>>& set) {
        set.clear();
        const std::uint64_t n = in.Varint();
        if (n > kMaxNames) return false;
        for (std::uint64_t i = 0; i < n; ++i) {
            auto s = name();
            if (!s) return false;
            set.insert(*s);
        }
        return in.Ok();
    };
    while (!in.AtEnd()) {
        const std::uint8_t kind = in.U8();
        if (kind == kQuiet) {
            const std::uint64_t n = in.Varint();
            // The count is held to the frames still owed before the insert, so a false one cannot
            // make the vector grow past that. The subtraction cannot wrap, as out never holds more
            // than frames.
            if (!in.Ok() || out.empty() || n == 0 ||
                n > static_cast<std::uint64_t>(frames) - out.size())
                return fail("a run of frames that is empty, first or too long");
            // last stays unchanged: a quiet frame keeps its length, axes and held keys, and the
            // next changed frame builds on those.
            TapeFrame quiet = last;
            quiet.input.down.clear();
            quiet.input.up.clear();
            quiet.pointers.clear();
            quiet.calls.clear();
            out.insert(out.end(), n, quiet);
            continue;
        }
        if (kind != kChanged || out.size() >= static_cast<std::size_t>(frames))
            return fail("an unknown record, or more frames than the file says");
        const std::uint8_t flags = in.U8();
        if (out.empty() && !(flags & kHasSeconds)) return fail("a first frame without its length");
        // Fields without a flag carry over from the last changed frame, while edges, pointer
        // events and calls start empty.
        TapeFrame f = last;
        f.input.down.clear();
        f.input.up.clear();
        f.pointers.clear();
        f.calls.clear();
        if (flags & kHasSeconds) {
            f.seconds = in.F32();
            // Zero is refused as well; exactly 1 s is accepted.
            if (!std::isfinite(f.seconds) || f.seconds <= 0.f || f.seconds > 1.f)
                return fail("a frame length outside 0 to 1 s");
        }
        if (flags & kHasAxes) {
            // The record holds the full set of axes, so one that is no longer listed must vanish.
            f.input.axes.clear();
            const std::uint64_t n = in.Varint();
            if (n > kMaxNames) return fail("too many axes");
            for (std::uint64_t i = 0; i < n; ++i) {
                auto axis = name();
                const float value = in.F32();
                if (!axis || !in.Ok() || !std::isfinite(value)) return fail("a broken axis");
                f.input.axes[*axis] = value;
            }
        }
        if ((flags & kHasHeld) && !nameSet(f.input.held)) return fail("a broken key list");
        if ((flags & kHasDown) && !nameSet(f.input.down)) return fail("a broken key list");
        if ((flags & kHasUp) && !nameSet(f.input.up)) return fail("a broken key list");
        // Needs this frame's held keys already read, and last still holding the previous ones.
        if (flags & kDerivedEdges) {
            if (flags & (kHasDown | kHasUp)) return fail("key edges given twice");
            f.input.down = Minus(f.input.held, last.input.held);
            f.input.up = Minus(last.input.held, f.input.held);
        }
        if (flags & kHasPointers) {
            const std::uint64_t n = in.Varint();
            if (n > 256) return fail("too many pointer events in one frame");
            for (std::uint64_t i = 0; i < n; ++i) {
                const std::uint8_t action = in.U8();
                const std::int64_t id = lastId + in.Signed();
                lastId = id;
                // The range keeps the id within int for the cast below, and the action must be one
                // of 0, 1 or 2 once the place bit is masked off.
                if (!in.Ok() || (action & ~kSamePlace) > 2 || id < -(1 << 30) || id > (1 << 30))
                    return fail("a broken pointer event");
                UiSystem::Queued p{static_cast<UiSystem::PointerAction>(action & ~kSamePlace),
                                   {},
                                   static_cast<int>(id)};
                if (action & kSamePlace) {
                    // Places are remembered by pointer id across frames, so an event may reuse one
                    // from much earlier, but a pointer's first event must spell its place out.
                    auto it = lastAt.find(p.pointerId);
                    if (it == lastAt.end()) return fail("a pointer event with no place");
                    p.position = it->second;
                } else {
                    // Braces evaluate left to right, so x is read before y, as written.
                    p.position = {in.F32(), in.F32()};
                    if (!in.Ok() || !std::isfinite(p.position.x) || !std::isfinite(p.position.y))
                        return fail("a broken pointer event");
                }
                lastAt[p.pointerId] = p.position;
                f.pointers.push_back(p);
            }
        }
        if (flags & kHasCalls) {
            const std::uint64_t n = in.Varint();
            if (n == 0 || n > 256) return fail("a broken list of calls");
            for (std::uint64_t i = 0; i < n; ++i) {
                const std::string_view call = in.Bytes(kMaxCall);
                if (!in.Ok() || call.empty()) return fail("a broken list of calls");
                f.calls.emplace_back(call);
            }
        }
        // Catches reads that ran out without a check of their own, before the frame is kept.
        if (!in.Ok()) return fail("a frame cut short");
        out.push_back(f);
        last = f;
    }
    if (out.size() != static_cast<std::size_t>(frames)) return fail("fewer frames than it says");
    return out;
}

// Replaces the live state, edges included, and the queued pointer events. The frame's length and
// calls are not applied here.
void TapeReader::Apply(Engine& engine, const TapeFrame& frame) {
    engine.Input().Restore(frame.input);
    engine.Ui().ReplaceQueue(frame.pointers);
}

}  // namespace patrol
