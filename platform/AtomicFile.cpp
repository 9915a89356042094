/*
 * Replaces files so that readers see the old content or the new, and reads small files back under
 * a size limit. A write fills a temporary file next to the target, syncs and closes it, and only
 * then renames it over the target; a failure before or at the rename removes the temporary file
 * and leaves the target untouched. Failures come back as a return value with a text in `error`,
 * not as exceptions from the file system calls.
 */
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace patrol {

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = write(fd, data.data(), data.size());
        // A signal that interrupts the write before any byte went out is no failure: the same data
        // is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool SyncFolder(const std::filesystem::path& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view data,
                         std::string& error) {
    namespace fs = std::filesystem;
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    // `ec` isn't read after creating the folder: if that failed, mkstemp fails too and its errno
    // is reported.
    std::error_code ec;
    fs::create_directories(folder, ec);
    // mkstemp replaces the X's in place, so `temp` then holds the real name for the rename or the
    // removal.
    std::string temp = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    const bool written = fchmod(fd, 0644) == 0 && WriteAll(fd, data) && fsync(fd) == 0;
    // Saved before close, which may overwrite errno.
    const int writeError = errno;
    const bool closed = close(fd) == 0;
    if (!written || !closed) {
        error = std::strerror(written ? errno : writeError);
        fs::remove(temp, ec);
        return false;
    }
    fs::rename(temp, path, ec);
    if (ec) {
        error = ec.message();
        fs::remove(temp, ec);
        return false;
    }
    SyncFolder(folder);
    return true;
}

std::optional<std::string> ReadSmallFile(const std::filesystem::path& path, std::size_t maxBytes,
                                         std::string& error) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        error = "no such file";
        return std::nullopt;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = "not a regular file";
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > maxBytes) {
        error = ec ? ec.message() : "too large (more than " + std::to_string(maxBytes) + " bytes)";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return std::nullopt;
    }
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return data;
}

}  // namespace patrol
