#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace patrol {

// Replaces `path` only once the new content is complete and on disk: it goes to a temporary
// file created exclusively under a random name in the same folder, is synced, renamed over the
// old one, and the folder is synced. A kill at any moment leaves the old file or the new one,
// never a mix. The folder is created if missing. False with `error` set when it cannot.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view data,
                         std::string& error);

// The whole of `data` written to `fd`, through short writes and interruptions.
bool WriteAll(int fd, std::string_view data);
// Syncs a folder itself, so a rename or a new name in it survives a crash. False if it cannot.
bool SyncFolder(const std::filesystem::path& folder);

// The whole of a regular file of at most `maxBytes`; nullopt with `error` set otherwise.
std::optional<std::string> ReadSmallFile(const std::filesystem::path& path, std::size_t maxBytes,
                                         std::string& error);

}  // namespace patrol
