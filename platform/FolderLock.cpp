/*
 * Opens a lock file inside the folder and tries an exclusive flock on it, so the open descriptor
 * stands for the lock. A FolderLock owns that descriptor: moves hand it over, and closing it gives
 * the lock up.
 */
#include "platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace patrol {

FolderLock FolderLock::Take(const std::filesystem::path& folder) {
    // An error is not reported from here: if the folder is missing, the open below fails and
    // supplies the reason.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Close-on-exec: a browser started by RATE US must not keep the folder locked after we quit.
    const int fd = ::open((folder / kFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return FolderLock(-1, Outcome::Unavailable, std::strerror(errno));
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return FolderLock(fd, Outcome::Locked, {});
    // Saved first, since close may overwrite errno.
    const int why = errno;
    ::close(fd);
    if (why == EWOULDBLOCK) return FolderLock(-1, Outcome::HeldElsewhere, {});
    return FolderLock(-1, Outcome::Unavailable, std::strerror(why));
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      outcome_(other.outcome_),
      error_(std::move(other.error_)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        // Gives up this object's own lock before taking over the other's.
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        outcome_ = other.outcome_;
        error_ = std::move(other.error_);
    }
    return *this;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace patrol
