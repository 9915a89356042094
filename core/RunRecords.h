#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/RunFile.h"
#include "core/StoredKeys.h"

namespace patrol {

// The stars and the best time of each mission, and where its recorded runs are kept. One key
// per mission, "RunRecord<overall level number>" = "<stars> <best milliseconds>", so a record
// is written in one write: a kill leaves the old record or the new one.
namespace RunRecords {

constexpr int kMaxStars = 3;
constexpr const char* kBrokenKey = StoredKey::kRunRecordBroken;  // unreadable records, kept aside

struct Record {
    int stars = 0;   // best ever, 1 to kMaxStars; 0 = never won
    int bestMs = 0;  // fastest win, ms from the start to the decision; 0 = never won
    bool Won() const { return stars > 0; }
};

// The key of (mode, level); empty outside the missions.
std::string Key(int mode, int level);
// The stored record; a value that does not read as one is logged, moved to kBrokenKey and read
// as no record.
Record Get(int mode, int level);

struct Update {
    Record before;
    Record after;
    bool newBest = false;  // this win is faster than every earlier one (or the first)
    bool stored = true;    // the store kept it on disk
};
// A win of `stars` in `seconds`: keeps the most stars and the shortest time.
Update AddWin(int mode, int level, int stars, float seconds);

// A run's time as a record keeps it, and as the screens show it ("13.0 s"), from the same
// rounding so that a time and a best time read alike.
int Milliseconds(float seconds);
std::string ShownSeconds(int milliseconds);

// Stars of the mode's levels together, out of kMaxStars per level.
int ModeStars(int mode);

// Recorded runs in the data folder: the best of each mission and the last one played.
std::filesystem::path BestRunPath(const std::filesystem::path& dataDir, int mode, int level);
std::filesystem::path LastRunPath(const std::filesystem::path& dataDir);

// The build's version, which every replay file carries.
std::string GameVersion();

// Reads a replay file; nullopt with one line saying why it cannot be played.
std::optional<RunFile> LoadRun(const std::filesystem::path& file, std::string& error);
// The data folder of the running game (empty: runs are kept nowhere).
std::filesystem::path DataDir();
bool HasBestRun(int mode, int level);
std::optional<RunFile> LoadBestRun(int mode, int level, std::string& error);

// A run to watch, asked for by a "Watch best" button just before it loads the gameplay scene;
// the recorder takes it and plays it in that scene.
void RequestWatch(RunFile run);
std::optional<RunFile> TakeWatchRequest();

}  // namespace RunRecords
}  // namespace patrol
