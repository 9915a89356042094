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
    // From the autopilot's times (README: `--autopilot all`) and a person's first tries: the
    // autopilot keeps about two thirds of a parking countdown, a careful person about half.
    switch (kind) {
        case Kind::Park:
            return {0.55f, 0.35f};
        case Kind::TruckRun:
            return {0.45f, 0.25f};
        case Kind::Flight:
            return {0.5f, 0.3f};
        case Kind::Animal:
            return {0.55f, 0.35f};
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
