#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/RotatingFile.h"
#include "platform/TailBuffer.h"

namespace patrol {

// The debug log: informational and error lines, kept in memory for tests and the console and
// appended to a file in the data directory (rotated at RotatingFile's limit).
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

    static constexpr std::size_t kKeptLines = 2000;  // in memory; the file keeps every line

    void Write(Level level, std::string_view text);
    // The newest lines (at most kKeptLines).
    const std::vector<Line>& Lines() const { return lines_.Items(); }
    // Lines written since the previous call and still kept (the console's `log`).
    std::vector<Line> TakeNew() { return lines_.TakeNew(); }
    bool Contains(std::string_view text) const;
    void Clear();
    // Echo every line to standard error as well (desktop runs).
    void SetEcho(bool echo) { echo_ = echo; }
    // Echo only the lines `shown` accepts (the desktop's terminal: what a player needs).
    using EchoFilter = bool (*)(Level level, std::string_view text);
    void SetEchoFilter(EchoFilter shown) { echoShown_ = shown; }

private:
    TailBuffer<Line> lines_{kKeptLines};
    RotatingFile file_;
    bool echo_ = false;
    EchoFilter echoShown_ = nullptr;  // none: every line
};

}  // namespace patrol
