/*
 * Checks a push service whose messages arrive as JSON files in an inbox folder. A file ending in
 * .json is parsed and handed to the subscribed handlers, then removed; one that cannot be accepted
 * goes to the rejected subfolder with one error in the log. Tests either call PollInbox for an
 * immediate scan or call Advance once per simulated frame, which also drives the token, the
 * dependency answer and the change notices. Nothing is taken from the inbox by Advance until a
 * message handler is subscribed, so the order of Drop, Record and Advance matters in each test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/PushService.h"
#include "tests/services/ServiceFixture.h"

namespace patrol {
namespace {

namespace fs = std::filesystem;

// Gives each test its own inbox and a list of what was delivered. The inbox is not created here:
// Drop or the test does it, so tests can also start without one.
class PushServiceTest : public test::ServiceFixture {
protected:
    test::TempDir dir;
    fs::path inbox() const { return dir.Path() / "inbox"; }
    std::vector<PushMessage> received;

    // The handler keeps a pointer to the fixture and appends to received. That works because each
    // service is local to a test body and is gone before the fixture.
    void Record(PushService& push) {
        push.SubscribeMessageReceived([this](const PushService&, const MessageReceivedEvent& e) {
            received.push_back(e.Message);
        });
    }
    void Drop(const std::string& name, const std::string& json) {
        fs::create_directories(inbox());
        WriteFile(inbox() / name, json);
    }
    // The change notices come from a thread of their own: Advance until `done`, for at most two
    // seconds of wall time.
    static bool AdvanceUntil(PushService& push, const std::function<bool()>& done) {
        // The steady clock is unaffected by changes to the system time, so the limit holds.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!done() && std::chrono::steady_clock::now() < giveUp) {
            push.Advance();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more, so that a condition met by the last Advance before the deadline still
        // counts as success.
        return done();
    }
};

// Data is a list of pairs and not a sorted map: z is written before a and must stay first.
TEST_F(PushServiceTest, ParsesSenderOpenedFlagAndDataInTheirOrder) {
    auto parsed = PushService::Parse(
        R"({"sender": "news", "opened": true, "data": {"z": "https://a", "a": "https://b"}})");
    // Parse fills either message or error, so the message is checked before it is dereferenced.
    ASSERT_TRUE(parsed.message) << parsed.error;
    EXPECT_EQ(parsed.message->from, "news");
    EXPECT_TRUE(parsed.message->notificationOpened);
    using Entry = std::pair<std::string, std::string>;
    EXPECT_EQ(parsed.message->data, (std::vector<Entry>{{"z", "https://a"}, {"a", "https://b"}}));

    // All fields are optional; an empty object is a valid message with the flag false and no data.
    auto minimal = PushService::Parse("{}");
    ASSERT_TRUE(minimal.message);
    EXPECT_FALSE(minimal.message->notificationOpened);
    EXPECT_TRUE(minimal.message->data.empty());
}

// Each row breaks one rule, from text that is not JSON to a misspelt field name. The reason must
// name the offending field or entry, so that the sender can find it.
TEST_F(PushServiceTest, MalformedMessagesSayWhy) {
    struct Row {
        const char* json;
        const char* reason;
    };
    const Row rows[] = {
        {"{\"sender\": ", "not JSON"},
        {"", "not JSON"},
        {"[1, 2]", "a message is a JSON object"},
        {R"({"sender": 3})", "\"sender\" must be a text"},
        {R"({"opened": "yes"})", "\"opened\" must be true or false"},
        {R"({"data": ["https://a"]})", "\"data\" must be an object of texts"},
        {R"({"data": {"n": 5}})", "\"data\" entry \"n\" must be a text"},
        {R"({"sender": "a", "opend": true})", "unknown field \"opend\""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        auto parsed = PushService::Parse(row.json);
        EXPECT_FALSE(parsed.message);
        EXPECT_NE(parsed.error.find(row.reason), std::string::npos) << parsed.error;
    }
}

TEST_F(PushServiceTest, InboxDeliversGoodFilesAndMovesMalformedOnesAside) {
    PushService push(inbox());
    Record(push);
    Drop("1-good.json", R"({"sender": "one", "data": {"k": "v"}})");
    Drop("2-bad.json", R"({"sender": 7})");
    Drop("3-good.json", R"({"sender": "three"})");
    // Left incomplete on purpose: if the scan read it, it would show up as a second error.
    Drop("4-partial.json.tmp", R"({"sender": "still being written")");

    // The result counts delivered messages only, so four files give 2: one is malformed and one
    // lacks the .json ending.
    EXPECT_EQ(push.PollInbox(), 2u);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].from, "one");
    EXPECT_EQ(received[1].from, "three");
    EXPECT_FALSE(fs::exists(inbox() / "1-good.json"));
    EXPECT_FALSE(fs::exists(inbox() / "3-good.json"));
    EXPECT_TRUE(fs::exists(inbox() / "4-partial.json.tmp")) << "only *.json files are read";
    const fs::path kept = inbox() / "rejected" / "2-bad.json";
    ASSERT_TRUE(fs::exists(kept));
    EXPECT_EQ(ReadText(kept), R"({"sender": 7})") << "kept as it came";
    const auto errors = ErrorTexts();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("2-bad.json"), std::string::npos);
    EXPECT_NE(errors[0].find("\"sender\" must be a text"), std::string::npos);

    // Delivered files are gone, and the rejected subfolder inside the inbox is not scanned again.
    EXPECT_EQ(push.PollInbox(), 0u) << "nothing is delivered twice";
    EXPECT_EQ(received.size(), 2u);
}

// Covers entries that must be turned away by their type or size, before their content is used. One
// valid message of exactly the allowed size sits among them to show that the scan carries on and
// that the limit is inclusive.
TEST_F(PushServiceTest, HostileFilesAreRefusedUnreadAndMovedAside) {
    const fs::path outside = dir.Path() / "outside.json";
    WriteFile(outside, R"({"sender": "outside", "data": {"link": "https://example.org/"}})");
    fs::create_directories(inbox());
    // The filler alone is as long as the limit, so the JSON around it pushes the file over.
    std::string large = R"({"sender": "big", "data": {"k": ")" +
                        std::string(PushService::kMaxMessageBytes, 'x') + "\"}}";
    // make puts the entry at the given path, and reason is the text its error must contain. The
    // pipe matters most: opening one for reading normally blocks until a writer appears, which
    // would hang the scan.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"1-link.json", [&](const fs::path& p) { fs::create_symlink(outside, p); },
         "not a regular file"},
        {"2-dangling.json", [&](const fs::path& p) { fs::create_symlink(dir.Path() / "gone", p); },
         "not a regular file"},
        {"3-large.json", [&](const fs::path& p) { WriteFile(p, large); }, "larger than 64 KiB"},
        {"4-pipe.json", [&](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         "not a regular file"},
        {"5-folder.json", [&](const fs::path& p) { fs::create_directories(p); },
         "not a regular file"},
    };
    for (const auto& c : cases) c.make(inbox() / c.name);
    const std::string head = R"({"sender": "at the limit", "data": {"k": ")";
    // The 3 stands for the closing quote and two braces. Head is 42 bytes long, so the filler is
    // the limit less 45 and the total lands exactly on the limit.
    const std::string atLimit =
        head + std::string(PushService::kMaxMessageBytes - head.size() - 3, 'y') + "\"}}";
    ASSERT_EQ(atLimit.size(), PushService::kMaxMessageBytes);
    Drop("6-limit.json", atLimit);
    PushService push(inbox());
    Record(push);

    EXPECT_EQ(push.PollInbox(), 1u);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].from, "at the limit");
    const auto errors = ErrorTexts();
    // One error for each refused entry, in the order of the numbered names, which lets the loop
    // pair them by index.
    ASSERT_EQ(errors.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_NE(errors[i].find(cases[i].name), std::string::npos) << errors[i];
        EXPECT_NE(errors[i].find(cases[i].reason), std::string::npos) << errors[i];
        // Keeps the content of a refused file, above all the oversized one, from flooding the log.
        EXPECT_LT(errors[i].size(), 400u);
        // symlink_status looks at the link itself. A plain exists follows it and would report the
        // dangling link as absent even if it were still in the inbox.
        EXPECT_FALSE(fs::exists(fs::symlink_status(inbox() / cases[i].name)));
        EXPECT_TRUE(fs::exists(fs::symlink_status(inbox() / "rejected" / cases[i].name)));
    }
    EXPECT_TRUE(fs::is_symlink(inbox() / "rejected" / "1-link.json")) << "the link, not its target";
    // The first 20 characters reach just past the sender's name, enough to show that the link's
    // target was not moved or emptied.
    EXPECT_EQ(ReadText(outside).substr(0, 20), R"({"sender": "outside")") << "left alone";
    EXPECT_EQ(push.PollInbox(), 0u);
}

// The second m.json finds its name taken in the rejected folder and becomes m-1.json, so both
// texts survive.
TEST_F(PushServiceTest, RejectedNamesNeverOverwriteEachOther) {
    PushService push(inbox());
    Record(push);
    Drop("m.json", "not json");
    push.PollInbox();
    Drop("m.json", "still not json");
    push.PollInbox();
    EXPECT_EQ(ReadText(inbox() / "rejected" / "m.json"), "not json");
    EXPECT_EQ(ReadText(inbox() / "rejected" / "m-1.json"), "still not json");
}

TEST_F(PushServiceTest, MessagesWaitInTheInboxUntilAHandlerIsSubscribed) {
    PushService push(inbox());
    Drop("m.json", R"({"sender": "early"})");
    // Three full timer periods pass, so a scan that ignored the lack of handlers would have taken
    // the file.
    for (int i = 0; i < 3 * PushService::kPollFrames; ++i) push.Advance();
    EXPECT_TRUE(fs::exists(inbox() / "m.json"));
    Record(push);
    // One period is enough for delivery whether the inbox is watched or scanned on the timer.
    for (int i = 0; i < PushService::kPollFrames; ++i) push.Advance();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].from, "early");
}

// The answer must not come from inside the call itself, so callers can finish their setup first.
// The check also creates a missing inbox folder.
TEST_F(PushServiceTest, DependencyCheckAnswersOnTheNextAdvance) {
    PushService push(inbox());
    std::vector<DependencyStatus> answers;
    push.CheckAndFixDependenciesAsync([&](DependencyStatus s) { answers.push_back(s); });
    EXPECT_TRUE(answers.empty());
    push.Advance();
    EXPECT_EQ(answers, std::vector<DependencyStatus>{DependencyStatus::Available});
    EXPECT_TRUE(fs::is_directory(inbox()));

    WriteFile(dir.Path() / "blocked", "a file where the inbox should be");
    PushService blocked(dir.Path() / "blocked");
    blocked.CheckAndFixDependenciesAsync([&](DependencyStatus s) { answers.push_back(s); });
    blocked.Advance();
    // The first answer is still in the list, so if the blocked service stayed silent, back() would
    // be Available and this would fail.
    EXPECT_EQ(answers.back(), DependencyStatus::UnavailableMissing);
}

TEST_F(PushServiceTest, TokenArrivesOnceAndUnsubscribedHandlersHearNothing) {
    // The token does not depend on an inbox, so an empty path will do.
    PushService push({});
    std::vector<std::string> tokens;
    push.SubscribeTokenReceived(
        [&](const PushService&, const std::string& t) { tokens.push_back(t); });
    const auto gone = push.SubscribeTokenReceived(
        [&](const PushService&, const std::string&) { tokens.push_back("unsubscribed"); });
    const auto goneMessages = push.SubscribeMessageReceived(
        [&](const PushService&, const MessageReceivedEvent&) { tokens.push_back("message"); });
    // Both handlers are removed before the first Advance, so any text other than the token in the
    // list means a removed handler was called.
    push.Unsubscribe(gone);
    push.Unsubscribe(goneMessages);
    push.Advance();
    // The second Advance would expose a token that is sent every frame.
    push.Advance();
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].size(), 32u);
    EXPECT_FALSE(push.HasMessageHandlers());
    // Deliver reports false when no handler is there to take the message.
    EXPECT_FALSE(push.Deliver(PushMessage{}));
}

// Watched by change notices: one scan when a handler is there, then only what arrives. A file
// renamed in is delivered; one still being written is left alone until its writer closes it,
// not read half-written and thrown out.
TEST_F(PushServiceTest, ArrivalsAreDeliveredWhenTheSystemReportsThem) {
    Drop("0-waiting.json", R"({"sender": "before"})");
    PushService push(inbox());
    Record(push);
    push.Advance();
    // The rest of the test depends on notices, so it stops here if the service fell back to the
    // timer.
    ASSERT_TRUE(push.WatchingForChanges());
    ASSERT_EQ(received.size(), 1u) << "what waited is delivered by the first scan";

    // The .tmp name keeps the file out of reach while it is written; the rename then makes it
    // appear complete in one step.
    WriteFile(inbox() / "1.tmp", R"({"sender": "renamed"})");
    fs::rename(inbox() / "1.tmp", inbox() / "1-renamed.json");
    ASSERT_TRUE(AdvanceUntil(push, [&] { return received.size() == 2; }));
    EXPECT_EQ(received[1].from, "renamed");

    {
        std::ofstream slow(inbox() / "2-slow.json");
        // The flush puts the unfinished JSON on disk, where reading it too early would get it
        // rejected.
        slow << R"({"sender": )" << std::flush;
        // Twenty rounds of at least 2 ms give a premature notice time to arrive and be acted on.
        for (int i = 0; i < 20; ++i) {
            push.Advance();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_EQ(received.size(), 2u);
        EXPECT_FALSE(fs::exists(inbox() / "rejected" / "2-slow.json"))
            << "a file still being written was read";
        // Completes the object. The stream closes at the end of this block, and that is what
        // releases the file for reading.
        slow << R"("slow"})";
    }
    ASSERT_TRUE(AdvanceUntil(push, [&] { return received.size() == 3; }));
    EXPECT_EQ(received[2].from, "slow");
    EXPECT_TRUE(ErrorTexts().empty());
}

// Without notices the inbox is scanned every kPollFrames frames.
TEST_F(PushServiceTest, WithoutNoticesTheInboxIsScannedOnATimer) {
    fs::create_directories(inbox());
    PushService push(inbox(), PushService::Watch::Timer);
    Record(push);
    // The first Advance starts the period, so the file dropped afterwards is due exactly
    // kPollFrames calls later.
    push.Advance();
    EXPECT_FALSE(push.WatchingForChanges());
    Drop("m.json", R"({"sender": "timer"})");
    // Stops one call short of the period; the single Advance after the check completes it.
    for (int i = 0; i < PushService::kPollFrames - 1; ++i) push.Advance();
    EXPECT_TRUE(received.empty()) << "scanned before the timer was due";
    push.Advance();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].from, "timer");
}

}  // namespace
}  // namespace patrol
