#pragma once

#include <optional>
#include <string>

namespace patrol {

// The stored keys of one mode. Mode 1's keys carry no digit; modes 2 to 5 append theirs.
struct ModeKeys {
    std::string lockKey;          // highest unlocked level, 0 = never opened
    std::string currentLevelKey;  // level picked last or advanced to
    int levelOffset = 0;          // overall level number = level + offset
};

namespace LevelProgress {

// Every count of modes, levels and missions derives from these two.
constexpr int kModes = 5;
constexpr int kLevelsPerMode = 10;
constexpr int kMissions = kModes * kLevelsPerMode;

// The keys of modes 1 to kModes; nullopt for any other mode (0 before the first choice).
std::optional<ModeKeys> KeysFor(int mode);
// The overall level number 1 to kMissions (level + kLevelsPerMode * (mode - 1)); nullopt
// outside modes 1 to kModes.
std::optional<int> OverallLevel(int mode, int level);

// The level of mode N-1 whose win opens mode N: winning it raises that mode's lock to
// kLevelsPerMode; its last level need not be won.
constexpr int kLevelThatOpensNextMode = kLevelsPerMode - 1;
// Whether `mode` may open: mode 1 always, mode N once the lock of mode N-1 is kLevelsPerMode.
// False outside modes 1 to kModes. The one statement of the rule; everything else asks it.
bool ModeMayOpen(int mode);

// Opening the level selection of a mode that may open (ModeMayOpen). Each key is only written
// while it is still 0.
void OpenMode(int mode);
// Picking level n: refused unless n <= lock; otherwise current := n. Returns whether accepted.
bool PickLevel(int mode, int level);
// Completing `level`: lock + 1 when level == lock < kLevelsPerMode. Returns whether the lock rose.
bool CompleteLevel(int mode, int level);
// "Next" after `levelPlayed`: current := stored current + 1 when levelPlayed < kLevelsPerMode.
bool AdvanceCurrent(int mode, int levelPlayed);

}  // namespace LevelProgress
}  // namespace patrol
