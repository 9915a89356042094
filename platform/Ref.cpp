#include "platform/Ref.h"

#include <cstdlib>
#include <new>

namespace patrol {

namespace {
// The free slots as a stack in their own array, so the generations stay one dense array that
// the handle checks read.
struct HandleTable {
    std::uint32_t* next = nullptr;  // next free slot of each free slot
    std::uint32_t size = 0;         // slots handed out at least once
    std::uint32_t capacity = 0;
    std::uint32_t freeHead = UINT32_MAX;
};
constinit HandleTable gTable;

void Grow() {
    const std::uint32_t capacity = gTable.capacity ? gTable.capacity * 2 : 1024;
    // Each array is taken over as soon as it has moved, so a failed second step loses nothing.
    auto* generations = static_cast<std::uint32_t*>(
        std::realloc(detail::gHandleGenerations, capacity * sizeof(std::uint32_t)));
    if (!generations) throw std::bad_alloc();
    detail::gHandleGenerations = generations;
    auto* next =
        static_cast<std::uint32_t*>(std::realloc(gTable.next, capacity * sizeof(std::uint32_t)));
    if (!next) throw std::bad_alloc();
    gTable.next = next;
    gTable.capacity = capacity;
}
}  // namespace

namespace detail {
constinit std::uint32_t* gHandleGenerations = nullptr;
}  // namespace detail

Object::Object() {
    if (gTable.freeHead != UINT32_MAX) {
        slot_ = gTable.freeHead;
        gTable.freeHead = gTable.next[slot_];
    } else {
        if (gTable.size == gTable.capacity) Grow();
        slot_ = gTable.size++;
        detail::gHandleGenerations[slot_] = 0;
    }
    generation_ = detail::gHandleGenerations[slot_];
}

Object::~Object() {
    MarkDead();
    gTable.next[slot_] = gTable.freeHead;
    gTable.freeHead = slot_;
}

}  // namespace patrol
