#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace patrol {

namespace detail {
// One generation per handle slot, for the whole process. A slot's generation moves on the moment
// its object's destruction is requested, so every handle taken before reads empty at once; the
// slot is reused only after the object's memory is gone, and the next object starts from that
// newer generation, so an old handle never matches it. The engine is single-threaded, so a
// plain load and compare is the whole check. The table is never torn down: handles held by
// statics may still be read after the last scene is gone.
extern std::uint32_t* gHandleGenerations;
}  // namespace detail

// Base of everything a handle can point at (scene objects, components). Each one takes a slot of
// the handle table for its lifetime.
class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    bool IsAlive() const { return detail::gHandleGenerations[slot_] == generation_; }

    // Runtime only: the object is being destroyed; every handle to it reads empty from now on.
    void MarkDead() {
        if (IsAlive()) ++detail::gHandleGenerations[slot_];
    }

    std::uint32_t HandleSlot() const { return slot_; }
    std::uint32_t HandleGeneration() const { return generation_; }

private:
    std::uint32_t slot_;
    std::uint32_t generation_;
};

// Checked, non-owning handle. Everything that can outlive its target (delayed calls, routines,
// tween callbacks, scene references between objects) holds one of these, never a raw pointer.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (!target) return;
        const Object* o = static_cast<const Object*>(target);
        slot_ = o->HandleSlot();
        generation_ = o->HandleGeneration();
        // A handle taken after the destroy request is empty from the start.
        if (!o->IsAlive()) ptr_ = nullptr;
    }
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The target, or nullptr when it was never set or has been destroyed.
    T* Get() const {
        return ptr_ && detail::gHandleGenerations[slot_] == generation_ ? ptr_ : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* p = Get();
        assert(p && "dereferencing an empty or destroyed Ref: check it first");
        return p;
    }
    T& operator*() const { return *operator->(); }

    // Identity comparison; two empty handles are equal, a destroyed target equals empty.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    T* ptr_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace patrol
