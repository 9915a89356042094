/*
 * Feeds push messages to a scene holding one ServicesInitial component and checks what comes out:
 * analytics events, opened links and log lines. Messages enter by a direct Deliver call, as JSON
 * files dropped into the inbox folder, or through the console's push command. Events are read as
 * "new since the last read", so tests discard what the start or an earlier step left before they
 * act. Opened links pile up instead and need an offset when several messages are compared in one
 * test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <thread>

#include "app/Console.h"
#include "app/Game.h"
#include "platform/AnalyticsSink.h"
#include "platform/Application.h"
#include "platform/PushService.h"
#include "platform/Settings.h"
#include "services/ServicesInitial.h"
#include "tests/services/ServiceFixture.h"

namespace patrol {
namespace {

namespace fs = std::filesystem;

class ServicesInitialTest : public test::ServiceFixture {
protected:
    test::TempDir data;

    // The engine starts on the temporary directory before the scene is built. Build index 1 is
    // what the inbox test later compares with to show that a bad file did not change the scene.
    void SetUp() override {
        Launch({}, data.Path());
        LoadScene([](Scene& s) { s.CreateObject("Services").AddComponent<ServicesInitial>(); }, 1);
    }
    PushService& Push() { return engine->Push(); }
    // Each call takes the events gathered since the previous one, so a call whose result is
    // ignored serves as a reset.
    std::vector<std::string> Events() { return engine->Analytics().TakeNew(); }
    // The inbox's change notices come from a thread of their own: frames run until `done`, for
    // at most two seconds of wall time.
    bool FramesUntil(const std::function<bool()>& done) {
        // A steady clock keeps the deadline right even if the system time is changed during the
        // wait.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!done() && std::chrono::steady_clock::now() < giveUp) {
            Frames(1);
            // The pause leaves the notifying thread time to run between frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asking once more counts a condition met by the very last frame. `done` can thus be
        // called again after it was true, so it must have no side effects.
        return done();
    }
    // Entries are a vector of pairs, not a map, so they keep the order in which the tests expect
    // links and log lines.
    static PushMessage Message(bool opened,
                               std::vector<std::pair<std::string, std::string>> entries) {
        PushMessage m;
        m.from = "news";
        m.notificationOpened = opened;
        m.data = std::move(entries);
        return m;
    }
};

TEST_F(ServicesInitialTest, SubscribesOnceTheCheckSucceedsAndNeverLogsTheToken) {
    EXPECT_TRUE(Push().HasMessageHandlers());
    EXPECT_TRUE(LogHas("Push messaging is ready"));
    EXPECT_TRUE(LogHas("Received Registration Token: "));
    for (const auto& line : engine->Log().Lines())
        if (line.text.starts_with("Received Registration Token")) {
            // Full equality is the point here: a prefix check would still pass with a token
            // printed after the colon.
            EXPECT_EQ(line.text, "Received Registration Token: ");
        }
}

TEST_F(ServicesInitialTest, MessagesBecomeEventsAndOpenedLinks) {
    struct Row {
        const char* name;
        PushMessage message;
        std::vector<std::string> events;
        std::vector<std::string> opened;
    };
    // A tapped message gives one Open_Click per data entry, whether or not its link is opened: the
    // last row has seven entries, seven clicks and a single opened link. A message that merely
    // arrived gives one event and opens nothing, even with valid links.
    const std::vector<Row> rows = {
        {"opened, no data", Message(true, {}), {"Open_Notification_Opened"}, {}},
        {"tapped, two links",
         Message(true,
                 {{"a", "https://patrolhaul.example.org/news"}, {"b", "http://example.org/x"}}),
         {"Open_Notification_Opened", "Open_Click", "Open_Click"},
         {"https://patrolhaul.example.org/news", "http://example.org/x"}},
        {"arrived while playing",
         Message(false,
                 {{"a", "https://patrolhaul.example.org/news"}, {"b", "http://example.org/x"}}),
         {"Open_Notification_Received"},
         {}},
        {"tapped, links that are not web links",
         Message(true, {{"a", "/usr/bin/xterm"},
                        {"b", "file:///etc/passwd"},
                        {"c", "HTTPS://Example.org/ok"},
                        {"d", "javascript:alert(1)"},
                        {"e", "http://"},
                        {"f", "https://a b"},
                        {"g", "--help"}}),
         {"Open_Notification_Opened", "Open_Click", "Open_Click", "Open_Click", "Open_Click",
          "Open_Click", "Open_Click", "Open_Click"},
         {"HTTPS://Example.org/ok"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Events();
        // Links of earlier rows stay in the list, so only the tail is compared. Before the last
        // row it already holds the two from the second row, and the comparison starts at index 2.
        const std::size_t linksBefore = engine->App().OpenedLinks().size();
        ASSERT_TRUE(Push().Deliver(row.message));
        EXPECT_EQ(Events(), row.events);
        const auto& links = engine->App().OpenedLinks();
        EXPECT_EQ(
            std::vector<std::string>(links.begin() + static_cast<long>(linksBefore), links.end()),
            row.opened);
    }
    EXPECT_TRUE(
        LogHas("push message link not opened (only http and https links are): /usr/bin/xterm"));
}

TEST_F(ServicesInitialTest, LogsTheSenderThenEachDataValue) {
    engine->Log().TakeNew();
    Push().Deliver(Message(false, {{"k", "v1"}, {"j", "v2"}}));
    EXPECT_EQ(ErrorTexts(), (std::vector<std::string>{"Received a new message from: news",
                                                      "Received a new message Data Value: v1",
                                                      "Received a new message Data Value: v2"}));
}

TEST_F(ServicesInitialTest, InboxFilesArePickedUpOnTheMainThreadAndBadOnesChangeNothing) {
    const fs::path inbox = data.Path() / "inbox";
    ASSERT_TRUE(fs::is_directory(inbox));
    Settings::SetInt("Coins", 40);
    Events();
    // Checked before any file is written, so that a later timeout points at the handling of the
    // file and not at a watcher that never started.
    ASSERT_TRUE(Push().WatchingForChanges());
    // "opened" is a text here where a boolean is expected, which sends the file to the rejected
    // folder.
    WriteFile(inbox / "bad.json", R"({"sender": "x", "opened": "yes"})");
    ASSERT_TRUE(FramesUntil([&] { return fs::exists(inbox / "rejected" / "bad.json"); }));
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(engine->App().OpenedLinks().empty());
    EXPECT_TRUE(fs::exists(inbox / "rejected" / "bad.json"));
    EXPECT_EQ(Settings::GetInt("Coins"), 40);
    EXPECT_EQ(ActiveScene().BuildIndex(), 1);

    WriteFile(
        inbox / "good.json",
        R"({"sender": "x", "opened": true, "data": {"l": "https://patrolhaul.example.org"}})");
    // The file's disappearance marks it as handled. No further frame runs before the events are
    // read, so they must exist by then.
    ASSERT_TRUE(FramesUntil([&] { return !fs::exists(inbox / "good.json"); }));
    EXPECT_EQ(Events(), (std::vector<std::string>{"Open_Notification_Opened", "Open_Click"}));
    EXPECT_EQ(engine->App().OpenedLinks(),
              std::vector<std::string>{"https://patrolhaul.example.org"});
}

TEST_F(ServicesInitialTest, DestroyingTheComponentUnsubscribes) {
    Destroy(*ActiveScene().FindFirst<ServicesInitial>());
    Frames(1);
    EXPECT_FALSE(Push().HasMessageHandlers());
}

TEST_F(ServicesInitialTest, ConsolePushDeliversAtOnceOrSaysWhyNot) {
    std::ostringstream out;
    Console console(*engine, out);
    AddGameCommands(console);
    Events();
    console.Execute(
        R"(push {"sender": "c", "opened": true, "data": {"u": "https://example.org/#top"}})");
    // No frame runs between the command and this check, which is what proves delivery at once.
    EXPECT_EQ(Events(), (std::vector<std::string>{"Open_Notification_Opened", "Open_Click"}));
    console.Execute(R"(push {"sender": 1})");
    console.Execute("push");
    EXPECT_TRUE(Events().empty());
    // A bare "push" is parsed as empty text, hence the error at column 1. That message includes
    // the JSON library's own wording, so a change of wording there fails this test.
    EXPECT_EQ(out.str(),
              "ok\n"
              "error bad push message: \"sender\" must be a text\n"
              "error bad push message: not JSON: [json.exception.parse_error.101] parse error at "
              "line 1, column 1: syntax error while parsing value - unexpected end of input; "
              "expected '[', '{', or a literal\n");

    Destroy(*ActiveScene().FindFirst<ServicesInitial>());
    Frames(1);
    // Drops the earlier replies so that the next comparison sees just one. The message that
    // follows is refused because the component, and with it the subscription, is gone.
    out.str("");
    console.Execute(R"(push {"sender": "c"})");
    EXPECT_EQ(out.str(), "error push messaging is not ready\n");
}

TEST_F(ServicesInitialTest, LongAndBrokenValuesAreCutAndEscapedInTheLog) {
    engine->Log().TakeNew();
    const std::string longValue(100000, 'v');
    // C3 opens a two-byte UTF-8 sequence, but 28 is a plain "(", so C3 alone is escaped and the
    // bracket stays. ED A0 80 would encode a surrogate, which UTF-8 forbids, so all three bytes
    // are escaped.
    PushMessage m = Message(false, {{"k", longValue}, {"j", "bad \xC3\x28 and \xED\xA0\x80"}});
    // Left as it is, the newline would make the rest of the sender look like a log line of its
    // own.
    m.from = "news\nerror settings: forged line";
    Push().Deliver(m);
    const auto errors = ErrorTexts();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "Received a new message from: news\\x0Aerror settings: forged line");
    const std::string prefix = "Received a new message Data Value: ";
    ASSERT_EQ(errors[1].rfind(prefix + "vvvv", 0), 0u);
    // At most 256 bytes of the value remain, plus 3 for the ellipsis, which is E2 80 A6 in UTF-8.
    EXPECT_LE(errors[1].size(), prefix.size() + 256 + 3);
    EXPECT_EQ(errors[1].substr(errors[1].size() - 3), "\xE2\x80\xA6") << "cut with an ellipsis";
    EXPECT_EQ(errors[2], prefix + "bad \\xC3( and \\xED\\xA0\\x80");
}

TEST_F(ServicesInitialTest, OnlyWebLinksWithAHostCountAsLinks) {
    struct Row {
        const char* value;
        bool web;
    };
    // The scheme matches in either case but is not enough: nothing, "@", ":" or "/" straight after
    // the two slashes is refused, and so is a space or newline further on.
    const Row rows[] = {
        {"https://example.org", true},
        {"http://example.org/a?b=c", true},
        {"HTTP://EXAMPLE.ORG", true},
        {"https://", false},
        {"https://@example.org", false},
        {"https://:443/", false},
        {"https:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"xterm", false},
        {"mailto:a@example.org", false},
        {"https://exa mple.org", false},
        {"https://example.org\n-x", false},
        {"ftp://example.org", false},
        {"", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(ServicesInitial::IsWebLink(row.value), row.web);
    }
}

// Every error-level line of a start, a token and a message is a normal event; the warning
// that push messaging cannot be used is not.
TEST_F(ServicesInitialTest, ItsNormalEventsAreToldApartFromItsFaults) {
    Push().Deliver(Message(false, {{"link", "https://example.org/"}}));
    int events = 0;
    for (const Log::Line& line : engine->Log().Lines()) {
        if (line.level != Log::Level::Error) continue;
        EXPECT_TRUE(ServicesInitial::IsServiceEvent(line.text)) << line.text;
        ++events;
    }
    // Keeps the loop from passing on an empty log. The message accounts for two lines, its sender
    // and its one value, so the start must supply at least two more.
    EXPECT_GE(events, 4);
    // The last two are near misses: a token line with text after the colon, and the ready line
    // with a small "p". Neither a matching prefix nor a match that ignores case would tell them
    // apart.
    for (const char* fault : {"Push messaging cannot be used: dependency status 2",
                              "Received Registration Token: abc?", "push messaging is ready"})
        EXPECT_FALSE(ServicesInitial::IsServiceEvent(fault)) << fault;
}

}  // namespace
}  // namespace patrol
