#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace patrol {

// One push message as the game receives it.
struct PushMessage {
    std::string from;                                       // the sender
    bool notificationOpened = false;                        // the player opened the game with it
    std::vector<std::pair<std::string, std::string>> data;  // key-value texts, in sent order
};

struct MessageReceivedEvent {
    PushMessage Message;
};

// Outcome of the start-up dependency check.
enum class DependencyStatus { Available, UnavailableMissing, UnavailableOther };
const char* ToString(DependencyStatus status);

// The push-messaging side of the analytics SDK, served locally. A message is a JSON file
//
//     {"sender": "news", "opened": true, "data": {"link": "https://..."}}
//
// ("opened" and "data" may be left out: not opened, no data) named *.json in the inbox folder
// of the data directory. Write it under another name and rename it in, so a half-written file
// is never read. While a message handler is subscribed, Advance() delivers on the main thread:
// it scans the inbox once, then again only when the system reports a *.json file arriving
// (inotify, watched from a thread of its own that only raises a flag); where it cannot, it scans
// every kPollFrames frames. Messages wait in the folder until a handler is subscribed. A
// delivered file is removed; a malformed one is logged and moved to inbox/rejected/ and changes
// nothing else.
class PushService {
public:
    using TokenHandler = std::function<void(const PushService& sender, const std::string& token)>;
    using MessageHandler =
        std::function<void(const PushService& sender, const MessageReceivedEvent& e)>;
    using SubscriptionId = std::uint64_t;
    using Continuation = std::function<void(DependencyStatus)>;

    static constexpr int kPollFrames = 6;  // frames between scans without inotify (0.1 s)
    static constexpr const char* kRejectedFolder = "rejected";
    // A message file larger than this, or anything in the inbox that is not a regular file
    // (a link, a pipe, a folder), is refused unread and moved to the rejected folder.
    static constexpr std::size_t kMaxMessageBytes = std::size_t{64} * 1024;

    // How the inbox learns of new files: the system's change notices where it has them, or a
    // scan every kPollFrames frames.
    enum class Watch { Notices, Timer };

    // An empty folder: no inbox (messages come only through Deliver, e.g. the console).
    explicit PushService(std::filesystem::path inboxDir, Watch watch = Watch::Notices);
    ~PushService();
    PushService(const PushService&) = delete;
    PushService& operator=(const PushService&) = delete;

    // Checks that the inbox can be used (creating it if needed). The continuation runs on the
    // main thread in the next Advance(), which is the delayed-call step of the same frame.
    void CheckAndFixDependenciesAsync(Continuation continuation);

    // A token handler receives this run's registration token in the next Advance().
    SubscriptionId SubscribeTokenReceived(TokenHandler handler);
    SubscriptionId SubscribeMessageReceived(MessageHandler handler);
    void Unsubscribe(SubscriptionId id);
    bool HasMessageHandlers() const { return !messageHandlers_.empty(); }

    // A message from its JSON text, or the reason it is malformed.
    struct Parsed {
        std::optional<PushMessage> message;
        std::string error;
    };
    static Parsed Parse(std::string_view json);

    // Hands a message to every message handler at once; false when none is subscribed.
    bool Deliver(const PushMessage& message);

    // Main thread, once per frame: due continuations and tokens, then the inbox scan. Inline:
    // nearly every frame has neither and no inbox to look at.
    void Advance() {
        if (!continuations_.empty() || !tokensDue_.empty()) DeliverDue();
        if (!inboxDir_.empty() && !messageHandlers_.empty() && ScanDue()) PollInbox();
    }
    // Scans the inbox now; returns the number of messages delivered.
    std::size_t PollInbox();

    const std::filesystem::path& InboxDir() const { return inboxDir_; }
    // Whether the inbox is watched by change notices (false before the first scan, and where
    // the system gives none).
    bool WatchingForChanges() const { return notices_ != nullptr; }

private:
    class Notices;
    void Reject(const std::filesystem::path& file, const std::string& reason);
    bool ScanDue();
    void DeliverDue();

    std::filesystem::path inboxDir_;
    std::string token_;
    SubscriptionId nextId_ = 1;
    std::vector<std::pair<SubscriptionId, TokenHandler>> tokenHandlers_;
    std::vector<std::pair<SubscriptionId, MessageHandler>> messageHandlers_;
    std::vector<SubscriptionId> tokensDue_;
    std::vector<std::pair<Continuation, DependencyStatus>> continuations_;
    std::set<std::string> undeletable_;  // delivered files that could not be removed
    int framesToPoll_ = 0;
    Watch watch_;
    bool started_ = false;     // the first scan with a handler subscribed has been made
    bool scanPending_ = true;  // files may wait that no notice will announce
    std::unique_ptr<Notices> notices_;
};

}  // namespace patrol
