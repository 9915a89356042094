/*
 * Joins the assets folder, the stored GameId and a suffix into a file path or picture address,
 * after checking the identifier.
 */
#include "services/GameFiles.h"

#include <filesystem>

#include "core/StoredKeys.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Settings.h"

namespace patrol::GameFiles {

// Two dots are refused anywhere, so "a..b" fails too. An empty identifier passes and leaves the
// bare suffix as file name.
bool IsSafeGameId(std::string_view id) {
    return id.find('/') == std::string_view::npos && id.find('\\') == std::string_view::npos &&
           id.find("..") == std::string_view::npos;
}

std::optional<std::string> PathOf(std::string_view suffix) {
    const std::string id = Settings::GetString(StoredKey::kGameId);
    if (!IsSafeGameId(id)) {
        Log::Error("GameId \"" + id +
                   "\" refused for file names: it holds a path separator or \"..\"");
        return std::nullopt;
    }
    std::error_code ec;
    // The overload with an error code reports failure without throwing; the folder is then used as
    // the platform gave it.
    std::filesystem::path folder =
        std::filesystem::absolute(Application::StreamingAssetsPath(), ec);
    if (ec) folder = Application::StreamingAssetsPath();
    std::string text = folder.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text + "/" + id + std::string(suffix);
}

std::optional<std::string> PictureAddressOf(std::string_view suffix) {
    auto path = PathOf(suffix);
    if (!path) return std::nullopt;
    return "file:///" + *path;
}

}  // namespace patrol::GameFiles
