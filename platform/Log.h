#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace patrol {

// The debug log: informational and error lines, kept in memory for tests and the console and
// appended to a file in the data directory.
class Log {
public:
    enum class Level { Info, Error };
    struct Line {
        Level level;
        std::string text;
    };

    explicit Log(const std::filesystem::path& file = {});

    static void Info(std::string_view text);
    static void Error(std::string_view text);

    void Write(Level level, std::string_view text);
    const std::vector<Line>& Lines() const { return lines_; }
    // Lines written since the previous call (the console's `log`).
    std::vector<Line> TakeNew();
    bool Contains(std::string_view text) const;
    void Clear();
    // Echo every line to standard error as well (desktop runs).
    void SetEcho(bool echo) { echo_ = echo; }

private:
    std::vector<Line> lines_;
    std::size_t cursor_ = 0;
    std::ofstream file_;
    bool echo_ = false;
};

}  // namespace patrol
