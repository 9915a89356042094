#pragma once

#include <cassert>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/TypeInfo.h"

namespace patrol {

class SceneObject;
class Transform;
class Collider;
class Collider2D;
struct Collision;
struct Collision2D;

// Pointer (mouse or touch) event delivered to UI objects; positions in canvas pixels.
struct PointerEvent {
    Vector2 position;
    Vector2 delta;  // movement since the previous event of this pointer
    int pointerId = 0;
};

using RoutineId = std::uint64_t;

// Which of the per-frame hooks a component class overrides; the frame loop visits only those.
enum HookBits : std::uint8_t {
    kHookFrame = 1 << 0,
    kHookPhysicsStep = 1 << 1,
    kHookAfterFrame = 1 << 2,
    kHookAll = kHookFrame | kHookPhysicsStep | kHookAfterFrame,
};

// A behaviour attached to a scene object. The engine calls the hooks below; every hook is a
// no-op by default. When each one runs, and when destruction happens, is written once, at
// Engine::Frame (platform/Engine.h).
class Component : public Object {
public:
    Component();
    ~Component() override;

    using TypeTableOwner = Component;
    static const TypeInfo& StaticType();
    virtual const TypeInfo& GetType() const { return StaticType(); }

    // The object this component is attached to; null only for a detached component.
    SceneObject* OwnerOrNull() const { return owner_; }
    SceneObject& Owner() const;
    Transform& GetTransform() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object active in hierarchy: the state in which hooks run.
    bool IsActiveAndEnabled() const {
        assert(ActiveCacheHolds());
        return enabled_ && owner_ && !destroyQueued_ && hierarchyActive_;
    }
    // Destroyed already, its memory going at the end of the traversal: lookups skip it.
    bool DestroyQueued() const { return destroyQueued_; }

    // ---- hooks ----
    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    virtual void OnFirstFrame() {}
    virtual void OnFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnAfterFrame() {}
    virtual void OnDestroyed() {}

    // Trigger reports: `other` is the collider that touched this object's trigger (or the
    // trigger this object's collider touched). Stay repeats on every physics step while inside.
    virtual void OnTriggerEntered(Collider& /*other*/) {}
    virtual void OnTriggerStaying(Collider& /*other*/) {}
    virtual void OnTriggerExited(Collider& /*other*/) {}
    virtual void OnCollisionEntered(const Collision& /*collision*/) {}
    virtual void OnCollisionExited(const Collision& /*collision*/) {}
    virtual void OnCollisionEntered2D(const Collision2D& /*collision*/) {}
    virtual void OnTriggerEntered2D(Collider2D& /*other*/) {}

    // UI pointer hooks. Only components that answer HandlesPointer() receive them; the event
    // goes to the nearest such object from the hit object up to its canvas.
    virtual bool HandlesPointer() const { return false; }
    virtual void OnPointerDown(const PointerEvent& /*e*/) {}
    virtual void OnPointerUp(const PointerEvent& /*e*/) {}
    virtual void OnPointerClick(const PointerEvent& /*e*/) {}
    virtual void OnDrag(const PointerEvent& /*e*/) {}

    // ---- named operations ----
    // Runs the named operation of this component's class; false when it has none.
    bool CallOperation(std::string_view name, std::optional<int> argument = std::nullopt);
    // Delayed call of one of this component's operations after `seconds` of scaled time. The
    // operation must be registered (an unknown one is refused and logged at once); declare the
    // name in the class's table with Invokes() so the scene check covers it.
    void Invoke(std::string_view operation, float seconds);
    void InvokeRepeating(std::string_view operation, float seconds, float repeatSeconds);
    void CancelInvoke(std::string_view operation);
    void CancelInvoke();
    bool IsInvoking(std::string_view operation) const;

    // ---- timed routines ----
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    std::size_t RoutineCount() const;

    // Overridden per-frame hooks of T, found at compile time: &T::OnFrame names Component's
    // member unless T or one of its bases between overrides it.
    template <class T>
    static constexpr std::uint8_t HookMaskOf() {
        std::uint8_t mask = 0;
        if (!std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>) mask |= kHookFrame;
        if (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>)
            mask |= kHookPhysicsStep;
        if (!std::is_same_v<decltype(&T::OnAfterFrame), void (Component::*)()>)
            mask |= kHookAfterFrame;
        return mask;
    }
    std::uint8_t HookMask() const { return hooks_; }

private:
    friend class SceneObject;
    friend class Scene;
    friend class Engine;

    struct RoutineSlot {
        RoutineId id = 0;
        Routine routine;
        bool stopped = false;
    };
    // Resumes the routines now due: with `endOfFrame`, those waiting for the end of the frame;
    // otherwise those waiting for a time or the next frame. Returns false once none are left.
    bool ResumeRoutines(bool endOfFrame);
    void PruneRoutines();
    // Routines keep running while the component is disabled, but not once its object is
    // inactive or being destroyed.
    bool RoutinesMayRun() const;
    // Whether `hierarchyActive_` still says what the owner's chain of parents says.
    bool ActiveCacheHolds() const;

    SceneObject* owner_ = nullptr;
    std::uint8_t hooks_ = kHookAll;  // set from the concrete class when added to an object
    bool enabled_ = true;
    bool hierarchyActive_ = false;  // copy of the owner's ActiveInHierarchy(), kept by the owner
    bool created_ = false;          // OnCreated has run
    bool started_ = false;          // OnFirstFrame has run
    bool wasEnabled_ = false;       // OnEnabled has run without a matching OnDisabled
    bool destroyQueued_ = false;
    bool routinesListed_ = false;  // registered with the engine's routine list
    int resumeDepth_ = 0;
    std::vector<RoutineSlot> routines_;
};

// `c` as a `T`, or null. A class that keeps its own type table is recognised by comparing
// table addresses up its chain of bases: lookups by type run on every frame, and a failed
// dynamic_cast at each component of each object looked at cost more than what was looked for.
template <class T>
concept KeepsOwnTypeTable = requires {
    typename T::TypeTableOwner;
}
&&std::is_same_v<typename T::TypeTableOwner, T>;

template <class T>
T* ComponentAs(Component* c) {
    if constexpr (KeepsOwnTypeTable<T>) {
        const TypeInfo* want = &T::StaticType();
        for (const TypeInfo* t = &c->GetType(); t; t = t->Base())
            if (t == want) {
                assert(dynamic_cast<T*>(c) && "a type table names a base its class lacks");
                return static_cast<T*>(c);
            }
        assert(!dynamic_cast<T*>(c) && "a type table leaves out a base of its class");
        return nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}

}  // namespace patrol
