#pragma once

#include <optional>
#include <string>

namespace patrol {

// The analytics facade: an event name is the caller's label followed by its number, sent with
// no parameters. Every sending operation swallows its own errors ("Analytics: Error in
// Analytics: ..." in the log), so analytics never interrupts the game. An absent label is
// std::nullopt: it counts as empty where it is only concatenated, and is an error where its
// spaces would have to be replaced.
class CustomAnalytics {
public:
    CustomAnalytics() = delete;

    using Label = std::optional<std::string>;

    static void logLevelStarted(const Label& level, const std::string& levelNo);
    static void logLevelStarted(const std::string& world, const Label& level,
                                const std::string& levelNo);
    static void logLevelFailed(const Label& level, const std::string& levelNo);
    static void logLevelFailed(const std::string& world, const Label& level,
                               const std::string& levelNo);
    static void logLevelCompleted(const Label& level, const std::string& levelNo);
    static void logLevelCompleted(const std::string& world, const Label& level,
                                  const std::string& levelNo);
    static void logDesignEvent(const Label& eventName);
    static void logNotificationOpened(const Label& level);

    // The stored "ConsentValue", cached once it is 2 or more.
    static int getConsentValue();

private:
    static int& ConsentValue();
};

}  // namespace patrol
