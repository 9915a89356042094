#pragma once

#include <optional>

#include "core/LevelProgress.h"

namespace patrol {

// Which mission a gameplay scene is: the stored "Mode" and that mode's current-level key, read
// once when the scene is built and handed to every component that needs them. A store changed
// during the mission (a script, a second instance) changes neither the mission being played
// nor the mode and level its win is credited to.
struct MissionIdentity {
    int mode = 0;   // 1 to kModes; anything else is no mode (0 before the first choice)
    int level = 0;  // 1 to kLevelsPerMode; 0 when `mode` is no mode

    // Reads the store; a mode outside 1 to kModes has no current-level key, so level 0.
    static MissionIdentity FromStore();

    std::optional<ModeKeys> Keys() const { return LevelProgress::KeysFor(mode); }
    // Level + kLevelsPerMode * (mode - 1); nullopt outside modes 1 to kModes.
    std::optional<int> OverallLevel() const { return LevelProgress::OverallLevel(mode, level); }
    bool operator==(const MissionIdentity&) const = default;
};

}  // namespace patrol
