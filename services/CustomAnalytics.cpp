/*
 * Builds event names from labels and numbers and hands them to the engine's analytics sink. The
 * sending methods do their work inside Guarded, so an exception from Underscored or from the sink
 * ends as a log line and the caller goes on. The "Analytics:" line that names an event is written
 * after Send has returned, so it does not appear for an event that threw. The consent value is a
 * separate matter: a number cached for the process and read through getConsentValue.
 */
#include "services/CustomAnalytics.h"

#include <exception>
#include <stdexcept>

#include "core/StoredKeys.h"
#include "platform/AnalyticsSink.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ProcessState.h"
#include "platform/Settings.h"

namespace patrol {

namespace {
void Send(const std::string& event) {
    Engine::Get().Analytics().LogEvent(event);
}

// x' : every space replaced by "_"; an absent text cannot be transformed.
std::string Underscored(const CustomAnalytics::Label& text) {
    // Guarded catches this, so an event with an absent label is dropped and logged, not sent under
    // a shortened name.
    if (!text) throw std::invalid_argument("Value cannot be null.");
    std::string out = *text;
    for (char& c : out)
        if (c == ' ') c = '_';
    return out;
}

// The callable runs before Guarded returns, which is why the callers' lambdas may capture their
// arguments by reference.
template <class Fn>
void Guarded(Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Info(std::string("Analytics: Error in Analytics: ") + e.what());
    }
}
}  // namespace

// The start value -1 lies below 2, so the first getConsentValue call goes to the settings.
int& CustomAnalytics::ConsentValue() {
    static ProcessStatic<int> value{-1};
    return value.value;
}

// This overload sends the label as it is, with no prefix or separator: "Desert Run" and "4" give
// "Desert Run4". An absent label leaves just the number.
void CustomAnalytics::logLevelStarted(const Label& level, const std::string& levelNo) {
    Guarded([&] {
        const std::string label = level.value_or("");
        Log::Info("level  " + label);
        Send(label + levelNo);
        Log::Info("Analytics: level_started" + label + "_" + levelNo);
        Log::Info("Analytics: logLevelStarted:" + label + ":" + levelNo);
    });
}

// The unnamed first argument takes no part in the name. "Desert Run" and "4" give
// "level_started_Desert_Run_4"; spaces in the number would stay.
void CustomAnalytics::logLevelStarted(const std::string&, const Label& level,
                                      const std::string& levelNo) {
    Guarded([&] {
        const std::string label = Underscored(level);
        Send("level_started_" + label + "_" + levelNo);
        Log::Info("Analytics: level_started" + label + "_" + levelNo);
    });
}

void CustomAnalytics::logLevelFailed(const Label& level, const std::string& levelNo) {
    Guarded([&] {
        const std::string label = Underscored(level);
        Send("level_failed_" + label + "_" + levelNo);
        Log::Info("Analytics: level_failed_" + label + "_" + levelNo);
    });
}

// The world appears in the last log line only; the event sent is the same as that of the shorter
// overload.
void CustomAnalytics::logLevelFailed(const std::string& world, const Label& level,
                                     const std::string& levelNo) {
    Guarded([&] {
        const std::string label = Underscored(level);
        Send("level_failed_" + label + "_" + levelNo);
        Log::Info("Analytics: level_failed_" + label + "_" + levelNo);
        Log::Info("Analytics: logLevelFailed:" + world + ":" + label + ":" + levelNo);
    });
}

void CustomAnalytics::logLevelCompleted(const Label& level, const std::string& levelNo) {
    Guarded([&] {
        const std::string label = Underscored(level);
        Send("level_completed_" + label + "_" + levelNo);
        Log::Info("Analytics: level_completed_" + label + "_" + levelNo);
    });
}

// No Guarded is needed here, because the overload it forwards to has its own.
void CustomAnalytics::logLevelCompleted(const std::string&, const Label& level,
                                        const std::string& levelNo) {
    logLevelCompleted(level, levelNo);
}

void CustomAnalytics::logDesignEvent(const Label& eventName) {
    Guarded([&] {
        const std::string name = Underscored(eventName);
        Send(name);
        Log::Info("Analytics: " + name);
    });
}

void CustomAnalytics::logNotificationOpened(const Label& level) {
    Guarded([&] {
        const std::string label = level.value_or("");
        Log::Info("level  " + label);
        Send("Open_" + label);
        Log::Info("Analytics: Open_" + label);
    });
}

int CustomAnalytics::getConsentValue() {
    int& cached = ConsentValue();
    // A stored 1 is returned but read again at the next call. A stored 2 stays cached, and later
    // changes of the setting are not seen by this process.
    if (cached < 2) cached = Settings::GetInt(StoredKey::kConsentValue, 0);
    return cached;
}

}  // namespace patrol
