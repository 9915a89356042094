/*
 * Tests start options against the file system and the scene catalogue without changing either. The
 * Check functions return nullopt when the value is usable and otherwise a message for the caller
 * to print, as FeedScript does. ParseSeed is the other way round: nullopt means the text was
 * refused.
 */
#include "app/StartChecks.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/Utf8.h"
#include "scenes/SceneCatalogue.h"
#include "services/GameFiles.h"

namespace patrol {

std::optional<std::uint64_t> ParseSeed(std::string_view text) {
    // from_chars would take neither a sign nor spaces, but say so rather than lean on it.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    std::uint64_t seed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
    // Overflow is refused, not wrapped: 18446744073709551615 is accepted and 18446744073709551616
    // is not.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return seed;
}

std::optional<std::string> CheckScript(const std::string& script) {
    if (script == "-") return std::nullopt;
    std::error_code ec;
    // Tested first, because a readable folder would pass the access check below.
    if (std::filesystem::is_directory(script, ec)) return "--script " + script + " is a folder";
    if (::access(script.c_str(), R_OK) != 0)
        return "cannot read script " + script + ": " + std::strerror(errno);
    return std::nullopt;
}

std::optional<std::string> CheckStartScene(const std::string& scene) {
    // An empty name means the default scene. StartGame uses the same lookup, so a name accepted
    // here is found there.
    if (scene.empty() || FindScene(scene)) return std::nullopt;
    return "--scene " + scene +
           " is not a scene (Start, PoliceMainMenu, PoliceModeSelection, PoliceLevelSelection, "
           "PoliceGamePlay, SpinWheel or 0-5)";
}

std::optional<std::string> CheckAssetsDir(const std::filesystem::path& dir) {
    std::error_code ec;
    const std::string shown = "--assets-dir " + dir.string();
    if (!std::filesystem::is_directory(dir, ec)) return shown + " is not a folder";
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file(ec) || !name.ends_with(GameFiles::kPrivacyText)) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        // One good file is enough. An unreadable file yields empty text and is passed over, so it
        // cannot hide a good one listed after it.
        if (!text.empty() && !FirstInvalidUtf8(text)) return std::nullopt;
    }
    return shown + " holds no game assets (no readable *" + std::string(GameFiles::kPrivacyText) +
           ")";
}

std::optional<std::string> CheckWritableFile(std::string_view option,
                                             const std::filesystem::path& file) {
    std::error_code ec;
    const std::string shown = std::string(option) + " " + file.string();
    if (file.empty() || std::filesystem::is_directory(file, ec)) return shown + " is not a file";
    std::filesystem::path folder = file.parent_path();
    // A bare name such as run.txt has no parent path and belongs to the working directory.
    if (folder.empty()) folder = ".";
    if (!std::filesystem::is_directory(folder, ec)) return shown + ": no folder " + folder.string();
    // Creating a file needs both write and search permission on its folder.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return shown + ": cannot write in " + folder.string() + ": " + std::strerror(errno);
    // A file that does not exist yet passes; an existing one must itself be writable.
    if (std::filesystem::exists(file, ec) && ::access(file.c_str(), W_OK) != 0)
        return shown + ": " + std::strerror(errno);
    return std::nullopt;
}

}  // namespace patrol
