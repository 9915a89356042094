/*
 * Implements the generator as two 64-bit state words, filled by Seed and advanced by each NextU64.
 * The ranges and Value01 all draw from NextU64, so the order of calls decides which value each
 * caller gets.
 */
#include "platform/Random.h"

#include "platform/Engine.h"

namespace patrol {
namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
}  // namespace

// SplitMix advances `seed` through its reference, so the two words differ. They can't both be
// zero, a state the generator would never leave.
void Random::Seed(std::uint64_t seed) {
    state_[0] = SplitMix(seed);
    state_[1] = SplitMix(seed);
}

// xorshift128+: small, fast, and plenty for game rolls.
std::uint64_t Random::NextU64() {
    std::uint64_t s1 = state_[0];
    const std::uint64_t s0 = state_[1];
    state_[0] = s0;
    s1 ^= s1 << 23;
    state_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return state_[1] + s0;
}

int Random::Range(int minInclusive, int maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxInclusive) - minInclusive) + 1;
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    // For 0 to 9 the span is 10 and the limit the largest multiple of 10 not above UINT64_MAX;
    // draws from there up are repeated, as they would favour 0 to 4.
    std::uint64_t r;
    do r = NextU64();
    while (r >= limit);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                            static_cast<std::int64_t>(r % span));
}

float Random::Value01() {
    // 24 random bits over 2^24 - 1 so that both 0 and 1 are reachable.
    return static_cast<float>(NextU64() >> 40) / 16777215.f;
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value01();
}

int Random::RangeInt(int minInclusive, int maxInclusive) {
    return Engine::Get().Random().Range(minInclusive, maxInclusive);
}

float Random::RangeFloat(float minInclusive, float maxInclusive) {
    return Engine::Get().Random().Range(minInclusive, maxInclusive);
}

}  // namespace patrol
