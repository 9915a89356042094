/*
 * Keeps settings in an in-memory map that answers reads, and carries writes to an SQLite file on a
 * thread of its own. A write changes the map first, then goes into a queue as a numbered job; the
 * writer takes jobs in that order and publishes the last number it finished, which is what waiting
 * callers watch. When the file stops taking writes, the writer collects the ops by key and tries
 * again later. The two threads share the queue, results and reports under one mutex, while the map
 * belongs to the caller and the file to the writer. Opening, with any recovery, has to finish
 * before the thread starts, because it touches both sides without a lock.
 */
#include "platform/Settings.h"

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ProcessState.h"
#include "platform/SettingsFile.h"

namespace patrol {

namespace fs = std::filesystem;
namespace sf = settings_file;
using Op = Settings::Changes::Op;

namespace {
// Every commit that reached the file, across the process: tests stop a child at one of them.
struct CommitCount {
    std::mutex mutex;
    Settings::CommitHook hook;
    std::uint64_t count = 0;
};
CommitCount& Commits() {
    // Function-local statics are built on first use, so the reset is registered once, when the
    // first commit is counted or a hook is set. The reset lambda needs no capture because the
    // counter is static.
    static CommitCount commits;
    static const bool registered = [] {
        RegisterProcessReset([] {
            const std::lock_guard lock(commits.mutex);
            commits.hook = nullptr;
            commits.count = 0;
        });
        return true;
    }();
    (void)registered;
    return commits;
}

void CountCommit() {
    // The hook is copied under the lock and called after it is released, so a hook that itself
    // calls SetCommitHook does not deadlock on this mutex. The index is taken in the same locked
    // block, so two stores committing at once get different numbers.
    CommitCount& commits = Commits();
    Settings::CommitHook hook;
    std::uint64_t index = 0;
    {
        const std::lock_guard lock(commits.mutex);
        index = ++commits.count;
        hook = commits.hook;
    }
    if (hook) hook(index);
}

// The result is marked not stored either way; pending tells whether the write was still handed to
// the writer, as for a queued write, or has already been dealt with.
WriteResult Unsaved(const std::string& reason, bool pending) {
    return {false, pending, "progress cannot be saved: " + reason};
}
}  // namespace

// The values the game reads, and the thread that takes writes to the file in their order.
struct Settings::Store {
    struct Job {
        std::vector<Op> ops;
        std::uint64_t seq = 0;
        bool waited = false;  // someone waits for its result
    };
    // For the caller's thread: a log line, a notice and the new reason the store is unsaved.
    struct Report {
        Log::Level level;
        std::string line;
        std::string notice;
        // Three cases: nullopt leaves the caller's reason as it was, an empty string clears it
        // because saving works again, and any other text replaces it.
        std::optional<std::string> reason;
    };

    // The caller's thread only.
    sf::Values values;
    // Number of the newest job, starting at 1 for the first. Together with lastDone it tells what
    // is outstanding, since jobs finish in number order.
    std::uint64_t lastQueued = 0;
    std::uint64_t revision = 0;  // changes of `values` since the store opened

    // Shared, under `mutex`.
    std::mutex mutex;
    std::condition_variable wake;      // a job or the stop, for the writer
    std::condition_variable finished;  // a job done, for a waiting caller
    std::deque<Job> queue;
    std::uint64_t lastDone = 0;
    std::map<std::uint64_t, WriteResult> results;  // of waited jobs, until taken
    std::vector<Report> reports;
    // Lets the caller's thread skip the mutex when there is nothing to collect. It can briefly be
    // true with an empty list, which costs one needless look.
    std::atomic<bool> hasReports{false};
    bool stop = false;

    // The writing thread only (and the opening, before it starts).
    fs::path path;
    std::unique_ptr<sf::File> file;
    // Removals are held here too, as ops, so that a key deleted while the file was unavailable is
    // also deleted from the file later.
    std::map<std::string, Op, std::less<>> kept;  // what the file has not taken, last op per key
    std::string reason;                           // why it takes no writes; "" while it does
    bool backUp = false;                          // a last good copy is due
    bool retry = true;  // false: what is kept is never written (the store could not be read)
    std::thread thread;

    void Tell(Log::Level level, std::string line, std::string notice,
              std::optional<std::string> newReason) {
        {
            const std::lock_guard lock(mutex);
            reports.push_back({level, std::move(line), std::move(notice), std::move(newReason)});
        }
        // Set after the push, with release order. TakeReports clears the flag inside its locked
        // block, so a report pushed after that block sets it again and is not missed.
        hasReports.store(true, std::memory_order_release);
    }

    void Keep(const std::vector<Op>& ops) {
        // A later op replaces the earlier one: Coins=5 followed by Coins=7 leaves one op with 7.
        // With one op per key, writing them back in key order instead of arrival order gives the
        // same values.
        for (const Op& op : ops) kept.insert_or_assign(op.key, op);
    }

    // Leaves a non-empty reason, which is what switches Run from one commit per job to keeping and
    // retrying. The file object stays open and WriteBack uses it again.
    void StopSaving(const sf::Failure& failure) {
        reason = sf::ReasonFor(failure, path);
        Tell(Log::Level::Error,
             "settings: progress cannot be saved: " + reason + " (" + failure.message + "); " +
                 path.string() + " is left as it is and progress is kept in memory",
             "Progress cannot be saved: " + reason, reason);
    }

    // Applies one job as one commit. A refused job is reported and dropped from further tries
    // while saving goes on; any other failure keeps the job's ops and stops saving. The ops must
    // be kept before the next WriteBack, which writes from kept alone.
    WriteResult Write(const Job& job) {
        if (std::optional<sf::Failure> failure = file->Apply(job.ops)) {
            if (failure->Refused()) {
                // Trying again would be refused again and hold back every later write.
                std::string keys;
                for (const Op& op : job.ops) keys += (keys.empty() ? "" : ", ") + op.key;
                Tell(Log::Level::Error,
                     "settings: the file refused the write of " + keys + ": " + failure->message +
                         "; kept in memory only",
                     {}, std::nullopt);
                return {false, false, failure->message};
            }
            Keep(job.ops);
            StopSaving(*failure);
            return {false, false, failure->message};
        }
        CountCommit();
        return {};
    }

    // Tries the file again; on success everything kept goes into it in one transaction.
    WriteResult WriteBack() {
        // Failures in this method return the existing reason without a report, so a store that
        // stays blocked for a minute does not log at every retry.
        if (!retry) return Unsaved(reason, false);
        // No file object exists when the opening failed. After a failed write it is still there,
        // and the ops go straight to it.
        if (!file) {
            sf::RepairLeftovers(path);
            std::optional<sf::Failure> failure;
            file = sf::File::Open(path, failure);
            if (!file) return Unsaved(reason, false);
        }
        std::vector<Op> ops;
        ops.reserve(kept.size());
        for (const auto& entry : kept) ops.push_back(entry.second);
        // Nothing may be kept if the opening failed and no write has come since; then a successful
        // open is enough to resume, and no commit is counted.
        if (!ops.empty()) {
            if (file->Apply(ops)) return Unsaved(reason, false);
            CountCommit();
        }
        // Reached only once the ops are in the file; the early returns above leave kept whole for
        // the next try.
        kept.clear();
        reason.clear();
        Tell(Log::Level::Info,
             "settings: " + path.string() + " takes writes again; wrote back " +
                 std::to_string(ops.size()) + " value(s) kept in memory",
             "Progress is saved again", std::string());
        return {};
    }

    void BackUp() {
        fs::path target = path;
        target += kLastGoodSuffix;
        if (std::string error = file->BackUpTo(target); !error.empty())
            Tell(Log::Level::Error,
                 "settings: no last good copy made at " + target.string() + ": " + error, {},
                 std::nullopt);
    }

    void Run() {
        // Runs before the first job and without the mutex, so the copy holds the state the opening
        // found and callers can queue meanwhile.
        if (backUp && file) BackUp();
        std::unique_lock lock(mutex);
        for (;;) {
            // Only this thread changes the reason once it runs, so the value holds for the whole
            // round, including the stretches where the mutex is released.
            const bool saving = reason.empty();
            const auto ready = [&] { return stop || !queue.empty(); };
            if (saving || !retry)
                wake.wait(lock, ready);
            else
                wake.wait_for(lock, std::chrono::milliseconds(kRetryMs), ready);
            // With saving on, or with retry off, an empty queue here means stop was set. Stop does
            // not cut the queue short: jobs still in it are handled in earlier rounds, and the
            // loop ends only when it is empty.
            if (queue.empty()) {
                // The timer, and a last try at the end when something is kept.
                if (!saving && (!stop || !kept.empty())) {
                    // The mutex is released around disk work so that a caller can queue a write
                    // while a slow commit runs.
                    lock.unlock();
                    WriteBack();
                    lock.lock();
                }
                if (stop) break;
                continue;
            }
            // While the file takes writes each job is one commit; while it does not, every job
            // waiting joins what is kept and one try covers them all.
            std::vector<Job> batch;
            // Takes one job while saving and the whole queue otherwise. Three queued jobs thus
            // become three commits in the first case and a single attempt in the second.
            do {
                batch.push_back(std::move(queue.front()));
                queue.pop_front();
            } while (!saving && !queue.empty());
            lock.unlock();
            WriteResult result;
            if (saving) {
                result = Write(batch.front());
            } else {
                for (const Job& job : batch) Keep(job.ops);
                result = WriteBack();
            }
            lock.lock();
            // All jobs of a batch share one outcome. Results are stored for waited jobs only, as
            // nobody would remove the others from the map.
            for (const Job& job : batch)
                if (job.waited) results[job.seq] = result;
            // Must change in the same locked stretch that stores the results, since a waiter looks
            // its result up as soon as it sees this number. After a batch of jobs 4, 5 and 6 it
            // becomes 6, which also releases the caller waiting for 5.
            lastDone = batch.back().seq;
            finished.notify_all();
        }
    }
};

Settings::Changes& Settings::Changes::SetInt(std::string_view key, int value) {
    // Ops are appended without merging, so order alone decides between two writes to one key. The
    // key is copied, so the caller's view need not outlive the call.
    ops_.push_back({Op::Kind::Int, std::string(key), value, {}});
    return *this;
}
Settings::Changes& Settings::Changes::SetString(std::string_view key, std::string_view value) {
    ops_.push_back({Op::Kind::Text, std::string(key), 0, std::string(value)});
    return *this;
}
Settings::Changes& Settings::Changes::Remove(std::string_view key) {
    ops_.push_back({Op::Kind::Remove, std::string(key), 0, {}});
    return *this;
}

Settings::Settings(const fs::path& dataDir) : store_(std::make_unique<Store>()) {
    // With no directory there is no file and no thread. The other methods recognise this store by
    // its thread not being joinable.
    if (dataDir.empty()) {
        path_ = ":memory:";
        return;
    }
    std::error_code ec;
    // This overload reports through the error code instead of throwing; the code is not read, and
    // Open deals with the path as it finds it.
    fs::create_directories(dataDir, ec);
    path_ = dataDir / kFileName;
    store_->path = path_;
    Open();
    // The thread holds a plain pointer to the Store, which stays valid because the destructor
    // joins before store_ is released.
    store_->thread = std::thread([store = store_.get()] { store->Run(); });
}

Settings::~Settings() {
    if (store_->thread.joinable()) {
        {
            // Setting stop under the mutex keeps the wake-up from falling between the writer's
            // check of its condition and its wait.
            const std::lock_guard lock(store_->mutex);
            store_->stop = true;
        }
        store_->wake.notify_one();
        store_->thread.join();
    }
    // After the join no more reports can come, so this hands over those of the final write attempt
    // too.
    DeliverReports();
}

void Settings::Open() {
    Store& s = *store_;
    const std::string blocker = sf::RepairLeftovers(path_);
    std::optional<sf::Failure> failure;
    s.file = sf::File::Open(path_, failure);
    if (s.file) {
        s.values = s.file->ReadAll();
        // Set only when the file opened without recovery, so a run that had to recover does not
        // replace the existing last good copy.
        s.backUp = true;
        return;
    }
    if (failure->Damaged()) return Recover();
    std::optional<sf::Values> read = sf::ReadWhatCan(path_);
    // Progress made on defaults must not be written over a store that is there but could not
    // be read: then this run stays in memory to the end.
    std::error_code ec;
    // Retrying is allowed if the contents were read, or if the file certainly does not exist. A
    // file that exists but gave nothing, or whose existence could not be checked, turns it off.
    s.retry = read.has_value() || (!fs::exists(path_, ec) && !ec);
    s.values = read.value_or(sf::Values{});
    KeepInMemory(sf::ReasonFor(*failure, path_), failure->message, blocker);
}

// Gathers the readable values before moving the file, then fills a new file from them. If the
// move, the new file or its first write fails, the values still serve from memory.
void Settings::Recover() {
    Store& s = *store_;
    sf::Values kept = sf::ReadWhatCan(path_).value_or(sf::Values{});
    std::string outcome = "kept the " + std::to_string(kept.size()) + " key(s) that could be read";
    if (kept.empty()) {
        fs::path lastGood = path_;
        lastGood += kLastGoodSuffix;
        std::error_code ec;
        if (fs::is_regular_file(lastGood, ec))
            kept = sf::ReadWhatCan(lastGood).value_or(sf::Values{});
        outcome = kept.empty()
                      ? "nothing could be read of it, and no last good copy either; "
                        "started with defaults"
                      : "nothing could be read of it; started from the last good copy " +
                            lastGood.string() + " (" + std::to_string(kept.size()) + " key(s))";
    }

    // The damaged file goes aside with its journal, so it can still be opened as it was.
    std::error_code ec;
    // Looks for a free name: if .damaged-1 exists, .damaged-2 is tried. A name that cannot be
    // checked is skipped as well, so nothing is renamed over an older damaged file. A failed
    // rename ends the search with movedAside_ still empty, which the code below tests.
    for (int n = 1; n < 10000; ++n) {
        fs::path aside = path_;
        aside += ".damaged-" + std::to_string(n);
        std::error_code existsError;
        if (fs::exists(aside, existsError) || existsError) continue;
        fs::rename(path_, aside, ec);
        if (ec) break;
        movedAside_ = aside;
        // SQLite finds these companions by the database's name plus the suffix, so they are
        // renamed to match. Left behind, they would sit beside the new database under its name.
        for (const char* suffix : {"-wal", "-shm"}) {
            fs::path from = path_, to = aside;
            from += suffix;
            to += suffix;
            std::error_code moveError;
            if (fs::exists(from, moveError)) fs::rename(from, to, moveError);
        }
        break;
    }
    s.values = kept;
    if (Engine* e = Engine::TryGet())
        e->App().ShowNotice("Your saved progress was damaged; what could be read was kept");
    if (movedAside_.empty()) {
        Log::Error("settings: " + path_.string() + " is damaged and could not be moved aside; " +
                   outcome + ", in memory");
        KeepInMemory(
            sf::ReasonFor(sf::Failure{SQLITE_CORRUPT, ec.value(), "damaged", false}, path_),
            ec.message(), {});
        return;
    }
    Log::Error("settings: " + path_.string() + " is not a valid settings database; moved it to " +
               movedAside_.string() + "; " + outcome);
    std::optional<sf::Failure> failure;
    s.file = sf::File::Open(path_, failure);
    if (!s.file) return KeepInMemory(sf::ReasonFor(*failure, path_), failure->message, {});
    // Text wins when an entry has both forms, and an entry with neither is not carried over.
    std::vector<Op> ops;
    for (const auto& [key, value] : kept) {
        if (value.text)
            ops.push_back({Op::Kind::Text, key, 0, *value.text});
        else if (value.asInt)
            ops.push_back({Op::Kind::Int, key, *value.asInt, {}});
    }
    if (std::optional<sf::Failure> written = s.file->Apply(ops)) {
        // The writer is not running yet, so its fields can be set directly. Dropping the file
        // object makes the first WriteBack open the path anew, with these ops waiting in kept.
        s.Keep(ops);
        s.file.reset();
        KeepInMemory(sf::ReasonFor(*written, path_), written->message, {});
    }
}

void Settings::KeepInMemory(const std::string& reason, const std::string& message,
                            const std::string& blocker) {
    // The reason is set twice because each thread reads its own copy: unsavedReason_ for callers,
    // the store's for the writer, which then starts in retry mode.
    unsavedReason_ = reason;
    store_->reason = reason;
    const std::string named = blocker.empty() ? "" : " (" + blocker + ")";
    Log::Error("settings: progress cannot be saved: " + reason + " (" + message + "); " +
               path_.string() + " is left as it is and progress is kept in memory" +
               (blocker.empty() ? "" : "; " + blocker + " beside it is write-protected"));
    if (Engine* e = Engine::TryGet())
        e->App().ShowNotice("Progress cannot be saved: " + reason + named);
}

void Settings::DeliverReports() const {
    // Every frame asks; the rest is a call of its own, so a frame without reports pays only this.
    if (store_->hasReports.load(std::memory_order_acquire)) TakeReports();
}

void Settings::TakeReports() const {
    std::vector<Store::Report> reports;
    {
        const std::lock_guard lock(store_->mutex);
        // Swapping empties the shared list in one short step, so logging and notices run without
        // holding up the writer.
        reports.swap(store_->reports);
        store_->hasReports.store(false, std::memory_order_relaxed);
    }
    for (Store::Report& r : reports) {
        if (r.level == Log::Level::Error)
            Log::Error(r.line);
        else
            Log::Info(r.line);
        if (r.reason) unsavedReason_ = *r.reason;
        if (Engine* e = Engine::TryGet(); e && !r.notice.empty())
            e->App().ShowNotice(std::move(r.notice));
    }
}

const std::string& Settings::UnsavedReason() const {
    DeliverReports();
    return unsavedReason_;
}

// Returns at once for a queued write and after the commit or failure for a waited one. The map is
// changed before anything else, so reads see the new value even if the file never takes it. A
// group of three ops raises the revision by one.
WriteResult Settings::Enqueue(const Changes& changes, bool wait) {
    DeliverReports();
    Store& s = *store_;
    for (const Op& op : changes.Ops()) sf::ApplyToValues(s.values, op);
    if (!changes.Empty()) ++s.revision;
    if (!s.thread.joinable()) return {};
    // An empty group takes no number and wakes nobody; it only tells whether the store is known to
    // be unsaved.
    if (changes.Empty())
        return unsavedReason_.empty() ? WriteResult{} : Unsaved(unsavedReason_, false);
    const std::uint64_t seq = ++s.lastQueued;
    {
        const std::lock_guard lock(s.mutex);
        s.queue.push_back({changes.Ops(), seq, wait});
    }
    s.wake.notify_one();
    // Judged by the last report delivered to this thread, so a failure the writer has not reported
    // yet shows up in a later call.
    if (!wait)
        return unsavedReason_.empty() ? WriteResult{true, true, {}} : Unsaved(unsavedReason_, true);
    WriteResult result;
    {
        std::unique_lock lock(s.mutex);
        // The comparison is "at least", because a batch can move lastDone past this number in one
        // step.
        s.finished.wait(lock, [&] { return s.lastDone >= seq; });
        auto it = s.results.find(seq);
        result = std::move(it->second);
        s.results.erase(it);
    }
    DeliverReports();
    return result;
}

void Settings::Flush() {
    Store& s = *store_;
    if (s.thread.joinable()) {
        std::unique_lock lock(s.mutex);
        // Earlier jobs count as finished whether they were written, refused or kept in memory, so
        // this also returns while the store is not saving.
        s.finished.wait(lock, [&] { return s.lastDone >= s.lastQueued; });
    }
    DeliverReports();
}

std::uint64_t Settings::PendingWrites() const {
    const Store& s = *store_;
    if (!s.thread.joinable()) return 0;
    const std::lock_guard lock(store_->mutex);
    // With 7 jobs queued and 5 finished this gives 2. Both start at 0 and lastDone follows
    // lastQueued, so the difference does not wrap.
    return s.lastQueued - s.lastDone;
}

WriteResult Settings::SetIntValue(std::string_view key, int value) {
    return CommitChanges(Changes().SetInt(key, value));
}
WriteResult Settings::SetStringValue(std::string_view key, std::string_view value) {
    return CommitChanges(Changes().SetString(key, value));
}
WriteResult Settings::CommitChanges(const Changes& changes) {
    return Enqueue(changes, true);
}
WriteResult Settings::QueueChanges(const Changes& changes) {
    return Enqueue(changes, false);
}

int Settings::GetIntValue(std::string_view key, int defaultValue) const {
    DeliverReports();
    const auto it = store_->values.find(key);
    // An entry without an integer form gives the default, just like a missing key.
    return it != store_->values.end() && it->second.asInt ? *it->second.asInt : defaultValue;
}

std::string Settings::GetStringValue(std::string_view key, std::string_view defaultValue) const {
    DeliverReports();
    const auto it = store_->values.find(key);
    return it != store_->values.end() && it->second.text ? *it->second.text
                                                         : std::string(defaultValue);
}

char Settings::KindOf(std::string_view key) const {
    const auto it = store_->values.find(key);
    if (it == store_->values.end()) return 0;
    // Text is tested first, matching the order used when recovered values are written. The integer
    // answer depends on intColumn, not on asInt, which GetIntValue reads.
    if (it->second.text) return 's';
    return it->second.intColumn ? 'i' : 0;
}

std::uint64_t Settings::RevisionValue() const {
    return store_->revision;
}
std::uint64_t Settings::Revision() {
    return Engine::Get().Settings().RevisionValue();
}

int Settings::GetInt(std::string_view key, int defaultValue) {
    return Engine::Get().Settings().GetIntValue(key, defaultValue);
}
WriteResult Settings::SetInt(std::string_view key, int value) {
    // The static writes queue and return, so a true result means accepted for writing, not yet
    // committed.
    return Engine::Get().Settings().QueueChanges(Changes().SetInt(key, value));
}
std::string Settings::GetString(std::string_view key, std::string_view defaultValue) {
    return Engine::Get().Settings().GetStringValue(key, defaultValue);
}
WriteResult Settings::SetString(std::string_view key, std::string_view value) {
    return Engine::Get().Settings().QueueChanges(Changes().SetString(key, value));
}
WriteResult Settings::Commit(const Changes& changes) {
    return Engine::Get().Settings().QueueChanges(changes);
}

void Settings::SetCommitHook(CommitHook hook) {
    CommitCount& commits = Commits();
    const std::lock_guard lock(commits.mutex);
    // Takes effect from the next counted commit. A commit that has already copied the old hook may
    // still call it after this returns; an empty function turns the calls off while counting goes
    // on.
    commits.hook = std::move(hook);
}

}  // namespace patrol
