/*
 * Carries the run-time side of a component: switching it on and off with paired hooks, calling
 * operations by name at once or through the engine's delayed calls, and stepping its coroutines.
 * StartRoutine runs a body to its first suspension and lists the component with the engine, whose
 * frame then calls ResumeRoutines for ordinary waits and again for the end of the frame. Stopping
 * a routine just flags its slot; PruneRoutines erases flagged and finished slots once no body of
 * this component is executing.
 */
#include "platform/Component.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/ProcessState.h"
#include "platform/SceneObject.h"

namespace patrol {

// Rethrowing recovers the exception's type for the message. Nothing escapes into resume(), so the
// decrement of resumeDepth_ after each resume still runs.
void Routine::promise_type::unhandled_exception() noexcept {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(std::string("routine ended by an error: ") + e.what());
    } catch (...) {
        Log::Error("routine ended by an unknown error");
    }
}

namespace detail {
double ScaledNow() {
    return Engine::Get().Clock().time;
}
double UnscaledNow() {
    return Engine::Get().Clock().unscaledTime;
}
std::uint64_t FrameNow() {
    return Engine::Get().Clock().frameCount;
}
}  // namespace detail

const TypeInfo& Component::StaticType() {
    static const TypeInfo info("Component", nullptr);
    return info;
}

Component::Component() = default;
Component::~Component() = default;

SceneObject& Component::Owner() const {
    assert(owner_ && "this component is detached; use OwnerOrNull() where that can happen");
    return *owner_;
}

Transform& Component::GetTransform() const {
    return Owner().transform();
}

// A detached or queued component passes whatever the cache says, since IsActiveAndEnabled() is
// false for it anyway.
bool Component::ActiveCacheHolds() const {
    return !owner_ || destroyQueued_ || hierarchyActive_ == owner_->ActiveInHierarchy();
}

bool Component::RoutinesMayRun() const {
    return owner_ && !destroyQueued_ && owner_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Outside a live, active hierarchy the flag is recorded and no hook runs.
    if (!owner_ || !owner_->GetScene().Live() || !owner_->ActiveInHierarchy() || destroyQueued_)
        return;
    if (enabled) {
        if (!created_) {
            // Set before the hook, so a SetEnabled call inside OnCreated cannot run it a second
            // time.
            created_ = true;
            owner_->GetScene().MarkHooksDirty();
            OnCreated();
        }
        // OnCreated may have changed the state. If it disabled the component, enabled_ is false
        // and OnEnabled is skipped; if it disabled and re-enabled it, the nested call has already
        // run OnEnabled and set wasEnabled_.
        if (enabled_ && !wasEnabled_) {
            wasEnabled_ = true;
            OnEnabled();
        }
    } else if (wasEnabled_) {
        wasEnabled_ = false;
        OnDisabled();
    }
}

bool Component::CallOperation(std::string_view name, std::optional<int> argument) {
    const OperationInfo* op = GetType().FindOperation(name);
    if (!op) return false;
    // An operation cannot tell a missing argument from an explicit 0.
    op->call(*this, argument.value_or(0));
    return true;
}

void Component::Invoke(std::string_view operation, float seconds) {
    Engine::Get().ScheduleCall(*this, operation, seconds, 0.f);
}

void Component::InvokeRepeating(std::string_view operation, float seconds, float repeatSeconds) {
    // Each due time is counted from the previous due time, not from the frame that ran it, so
    // lateness does not add up. A call runs at most once per frame, and a repeat of 0 or less
    // makes it run once.
    Engine::Get().ScheduleCall(*this, operation, seconds, repeatSeconds);
}

void Component::CancelInvoke(std::string_view operation) {
    Engine::Get().CancelCalls(*this, operation);
}

void Component::CancelInvoke() {
    Engine::Get().CancelCalls(*this, std::nullopt);
}

bool Component::IsInvoking(std::string_view operation) const {
    return Engine::Get().HasCall(*this, operation);
}

namespace {
// Ids count from 1 in every fresh process, so a test's ids do not depend on the tests before it.
ProcessStatic<RoutineId> lastRoutineId{0};
RoutineId NextRoutineId() {
    // Incremented first, which keeps 0 free as StartRoutine's answer for a routine that did not
    // start.
    return ++lastRoutineId.value;
}
}  // namespace

RoutineId Component::StartRoutine(Routine routine) {
    if (!routine.Valid()) return 0;
    // Routines run only while their object is active; starting one elsewhere is a no-op.
    if (!owner_ || !owner_->ActiveInHierarchy() || destroyQueued_) return 0;
    RoutineId id = NextRoutineId();
    routines_.push_back({id, std::move(routine), false});
    if (!routinesListed_) {
        routinesListed_ = true;
        Engine::Get().ListRoutineOwner(*this);
    }
    // Run synchronously to the first suspension point. Resume through a copy of the handle:
    // the slot vector may reallocate while the body starts further routines.
    Routine::Handle h = routines_.back().routine.GetHandle();
    // A depth rather than a flag: a body that starts another routine here takes it to 2, and the
    // inner return to 1 must not let pruning destroy the outer frame.
    ++resumeDepth_;
    h.resume();
    --resumeDepth_;
    PruneRoutines();
    return id;
}

void Component::StopRoutine(RoutineId id) {
    // A routine that stops itself still runs on to its next suspension point before its slot goes.
    for (auto& slot : routines_)
        if (slot.id == id) slot.stopped = true;
    PruneRoutines();
}

void Component::StopAllRoutines() {
    for (auto& slot : routines_) slot.stopped = true;
    PruneRoutines();
}

std::size_t Component::RoutineCount() const {
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(),
                      [](const RoutineSlot& s) { return !s.stopped && !s.routine.Done(); }));
}

void Component::PruneRoutines() {
    // A frame may not be destroyed while it is executing: wait until the outermost resume.
    if (resumeDepth_ > 0) return;
    std::erase_if(routines_, [](const RoutineSlot& s) { return s.stopped || s.routine.Done(); });
}

bool Component::ResumeRoutines(bool endOfFrame) {
    const Clock& clock = Engine::Get().Clock();
    ++resumeDepth_;
    // Index loop: a resumed body may start routines (appended) or stop others (flagged).
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        RoutineSlot& slot = routines_[i];
        if (slot.stopped || slot.routine.Done()) continue;
        // Asked again for each slot, because the body just resumed may have deactivated or
        // destroyed the object.
        if (!RoutinesMayRun()) break;
        auto& p = slot.routine.Promise();
        bool due = false;
        switch (p.wait) {
            case Routine::WaitKind::None:
                due = !endOfFrame;
                break;
            case Routine::WaitKind::ScaledSeconds:
                // Both tests must pass: with wakeFrame 10, a wait of 0 s is not due in frame 10
                // though its time has come, but is in frame 11.
                due = !endOfFrame && p.wakeFrame < clock.frameCount && clock.time >= p.wakeTime;
                break;
            case Routine::WaitKind::UnscaledSeconds:
                due = !endOfFrame && p.wakeFrame < clock.frameCount &&
                      clock.unscaledTime >= p.wakeTime;
                break;
            case Routine::WaitKind::NextFrame:
                due = !endOfFrame && p.wakeFrame < clock.frameCount;
                break;
            case Routine::WaitKind::EndOfFrame:
                due = endOfFrame;
                break;
        }
        if (!due) continue;
        // Cleared before resuming, as the body records its next wait while it runs; clearing
        // afterwards would erase that.
        p.wait = Routine::WaitKind::None;
        Routine::Handle h = slot.routine.GetHandle();
        h.resume();
    }
    --resumeDepth_;
    PruneRoutines();
    // The engine drops its entry when this returns false, so the next StartRoutine must list the
    // component again.
    if (routines_.empty()) routinesListed_ = false;
    return !routines_.empty();
}

}  // namespace patrol
