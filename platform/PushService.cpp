/*
 * Hands push messages to the game from a folder of JSON files, one message per file, along with a
 * token made up for this run. Continuations and tokens are queued when asked for and handed out by
 * DeliverDue, not from inside the asking call. ScanDue tells whether the inbox needs a look, from
 * change notices or, without them, by counting frames; PollInbox then reads the files in name
 * order, parses them and passes them to Deliver. A file that cannot be used is moved to a folder
 * for rejects. Messages stay in the inbox while no message handler is subscribed.
 */
#include "platform/PushService.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/eventfd.h>
#include <sys/inotify.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "platform/Log.h"
#include "platform/Utf8.h"

namespace patrol {

namespace fs = std::filesystem;

const char* ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only by a value outside the enum.
    return "UnavailableOther";
}

namespace {
// Gives 32 lowercase hex digits. Each service object makes its own, so the token differs from run
// to run.
std::string NewToken() {
    std::random_device device;
    std::string token;
    const char* hex = "0123456789abcdef";
    for (int i = 0; i < 32; ++i) token += hex[device() % 16];
    return token;
}
}  // namespace

// The inbox's change notices. A thread of its own waits on them, so no frame asks the system
// anything; it only raises a flag that the main thread takes in Advance. A *.json name moved in
// or closed after writing raises it, and so does one created as anything but a file that is
// still being written (a link, a pipe, a folder, a second name of a whole file), which the scan
// then moves aside.
class PushService::Notices {
public:
    // Null where the system gives no notices for the folder.
    static std::unique_ptr<Notices> Start(const fs::path& folder, std::string* why) {
#ifdef __linux__
        // Non-blocking, so a read that finds nothing returns at once and the thread goes back to a
        // poll that also watches for the stop signal.
        const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd < 0) {
            *why = std::strerror(errno);
            return nullptr;
        }
        // A move covers writers that rename a finished file in, a close covers those that write in
        // place, and a create covers links and the like, for which no close follows.
        if (inotify_add_watch(fd, folder.c_str(),
                              IN_MOVED_TO | IN_CLOSE_WRITE | IN_CREATE | IN_ONLYDIR) < 0) {
            *why = std::strerror(errno);
            // Closed after the reason was read, because close may change errno.
            close(fd);
            return nullptr;
        }
        // Lets the destructor wake a thread that is waiting in poll without a time limit.
        const int stop = eventfd(0, EFD_CLOEXEC);
        if (stop < 0) {
            *why = std::strerror(errno);
            close(fd);
            return nullptr;
        }
        // Plain new, since make_unique cannot reach the private constructor. The thread is already
        // running when this returns.
        return std::unique_ptr<Notices>(new Notices(folder, fd, stop));
#else
        (void)folder;
        *why = "no change notices on this system";
        return nullptr;
#endif
    }

    ~Notices() {
#ifdef __linux__
        // An eventfd takes writes of eight bytes, hence the 64-bit type.
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = write(stop_, &one, sizeof one);
        // The thread must have ended before the descriptors are closed, as it still polls and
        // reads them.
        thread_.join();
        close(stop_);
        close(fd_);
#endif
    }
    Notices(const Notices&) = delete;
    Notices& operator=(const Notices&) = delete;

    // True once after something arrived (or the notices were lost, so only a scan can tell).
    bool TakeArrival() {
        // The plain load keeps the usual frame with no news cheap; the exchange runs only when the
        // flag is up. The flag comes down before the caller scans, so a file that lands during the
        // scan raises it again and is not missed.
        return arrived_.load(std::memory_order_relaxed) &&
               arrived_.exchange(false, std::memory_order_acquire);
    }

private:
#ifdef __linux__
    Notices(fs::path folder, int fd, int stop)
        : folder_(std::move(folder)), fd_(fd), stop_(stop), thread_([this] { Run(); }) {}

    void Run() {
        alignas(inotify_event) char buffer[4096];
        while (true) {
            pollfd waits[2] = {{fd_, POLLIN, 0}, {stop_, POLLIN, 0}};
            if (poll(waits, 2, -1) < 0) {
                if (errno == EINTR) continue;
                Raise();
                return;
            }
            // Tested before reading, so a stop is not held up by a stream of events.
            if (waits[1].revents) return;
            const ssize_t n = read(fd_, buffer, sizeof buffer);
            // Nothing read, or interrupted: wait again.
            if (n <= 0) continue;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                // Events differ in length because the name follows the fixed part: with a 16-byte
                // head and a `len` of 16, the next one starts 32 bytes on. The step is taken
                // before any `continue`, or the loop would stay on the same event.
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
                // Events were dropped or the watch is gone. Either way the names are lost, so a
                // scan is requested.
                if (e->mask & (IN_Q_OVERFLOW | IN_IGNORED)) {
                    Raise();
                    continue;
                }
                // The name is padded with zero bytes, and building the view from a char pointer
                // stops at the first. An event about the folder itself has no name.
                const std::string_view name(e->len ? e->name : "");
                if (!name.ends_with(".json")) continue;
                // Skipped because the close after writing will bring an event of its own; scanning
                // now could read half a message and reject it.
                if ((e->mask & IN_CREATE) && !(e->mask & IN_ISDIR) && BeingWritten(name)) continue;
                Raise();
            }
        }
    }
    // A plain file with one name that was just created: its writer has yet to close it.
    bool BeingWritten(std::string_view name) const {
        // lstat looks at a link itself, not its target. A link count above one means a second name
        // for an existing file, for which no close need follow. If the file is already gone the
        // answer is false, which costs one needless scan.
        struct stat info {};
        const fs::path file = folder_ / std::string(name);
        return lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1;
    }
    void Raise() {
        arrived_.store(true, std::memory_order_release);
    }

    fs::path folder_;
    int fd_;
    int stop_;
    std::atomic<bool> arrived_{false};
    // Declared last because members are built in this order: the thread starts at once and uses
    // all those above.
    std::thread thread_;
#else
    std::atomic<bool> arrived_{false};
#endif
};

PushService::PushService(fs::path inboxDir, Watch watch)
    : inboxDir_(std::move(inboxDir)), token_(NewToken()), watch_(watch) {}

// Defined here, where Notices is a complete type, which unique_ptr needs in order to delete it.
PushService::~PushService() = default;

// The check is made during this call; only the answer waits for DeliverDue. An empty inbox path
// means there is no folder to check and counts as Available.
void PushService::CheckAndFixDependenciesAsync(Continuation continuation) {
    DependencyStatus status = DependencyStatus::Available;
    if (!inboxDir_.empty()) {
        std::error_code ec;
        fs::create_directories(inboxDir_, ec);
        if (!fs::is_directory(inboxDir_, ec)) {
            Log::Error("push: the inbox " + inboxDir_.string() + " cannot be used" +
                       (ec ? ": " + ec.message() : std::string()));
            status = DependencyStatus::UnavailableMissing;
        }
    }
    continuations_.emplace_back(std::move(continuation), status);
}

// The token is queued, not delivered here, so the caller has its id before the handler first runs.
PushService::SubscriptionId PushService::SubscribeTokenReceived(TokenHandler handler) {
    const SubscriptionId id = nextId_++;
    tokenHandlers_.emplace_back(id, std::move(handler));
    tokensDue_.push_back(id);
    return id;
}

PushService::SubscriptionId PushService::SubscribeMessageReceived(MessageHandler handler) {
    const SubscriptionId id = nextId_++;
    messageHandlers_.emplace_back(id, std::move(handler));
    // What arrived while nobody listened was announced to nobody: look once.
    scanPending_ = true;
    return id;
}

// Both kinds of handler draw ids from one counter, so an id matches in at most one list. A token
// still due is dropped too.
void PushService::Unsubscribe(SubscriptionId id) {
    const auto matches = [id](const auto& entry) { return entry.first == id; };
    std::erase_if(tokenHandlers_, matches);
    std::erase_if(messageHandlers_, matches);
    std::erase(tokensDue_, id);
}

// Strict: the first unknown field or wrong type refuses the whole message. `out.message` is set
// only at the end, so a half-read message is never returned. All fields are optional, and `{}`
// gives a message with its default values.
PushService::Parsed PushService::Parse(std::string_view json) {
    using Json = nlohmann::ordered_json;
    Parsed out;
    Json doc;
    try {
        doc = Json::parse(json.begin(), json.end());
    } catch (const Json::exception& e) {
        out.error = std::string("not JSON: ") + e.what();
        return out;
    }
    if (!doc.is_object()) {
        out.error = "a message is a JSON object";
        return out;
    }
    PushMessage message;
    for (const auto& [key, value] : doc.items()) {
        if (key == "sender") {
            if (!value.is_string()) {
                out.error = "\"sender\" must be a text";
                return out;
            }
            message.from = value.get<std::string>();
        } else if (key == "opened") {
            if (!value.is_boolean()) {
                out.error = "\"opened\" must be true or false";
                return out;
            }
            message.notificationOpened = value.get<bool>();
        } else if (key == "data") {
            if (!value.is_object()) {
                out.error = "\"data\" must be an object of texts";
                return out;
            }
            for (const auto& [dataKey, dataValue] : value.items()) {
                if (!dataValue.is_string()) {
                    out.error = "\"data\" entry \"" + dataKey + "\" must be a text";
                    return out;
                }
                // The ordered JSON type keeps the entries in the order of the file.
                message.data.emplace_back(dataKey, dataValue.get<std::string>());
            }
        } else {
            out.error = "unknown field \"" + key + "\" (sender, opened and data are known)";
            return out;
        }
    }
    out.message = std::move(message);
    return out;
}

// Returns false when nobody listens. Because a copy of the list is walked, a handler removed by an
// earlier one still gets this message, and one added meanwhile starts with the next.
bool PushService::Deliver(const PushMessage& message) {
    if (messageHandlers_.empty()) return false;
    // A handler may unsubscribe while we call; call the ones subscribed now.
    const auto handlers = messageHandlers_;
    const MessageReceivedEvent event{message};
    for (const auto& [id, handler] : handlers) handler(*this, event);
    return true;
}

void PushService::DeliverDue() {
    if (!continuations_.empty()) {
        // Taken out of the member first: a continuation may ask for another check, which would
        // grow the list being walked. The new one waits for the next call.
        auto continuations = std::move(continuations_);
        continuations_.clear();
        for (auto& [continuation, status] : continuations) continuation(status);
    }

    if (!tokensDue_.empty()) {
        auto due = std::move(tokensDue_);
        tokensDue_.clear();
        for (SubscriptionId id : due) {
            // Looked up afresh for each id, since a handler called just before may have
            // unsubscribed this one.
            auto it = std::find_if(tokenHandlers_.begin(), tokenHandlers_.end(),
                                   [id](const auto& entry) { return entry.first == id; });
            if (it == tokenHandlers_.end()) continue;
            // A copy, so a handler that unsubscribes itself does not destroy the function while it
            // runs.
            const TokenHandler handler = it->second;
            handler(*this, token_);
        }
    }
}

bool PushService::ScanDue() {
    if (inboxDir_.empty() || messageHandlers_.empty()) return false;
    if (!started_) {
        // The watch starts before the first scan, so a file that lands between the two is
        // either seen by the scan or announced after it.
        started_ = true;
        std::string why;
        if (watch_ == Watch::Notices) notices_ = Notices::Start(inboxDir_, &why);
        if (!notices_)
            Log::Info("push: the inbox is scanned every " + std::to_string(kPollFrames) +
                      " frames" +
                      (why.empty() ? std::string() : " (no change notices: " + why + ")"));
    }
    if (notices_) {
        // Taken on a line of its own: inside the `||` a pending scan would skip the call, leave
        // the flag up and cause a second scan.
        const bool arrived = notices_->TakeArrival();
        const bool due = scanPending_ || arrived;
        scanPending_ = false;
        return due;
    }
    // Counts calls: with 3 left, the answers are no, no, yes, and then the count starts over.
    if (--framesToPoll_ > 0) return false;
    framesToPoll_ = kPollFrames;
    return true;
}

// Moves the file out of the inbox so that it is reported once and stays available for a look at
// what was wrong.
void PushService::Reject(const fs::path& file, const std::string& rawReason) {
    const fs::path rejected = inboxDir_ / kRejectedFolder;
    std::error_code ec;
    fs::create_directories(rejected, ec);
    // A rename would replace a file already kept under that name, so a free one is sought first: a
    // second a.json becomes a-1.json, the next a-2.json.
    fs::path target = rejected / file.filename();
    // symlink_status: a link already kept there is a name taken, wherever it points.
    for (int n = 1; fs::exists(fs::symlink_status(target, ec)); ++n)
        target =
            rejected / (file.stem().string() + "-" + std::to_string(n) + file.extension().string());
    fs::rename(file, target, ec);
    const std::string name = Printable(file.filename().string());
    const std::string reason = Printable(rawReason);
    if (ec) {
        Log::Error("push: rejected message " + name + ": " + reason +
                   " (could not move it aside: " + ec.message() + ")");
        // Still in the inbox, so its name is remembered; otherwise each scan would reject and log
        // it again.
        undeletable_.insert(file.filename().string());
        return;
    }
    Log::Error("push: rejected message " + name + ": " + reason + "; kept as " +
               Printable(target.string(), kLogLineBytes));
}

namespace {
// The message file's text, read through one descriptor that never follows a link and never
// waits on a pipe, so what is checked is what is read.
std::optional<std::string> ReadMessageFile(const fs::path& file, std::string* error) {
    // A link makes open fail with ELOOP, and a pipe without a writer opens at once instead of
    // waiting for one.
    const int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = errno == ELOOP ? "not a regular file (a link)"
                                : std::string("cannot read it: ") + std::strerror(errno);
        return std::nullopt;
    }
    // Closes the descriptor on every way out below.
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};
    struct stat info {};
    // Asks about the open descriptor, not the path, so swapping the file meanwhile makes no
    // difference.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        *error = "not a regular file";
        return std::nullopt;
    }
    const auto tooLarge =
        "larger than " + std::to_string(PushService::kMaxMessageBytes / 1024) + " KiB";
    if (static_cast<std::uintmax_t>(info.st_size) > PushService::kMaxMessageBytes) {
        *error = tooLarge;
        return std::nullopt;
    }
    // Read one byte past the limit: a file that grew since fstat is refused too.
    std::string text(PushService::kMaxMessageBytes + 1, '\0');
    std::size_t got = 0;
    // A read may return fewer bytes than asked for, so it repeats until the end of the file or a
    // full buffer. An interrupted read is simply tried again.
    while (got < text.size()) {
        const ssize_t n = read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *error = std::string("cannot read it: ") + std::strerror(errno);
            return std::nullopt;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > PushService::kMaxMessageBytes) {
        *error = tooLarge;
        return std::nullopt;
    }
    // Cuts off the unused zero bytes, which would otherwise follow the JSON text and make it
    // invalid.
    text.resize(got);
    return text;
}
}  // namespace

// Returns how many messages were delivered; rejected files do not count.
std::size_t PushService::PollInbox() {
    if (inboxDir_.empty() || messageHandlers_.empty()) return 0;
    std::error_code ec;
    // The names are collected first because the work below removes and moves files in the folder
    // being listed.
    std::vector<fs::path> files;
    for (fs::directory_iterator it(inboxDir_, ec), end; !ec && it != end; it.increment(ec)) {
        // Looks at the last extension only, so a writer can use a name like a.json.tmp until the
        // file is complete.
        if (it->path().extension() != ".json") continue;
        if (undeletable_.count(it->path().filename().string())) continue;
        files.push_back(it->path());
    }
    // The order is by text, not by number: 10.json comes before 9.json. Writers that need an order
    // should pad their numbers to the same width.
    std::sort(files.begin(), files.end());

    std::size_t delivered = 0;
    for (const fs::path& file : files) {
        std::string readError;
        auto bytes = ReadMessageFile(file, &readError);
        if (!bytes) {
            Reject(file, readError);
            continue;
        }
        Parsed parsed = Parse(*bytes);
        if (!parsed.message) {
            Reject(file, parsed.error);
            continue;
        }
        // Asked again for each file, as a handler may have unsubscribed during the last delivery.
        // The file has not been removed yet, so it is kept for later.
        if (!HasMessageHandlers()) {
            scanPending_ = true;  // a handler unsubscribed; the rest waits for the next one
            break;
        }
        // Removed before the handlers run, so a handler that fails or starts another poll does not
        // get the same message twice.
        std::error_code removeError;
        fs::remove(file, removeError);
        if (removeError) {
            Log::Error("push: delivered " + file.filename().string() +
                       " but cannot remove it: " + removeError.message());
            // The message is still delivered this once; remembering the name keeps later scans
            // from delivering it again.
            undeletable_.insert(file.filename().string());
        }
        Deliver(*parsed.message);
        ++delivered;
    }
    return delivered;
}

}  // namespace patrol
