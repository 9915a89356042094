#pragma once

#include <atomic>

namespace patrol::test {

// While it lives, every SQLite file opened in the process goes through a thin layer over the
// system's own that can slow down each data sync or fail the next writes, the way a slow disk,
// a disk that fills for a moment or one I/O error would. One at a time; thread-safe.
class SqliteFaults {
public:
    SqliteFaults();
    ~SqliteFaults();
    SqliteFaults(const SqliteFaults&) = delete;
    SqliteFaults& operator=(const SqliteFaults&) = delete;

    enum class Fault { None, DiskFull, IoError };
    // The next `count` writes to any file fail as `fault` would (count < 0: until cleared).
    void FailWrites(Fault fault, int count);
    void Clear() { FailWrites(Fault::None, 0); }
    void SetSyncDelayMs(int ms) { syncDelayMs.store(ms); }

    std::atomic<int> syncDelayMs{0};
    std::atomic<int> failuresLeft{0};
    std::atomic<Fault> fault{Fault::None};
    std::atomic<int> syncs{0};   // data syncs so far
    std::atomic<int> failed{0};  // writes failed so far
};

}  // namespace patrol::test
