#include "gameplay/RunScore.h"

#include "core/RunRecords.h"
#include "gameplay/LevelCatalogue.h"

namespace patrol::RunScore {

Kind KindOf(int mode, int level) {
    const LevelCatalogue::Mission* m = LevelCatalogue::Find(mode, level);
    if (!m) return Kind::Park;
    using LevelCatalogue::Player;
    if (m->block.player == Player::Animal1 || m->block.player == Player::Animal2)
        return Kind::Animal;
    switch (m->block.kind) {
        case LevelCatalogue::Kind::TruckRun:
            return Kind::TruckRun;
        case LevelCatalogue::Kind::Helicopter:
            return Kind::Flight;
        case LevelCatalogue::Kind::Park:
            break;
    }
    return Kind::Park;
}

Thresholds For(Kind kind) {
    // `--autopilot all` keeps on average 89 % of a parking or animal countdown (82 % and 70 % at
    // the least), 73 % of a truck run's and 75 % of the flight's. Three stars ask a person for
    // about two thirds of the autopilot's margin, two stars for less than half of it.
    switch (kind) {
        case Kind::Park:
        case Kind::Animal:
            return {0.6f, 0.4f};
        case Kind::TruckRun:
        case Kind::Flight:
            return {0.5f, 0.3f};
    }
    return {};
}

int Stars(Kind kind, float timeLeft, float countdown, int hits) {
    if (countdown <= 0.f) return 0;
    const Thresholds t = For(kind);
    const float share = timeLeft / countdown;
    if (hits == 0 && share >= t.threeStars) return 3;
    if (hits == 0 || share >= t.twoStars) return 2;
    return 1;
}

std::string StarText(int stars) {
    std::string s;
    for (int i = 1; i <= RunRecords::kMaxStars; ++i) s += i <= stars ? "\u2605" : "\u2606";
    return s;
}

}  // namespace patrol::RunScore
