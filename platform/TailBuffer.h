#pragma once

#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace patrol {

// The newest entries of an endless stream (log lines, events, ad requests), so a session of
// any length holds a fixed amount: at most `capacity` entries, the oldest dropped first. The
// files on disk keep everything; this is what the console and the tests look at. A reader
// takes what arrived since it last looked; entries dropped before it looked are counted.
template <class T>
class TailBuffer {
public:
    explicit TailBuffer(std::size_t capacity) : capacity_(capacity < 2 ? 2 : capacity) {}

    void Push(T value) {
        if (items_.size() >= capacity_) DropOldestHalf();
        items_.push_back(std::move(value));
    }
    const std::vector<T>& Items() const { return items_; }
    // Entries pushed since the previous call and still held.
    std::vector<T> TakeNew() {
        std::vector<T> out(items_.begin() + static_cast<std::ptrdiff_t>(cursor_), items_.end());
        cursor_ = items_.size();
        return out;
    }
    // Entries dropped before TakeNew saw them, over the whole run.
    std::size_t DroppedUnread() const { return droppedUnread_; }
    void Clear() {
        items_.clear();
        cursor_ = 0;
    }
    std::size_t Capacity() const { return capacity_; }

private:
    // Half at a time, so a push costs O(1) on average and the vector never reallocates.
    void DropOldestHalf() {
        const std::size_t drop = items_.size() - capacity_ / 2;
        items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(drop));
        if (cursor_ >= drop) {
            cursor_ -= drop;
        } else {
            droppedUnread_ += drop - cursor_;
            cursor_ = 0;
        }
    }

    std::size_t capacity_;
    std::vector<T> items_;
    std::size_t cursor_ = 0;
    std::size_t droppedUnread_ = 0;
};

}  // namespace patrol
