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

// The analytics SDK's event side: events by name, no parameters. The local sink keeps them in
// memory (console, tests) and appends one JSON line per event to dataDir/analytics.jsonl.
class AnalyticsSink {
public:
    explicit AnalyticsSink(const std::filesystem::path& file = {});

    static constexpr std::size_t kKeptEvents = 2000;  // in memory; the file keeps every event

    void LogEvent(std::string_view name);
    // The newest events (at most kKeptEvents).
    const std::vector<std::string>& Events() const { return events_.Items(); }
    // Events since the previous call and still kept (the console's `events`).
    std::vector<std::string> TakeNew() { return events_.TakeNew(); }
    // When set, the next LogEvent fails with this error text (tests of the facade's guard).
    void FailNext(std::string error) { failNext_ = std::move(error); }

private:
    TailBuffer<std::string> events_{kKeptEvents};
    RotatingFile file_;
    std::string failNext_;
};

}  // namespace patrol
