#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace patrol {

// The analytics SDK's event side: events by name, no parameters. The local sink keeps them in
// memory (console, tests) and appends one JSON line per event to dataDir/analytics.jsonl.
class AnalyticsSink {
public:
    explicit AnalyticsSink(const std::filesystem::path& file = {});

    void LogEvent(std::string_view name);
    const std::vector<std::string>& Events() const { return events_; }
    std::vector<std::string> TakeNew();
    // When set, the next LogEvent fails with this error text (tests of the facade's guard).
    void FailNext(std::string error) { failNext_ = std::move(error); }

private:
    std::vector<std::string> events_;
    std::size_t cursor_ = 0;
    std::ofstream file_;
    std::string failNext_;
};

}  // namespace patrol
