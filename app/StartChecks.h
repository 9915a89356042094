#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace patrol {

// What the command line names is checked before anything starts, so a mistake is told in one
// line on standard error and the game exits 2 instead of playing around it. Each check returns
// that line (without the program's name), or nothing when the input is usable.

// A seed is a whole number from 0 to 2^64-1, written in decimal digits only.
std::optional<std::uint64_t> ParseSeed(std::string_view text);

// A script is standard input ("-") or a readable file; a folder is refused.
std::optional<std::string> CheckScript(const std::string& script);
// The first scene, by name or build index.
std::optional<std::string> CheckStartScene(const std::string& scene);
// A folder of shipped assets: it holds the privacy text, as UTF-8.
std::optional<std::string> CheckAssetsDir(const std::filesystem::path& dir);
// A file the game writes at the end (a screenshot) must be creatable: its folder exists and
// takes new files, and the file itself, when present, can be replaced.
std::optional<std::string> CheckWritableFile(std::string_view option,
                                             const std::filesystem::path& file);

}  // namespace patrol
