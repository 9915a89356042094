#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace patrol {

// An exclusive lock on a data folder, held for as long as the object lives, so that two
// instances of the game never write one save folder at once. It is an advisory `flock` on a
// file in the folder: the kernel drops it when the process dies, however it dies, so a killed
// game never leaves a stale lock behind.
class FolderLock {
public:
    enum class Outcome {
        Locked,         // this process holds the folder
        HeldElsewhere,  // another process holds it
        Unavailable,    // no lock file can be made (read-only folder, no access, ...)
    };

    static constexpr const char* kFileName = "patrol-haul.lock";

    // Creates the folder if needed and tries the lock without waiting.
    static FolderLock Take(const std::filesystem::path& folder);

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    Outcome Result() const { return outcome_; }
    const std::string& Error() const { return error_; }  // why it is Unavailable

private:
    FolderLock(int fd, Outcome outcome, std::string error)
        : fd_(fd), outcome_(outcome), error_(std::move(error)) {}
    int fd_ = -1;
    Outcome outcome_ = Outcome::Unavailable;
    std::string error_;
};

}  // namespace patrol
