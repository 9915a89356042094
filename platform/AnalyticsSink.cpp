/*
 * Keeps every logged event name in memory and, when built with a path, appends it as a JSON line;
 * an armed failure throws once, before anything is recorded.
 */
#include "platform/AnalyticsSink.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace patrol {

AnalyticsSink::AnalyticsSink(const std::filesystem::path& file) {
    if (!file.empty()) file_ = RotatingFile(file);
}

void AnalyticsSink::LogEvent(std::string_view name) {
    if (!failNext_.empty()) {
        std::string error = std::move(failNext_);
        failNext_.clear();
        throw std::runtime_error(error);
    }
    events_.Push(std::string(name));
    if (file_) file_.WriteLine(nlohmann::json{{"event", std::string(name)}}.dump());
}

}  // namespace patrol
