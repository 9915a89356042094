/*
 * Checks the texts CustomAnalytics builds from its labels, both the events given to the sink and
 * the lines written to the log. Each table row empties the two, makes one call and compares both
 * lists whole, so an extra or reordered entry fails. Further tests make the sink fail once and
 * follow the caching of the consent value.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/AnalyticsSink.h"
#include "platform/Settings.h"
#include "services/CustomAnalytics.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

class CustomAnalyticsTest : public test::EngineFixture {
protected:
    // Takes the new lines out of the log, so a second call returns only what was written after the
    // first.
    std::vector<std::string> LogTexts() {
        std::vector<std::string> out;
        for (auto& l : engine->Log().TakeNew()) out.push_back(l.text);
        return out;
    }
};

// The forms of one call differ. With two arguments logLevelStarted joins them directly,
// "Select_Level" and "12" giving "Select_Level12", though its log line has an underscore between
// them. With three it sends "level_started_Big_City_4": the first label is left out and spaces
// become underscores.
TEST_F(CustomAnalyticsTest, EventNamesAndLogLines) {
    using A = CustomAnalytics;
    struct Row {
        const char* name;
        std::function<void()> send;
        std::vector<std::string> events;
        std::vector<std::string> log;
    };
    // An absent label is handled in two ways: logLevelStarted takes it as empty and still sends
    // "3", while logLevelCompleted sends nothing and logs an error. In the failed row with three
    // labels the first one appears only in the log, where "World 1" keeps its space.
    const std::vector<Row> rows = {
        {"started with number",
         [] { A::logLevelStarted(std::string("Select_Level"), "12"); },
         {"Select_Level12"},
         {"level  Select_Level", "Analytics: level_startedSelect_Level_12",
          "Analytics: logLevelStarted:Select_Level:12"}},
        {"started, empty number",
         [] { A::logLevelStarted(std::string("GP_Resume"), ""); },
         {"GP_Resume"},
         {"level  GP_Resume", "Analytics: level_startedGP_Resume_",
          "Analytics: logLevelStarted:GP_Resume:"}},
        {"started, absent label is empty",
         [] { A::logLevelStarted(std::nullopt, "3"); },
         {"3"},
         {"level  ", "Analytics: level_started_3", "Analytics: logLevelStarted::3"}},
        {"started, three labels",
         [] { A::logLevelStarted("w", std::string("Big City"), "4"); },
         {"level_started_Big_City_4"},
         {"Analytics: level_startedBig_City_4"}},
        {"failed, two words",
         [] { A::logLevelFailed(std::string("Night Run"), "3"); },
         {"level_failed_Night_Run_3"},
         {"Analytics: level_failed_Night_Run_3"}},
        {"failed, three labels",
         [] { A::logLevelFailed("World 1", std::string("Night Run"), "3"); },
         {"level_failed_Night_Run_3"},
         {"Analytics: level_failed_Night_Run_3", "Analytics: logLevelFailed:World 1:Night_Run:3"}},
        {"completed",
         [] { A::logLevelCompleted(std::string("Dock"), "7"); },
         {"level_completed_Dock_7"},
         {"Analytics: level_completed_Dock_7"}},
        {"completed, absent level",
         [] { A::logLevelCompleted(std::nullopt, "7"); },
         {},
         {"Analytics: Error in Analytics: Value cannot be null."}},
        {"design event with spaces",
         [] { A::logDesignEvent(std::string("spin the wheel")); },
         {"spin_the_wheel"},
         {"Analytics: spin_the_wheel"}},
        {"notification opened",
         [] { A::logNotificationOpened(std::string("promo")); },
         {"Open_promo"},
         {"level  promo", "Analytics: Open_promo"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        engine->Log().TakeNew();
        engine->Analytics().TakeNew();
        r.send();
        EXPECT_EQ(engine->Analytics().TakeNew(), r.events);
        EXPECT_EQ(LogTexts(), r.log);
    }
}

TEST_F(CustomAnalyticsTest, AnSdkErrorIsSwallowedAndLogged) {
    // Only the next send fails, so the second call below gets through. The "level  Play" line is
    // written before the send and therefore appears in spite of the error, which is logged and
    // does not reach the caller.
    engine->Analytics().FailNext("sink offline");
    CustomAnalytics::logLevelStarted(std::string("Play"), "");
    EXPECT_TRUE(engine->Analytics().Events().empty());
    EXPECT_EQ(LogTexts(), (std::vector<std::string>{
                              "level  Play", "Analytics: Error in Analytics: sink offline"}));
    CustomAnalytics::logLevelStarted(std::string("Play"), "");
    EXPECT_EQ(engine->Analytics().Events(), (std::vector<std::string>{"Play"}));
}

// The order of values matters: 1 and 0 are read afresh, 5 is kept, and the later 1 is no longer
// seen. A value of two or more cached before this test would fail its first check.
TEST_F(CustomAnalyticsTest, ConsentValueIsCachedOnlyFromTwoUp) {
    Settings::SetInt("ConsentValue", 1);
    EXPECT_EQ(CustomAnalytics::getConsentValue(), 1);
    Settings::SetInt("ConsentValue", 0);
    EXPECT_EQ(CustomAnalytics::getConsentValue(), 0) << "below 2: read again";
    Settings::SetInt("ConsentValue", 5);
    EXPECT_EQ(CustomAnalytics::getConsentValue(), 5);
    Settings::SetInt("ConsentValue", 1);
    EXPECT_EQ(CustomAnalytics::getConsentValue(), 5) << "cached, not read";
}

}  // namespace
}  // namespace patrol
