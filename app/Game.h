#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace patrol {

class Engine;
class Console;

struct GameOptions {
    std::filesystem::path dataDir;    // empty: the player's data directory
    std::filesystem::path assetsDir;  // empty: the shipped assets of this build
    std::optional<std::uint64_t> seed;
    bool headless = true;
    std::string startScene;          // name or build index of the first scene; empty = 0
    bool inMemory = false;           // settings in memory, nothing written (tests, fuzzing)
    std::filesystem::path recordTo;  // each mission that ends is also written here (--record)
};

// $XDG_DATA_HOME/patrol-haul, else ~/.local/share/patrol-haul.
std::filesystem::path DefaultDataDir();
// <prefix>/share/patrol-haul when the executable runs from an installed <prefix>/bin, else the
// source assets of this build.
std::filesystem::path DefaultAssetsDir();

// A running game: the engine with every scene registered and the start scene requested.
std::unique_ptr<Engine> StartGame(const GameOptions& options);
// Wires the console commands that belong to the game's modules.
void AddGameCommands(Console& console);

// The longest script line the console takes: a command is a few words, so anything longer is
// not a script (a binary file, /dev/zero) and must not be read into memory whole.
inline constexpr std::size_t kMaxScriptLineBytes = std::size_t{64} * 1024;

// Feeds the console the lines of `script` (a file, or "-" for standard input) while
// `running()` holds and the console has not been asked to quit. Returns the console's exit
// code, or 2 (with a line on standard error naming the file or the line) when the file cannot
// be read, is a folder, or has a line longer than kMaxScriptLineBytes.
int FeedScript(Console& console, const std::string& script, const std::function<bool()>& running);

// --replay FILE headless: plays the recorded run, prints the line it ends with and returns 0
// when that is the recorded line, 1 when not, 2 (with one line on standard error) when the file
// is not a replay this build can play.
int RunReplay(const GameOptions& options, const std::filesystem::path& file);

// Headless: runs `script` (a file, or "-" for standard input) through the console, or the
// game until it quits when `script` is empty. Returns the process exit code.
int RunHeadless(const GameOptions& options, const std::string& script);

}  // namespace patrol
