#pragma once

#include <string>

namespace patrol {

// How a won mission is scored: one to three stars from the share of the countdown left and
// whether anything solid was hit on the way.
namespace RunScore {

enum class Kind { Park, TruckRun, Flight, Animal };

// The kind of (mode, level); Park outside the missions.
Kind KindOf(int mode, int level);

// Share of the countdown that must be left for three stars (with no hit) and for two.
struct Thresholds {
    float threeStars = 0.f;
    float twoStars = 0.f;
};
Thresholds For(Kind kind);

// Three: clean and quick; two: quick, or clean; one: any other win. 0 for a countdown of 0.
int Stars(Kind kind, float timeLeft, float countdown, int hits);

// Bumps slower than this (m/s, across the ground) are not hits: a wheel brushing a kerb, an
// animal's step onto a deck, a landing.
constexpr float kHitSpeed = 4.f;

// "★★☆" for 2 of 3.
std::string StarText(int stars);

}  // namespace RunScore
}  // namespace patrol
