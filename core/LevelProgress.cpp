/*
 * Maps a mode number to its stored keys and moves that mode's lock and current level forward in
 * the settings store. Each function goes through KeysFor first, so a mode outside 1 to kModes
 * writes nothing. Nothing is cached here; each call reads the store again.
 */
#include "core/LevelProgress.h"

#include "core/StoredKeys.h"
#include "platform/Math.h"
#include "platform/Settings.h"

namespace patrol::LevelProgress {

std::optional<ModeKeys> KeysFor(int mode) {
    if (mode < 1 || mode > kModes) return std::nullopt;
    // Mode 3 gets suffix "3" and offset (3 - 1) * 10 = 20, so its level 4 is overall level 24.
    const std::string suffix = mode == 1 ? "" : std::to_string(mode);
    return ModeKeys{StoredKey::kLevelLockPrefix + suffix, StoredKey::kCurrentLevelPrefix + suffix,
                    (mode - 1) * kLevelsPerMode};
}

std::optional<int> OverallLevel(int mode, int level) {
    auto keys = KeysFor(mode);
    if (!keys) return std::nullopt;
    return AddSaturated(level, keys->levelOffset);
}

bool ModeMayOpen(int mode) {
    if (!KeysFor(mode)) return false;
    // Mode 1 stops at the first test, so KeysFor(0), which is empty, is never dereferenced.
    return mode == 1 || Settings::GetInt(KeysFor(mode - 1)->lockKey, 0) == kLevelsPerMode;
}

void OpenMode(int mode) {
    auto keys = KeysFor(mode);
    if (!keys || !ModeMayOpen(mode)) return;
    if (Settings::GetInt(keys->lockKey, 0) == 0) Settings::SetInt(keys->lockKey, 1);
    if (Settings::GetInt(keys->currentLevelKey, 0) == 0) Settings::SetInt(keys->currentLevelKey, 1);
}

bool PickLevel(int mode, int level) {
    auto keys = KeysFor(mode);
    if (!keys || level > Settings::GetInt(keys->lockKey, 0)) return false;
    Settings::SetInt(keys->currentLevelKey, level);
    return true;
}

bool CompleteLevel(int mode, int level) {
    auto keys = KeysFor(mode);
    if (!keys) return false;
    const int lock = Settings::GetInt(keys->lockKey, 0);
    // Only the highest unlocked level raises the lock: a win of level 9 at lock 9 makes it 10,
    // while replaying level 3 changes nothing.
    if (level != lock || lock >= kLevelsPerMode) return false;
    Settings::SetInt(keys->lockKey, lock + 1);
    return true;
}

bool AdvanceCurrent(int mode, int levelPlayed) {
    auto keys = KeysFor(mode);
    if (!keys || levelPlayed >= kLevelsPerMode) return false;
    const int current = Settings::GetInt(keys->currentLevelKey, 0);
    if (current >= kLevelsPerMode) return false;  // never past the last level
    Settings::SetInt(keys->currentLevelKey, current + 1);
    return true;
}

}  // namespace patrol::LevelProgress
