#pragma once

#include <array>
#include <cstdint>

namespace patrol {

// Seedable random numbers. Ranges are closed on both ends: Range(100, 1499) can return 100 and
// 1499. The mapping is our own (not the standard distributions), so a seed gives the same
// sequence with every compiler and library.
class Random {
public:
    explicit Random(std::uint64_t seed = 0x5eedULL) { Seed(seed); }
    void Seed(std::uint64_t seed);

    // Uniform integer in [minInclusive, maxInclusive]; returns minInclusive when max < min.
    int Range(int minInclusive, int maxInclusive);
    // Uniform float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    float Value01();  // [0, 1]
    std::uint64_t NextU64();

    // The generator's whole state, for a recording to start a replay from the same rolls.
    using State = std::array<std::uint64_t, 2>;
    State GetState() const { return {state_[0], state_[1]}; }
    void SetState(const State& s) {
        state_[0] = s[0];
        state_[1] = s[1];
    }

    // The engine's generator.
    static int RangeInt(int minInclusive, int maxInclusive);
    static float RangeFloat(float minInclusive, float maxInclusive);

private:
    std::uint64_t state_[2] = {};
};

}  // namespace patrol
