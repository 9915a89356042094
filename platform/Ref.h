#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

namespace patrol {

// Base of everything a handle can point at (scene objects, components). The life token flips
// to false the moment destruction is requested, so a stale handle reads as empty at once,
// even though the memory is only released after the current traversal.
class Object {
public:
    Object() : alive_(std::make_shared<bool>(true)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { *alive_ = false; }

    bool IsAlive() const { return *alive_; }
    std::weak_ptr<const bool> LifeToken() const { return alive_; }

    // Runtime only: the object is being destroyed; every handle to it reads empty from now on.
    void MarkDead() { *alive_ = false; }

private:
    std::shared_ptr<bool> alive_;
};

// Checked, non-owning handle. Everything that can outlive its target (delayed calls, routines,
// tween callbacks, scene references between objects) holds one of these, never a raw pointer.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target) alive_ = static_cast<const Object*>(target)->LifeToken();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The target, or nullptr when it was never set or has been destroyed.
    T* Get() const {
        if (!ptr_) return nullptr;
        auto token = alive_.lock();
        return token && *token ? ptr_ : nullptr;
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
    std::weak_ptr<const bool> alive_;
};

}  // namespace patrol
