#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace patrol {

// Fetching an address, as the game's loading routines do. This build serves local addresses
// only: "file:///" followed by a path (an absolute path may keep its own leading '/', so
// "file:///" + "/dir/a.jpg" and "file:///dir/a.jpg" name the same file). The text after the
// prefix is taken as it is, without percent decoding. Local reads complete at once.
struct WebRequest {
    std::string address;
    std::vector<std::uint8_t> data;  // the fetched bytes
    std::string error;               // empty when the fetch succeeded

    bool Succeeded() const { return error.empty(); }
    std::string Text() const { return std::string(data.begin(), data.end()); }

    static WebRequest Get(std::string_view address);
    // The local file an address names, or nullopt when it is not a "file:///" address.
    static std::optional<std::filesystem::path> LocalPath(std::string_view address);
};

// Reads a whole file; nullopt (and `error`, when given) when it cannot be read.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path,
                                                       std::string* error = nullptr);

}  // namespace patrol
