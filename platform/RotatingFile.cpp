/*
 * Appends lines to a log while counting its bytes; before a line that would pass the limit, it
 * closes the file, renames it to the older path and opens a fresh one.
 */
#include "platform/RotatingFile.h"

#include <system_error>
#include <utility>

namespace patrol {

RotatingFile::RotatingFile(std::filesystem::path path, std::uintmax_t limitBytes)
    : path_(std::move(path)), limit_(limitBytes) {
    if (!path_.empty()) Open();
}

void RotatingFile::Open() {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path_, ec);
    // A file that cannot be measured, such as one not there yet, counts as empty.
    size_ = ec ? 0 : size;
    file_.open(path_, std::ios::app);
}

std::filesystem::path RotatingFile::OlderPath() const {
    std::filesystem::path older = path_;
    older += ".1";
    return older;
}

void RotatingFile::WriteLine(std::string_view line) {
    if (!file_.is_open()) return;
    const std::uintmax_t bytes = line.size() + 1;
    // With a limit of 100 and 95 bytes held, a 10-character line counts 11 and rotates first. An
    // empty file takes even an oversized line.
    if (size_ > 0 && size_ + bytes > limit_) {
        file_.close();
        std::error_code ec;
        std::filesystem::rename(path_, OlderPath(), ec);
        // A rename refused (read-only folder) keeps appending rather than losing lines.
        Open();
        if (!file_.is_open()) return;
    }
    file_ << line << '\n' << std::flush;
    size_ += bytes;
}

}  // namespace patrol
