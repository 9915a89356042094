/*
 * Keeps the best result of each mission in the settings store and finds its recorded runs on disk.
 * Key decides which missions exist; Get and AddWin build on it, and an empty key means no record
 * and no write. Records and replay files are kept separately, so a best run is only offered when
 * both are there. A run to watch is handed from one scene to the next through a single slot that
 * is emptied when taken.
 */
#include "core/RunRecords.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

#include "core/LevelProgress.h"
#include "platform/AtomicFile.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ProcessState.h"
#include "platform/Settings.h"

#ifndef PATROL_VERSION
// Stands in when the build defines no version; GameVersion returns it and Decode compares replays
// with it.
#define PATROL_VERSION "unknown"
#endif

namespace patrol::RunRecords {

namespace {

// Accepts exactly two numbers with one space between: "2 45210" reads as 2 stars and 45210 ms.
// from_chars skips no blanks, so a second space or anything after the time makes the text invalid.
std::optional<Record> Parse(std::string_view text) {
    Record r;
    const char* p = text.data();
    const char* end = p + text.size();
    auto [a, e1] = std::from_chars(p, end, r.stars);
    if (e1 != std::errc() || a == end || *a != ' ') return std::nullopt;
    auto [b, e2] = std::from_chars(a + 1, end, r.bestMs);
    if (e2 != std::errc() || b != end) return std::nullopt;
    if (r.stars < 1 || r.stars > kMaxStars || r.bestMs <= 0) return std::nullopt;
    return r;
}

std::string Format(const Record& r) {
    return std::to_string(r.stars) + " " + std::to_string(r.bestMs);
}

}  // namespace

std::string Key(int mode, int level) {
    const auto n = LevelProgress::OverallLevel(mode, level);
    // OverallLevel checks only the mode. Without the level test, mode 1 level 11 would share key
    // number 11 with mode 2 level 1.
    if (!n || level < 1 || level > LevelProgress::kLevelsPerMode) return {};
    return StoredKey::kRunRecordPrefix + std::to_string(*n);
}

Record Get(int mode, int level) {
    const std::string key = Key(mode, level);
    if (key.empty()) return {};
    const std::string text = Settings::GetString(key);
    if (text.empty()) return {};
    if (auto r = Parse(text)) return *r;
    Log::Error("RunRecords: " + key + " holds \"" + text + "\", not a record; kept in " +
               kBrokenKey + " and read as none");
    std::string broken = Settings::GetString(kBrokenKey);
    // The text is copied aside before its key is cleared. The cleared key then reads as no record,
    // so the same value is not logged or copied again.
    Settings::SetString(kBrokenKey, (broken.empty() ? "" : broken + "; ") + key + "=" + text);
    Settings::SetString(key, "");
    return {};
}

Update AddWin(int mode, int level, int stars, float seconds) {
    Update u;
    const std::string key = Key(mode, level);
    if (key.empty() || stars < 1) return u;
    u.before = Get(mode, level);
    // At least 1 ms, because Parse refuses a time of 0 and the record would read as broken.
    const int ms =
        std::max(1, static_cast<int>(std::lround(static_cast<double>(seconds) * 1000.0)));
    u.newBest = !u.before.Won() || ms < u.before.bestMs;
    // Stars and time improve independently: 3 stars at 45210 ms followed by a 1-star win at 40000
    // ms gives 3 stars at 40000 ms.
    u.after.stars = std::max(u.before.stars, std::min(stars, kMaxStars));
    u.after.bestMs = u.newBest ? ms : u.before.bestMs;
    // A win that improves nothing writes nothing, and `stored` keeps its default of true.
    if (u.after.stars != u.before.stars || u.after.bestMs != u.before.bestMs)
        u.stored = Settings::SetString(key, Format(u.after)).stored;
    return u;
}

int Milliseconds(float seconds) {
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(seconds) * 1000.0)));
}

std::string ShownSeconds(int milliseconds) {
    // Rounds to the nearest tenth in whole numbers: 12960 ms gives 130, shown as "13.0 s".
    const int tenths = (milliseconds + 50) / 100;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s";
}

int ModeStars(int mode) {
    // For a mode outside the range each Get returns an empty record, so the total is 0.
    int total = 0;
    for (int level = 1; level <= LevelProgress::kLevelsPerMode; ++level)
        total += Get(mode, level).stars;
    return total;
}

std::filesystem::path BestRunPath(const std::filesystem::path& dataDir, int mode, int level) {
    return dataDir / "runs" /
           ("best-" + std::to_string(mode) + "-" + std::to_string(level) + ".replay");
}

std::filesystem::path LastRunPath(const std::filesystem::path& dataDir) {
    return dataDir / "runs" / "last.replay";
}

std::string GameVersion() {
    return PATROL_VERSION;
}

std::optional<RunFile> LoadRun(const std::filesystem::path& file, std::string& error) {
    auto bytes = ReadSmallFile(file, RunFile::kMaxBytes, error);
    if (!bytes) return std::nullopt;
    return RunFile::Decode(*bytes, GameVersion(), error);
}

std::filesystem::path DataDir() {
    Engine* engine = Engine::TryGet();
    return engine ? engine->Options().dataDir : std::filesystem::path();
}

bool HasBestRun(int mode, int level) {
    const auto dir = DataDir();
    std::error_code ec;
    // With the error code a file system failure counts as no file instead of throwing.
    return !dir.empty() && Get(mode, level).Won() &&
           std::filesystem::is_regular_file(BestRunPath(dir, mode, level), ec);
}

std::optional<RunFile> LoadBestRun(int mode, int level, std::string& error) {
    const auto dir = DataDir();
    if (dir.empty()) {
        error = "runs are not kept in this game";
        return std::nullopt;
    }
    auto run = LoadRun(BestRunPath(dir, mode, level), error);
    // The mission inside the file decides, not the file name, so a renamed or copied replay is not
    // played for the wrong level.
    if (run && (run->mode != mode || run->level != level)) {
        error = "the file holds another mission";
        return std::nullopt;
    }
    return run;
}

namespace {
ProcessStatic<std::optional<RunFile>>& WatchRequest() {
    static ProcessStatic<std::optional<RunFile>> request;
    return request;
}
}  // namespace

void RequestWatch(RunFile run) {
    WatchRequest().value = std::move(run);
}

std::optional<RunFile> TakeWatchRequest() {
    // Empties the slot while reading it, so a request is played once and the next call gets
    // nullopt.
    return std::exchange(WatchRequest().value, std::nullopt);
}

}  // namespace patrol::RunRecords
