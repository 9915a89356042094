/*
 * Answers a web-style request from the local disk. Get turns the address into a path with
 * LocalPath, reads it with ReadFileBytes, and leaves either the bytes or a message in the returned
 * request. The message decides the outcome, since Succeeded tests just that.
 */
#include "platform/WebRequest.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace patrol {

namespace {
constexpr std::string_view kFilePrefix = "file:///";
}  // namespace

std::optional<std::filesystem::path> WebRequest::LocalPath(std::string_view address) {
    if (!address.starts_with(kFilePrefix)) return std::nullopt;
    std::string_view rest = address.substr(kFilePrefix.size());
    if (rest.starts_with('/')) return std::filesystem::path(rest);
    return std::filesystem::path("/" + std::string(rest));
}

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path,
                                                       std::string* error) {
    std::error_code ec;
    // Some systems let a directory be opened like a file, so it is turned away first. With ec
    // given, a failed check does not throw and the open below reports the trouble.
    if (std::filesystem::is_directory(path, ec)) {
        if (error) *error = path.string() + ": is a directory";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad()) {
        if (error) *error = path.string() + ": read error";
        return std::nullopt;
    }
    // An empty file is a success with no bytes, distinct from nullopt.
    return bytes;
}

WebRequest WebRequest::Get(std::string_view address) {
    WebRequest request;
    request.address = std::string(address);
    const auto path = LocalPath(address);
    if (!path) {
        request.error = "unsupported address (only file:/// is served): " + request.address;
        return request;
    }
    std::string error;
    if (auto bytes = ReadFileBytes(*path, &error))
        request.data = std::move(*bytes);
    else
        request.error = "cannot read " + error;
    return request;
}

}  // namespace patrol
