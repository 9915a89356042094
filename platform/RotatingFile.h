#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace patrol {

// An append-only text file that never grows past a size: when the next line would take it past
// `limitBytes`, it is renamed to "<name>.1" (replacing the older one) and a new file is begun.
// So the log of a long-kept save folder holds at most about two limits of lines.
class RotatingFile {
public:
    static constexpr std::uintmax_t kDefaultLimitBytes = std::uintmax_t{4} * 1024 * 1024;

    RotatingFile() = default;
    explicit RotatingFile(std::filesystem::path path,
                          std::uintmax_t limitBytes = kDefaultLimitBytes);

    explicit operator bool() const { return file_.is_open() && file_.good(); }
    // Appends `line` and a line break, flushed at once.
    void WriteLine(std::string_view line);
    // Where the older lines went at the last rotation.
    std::filesystem::path OlderPath() const;

private:
    void Open();
    std::filesystem::path path_;
    std::uintmax_t limit_ = kDefaultLimitBytes;
    std::uintmax_t size_ = 0;
    std::ofstream file_;
};

}  // namespace patrol
