#pragma once

#include <functional>
#include <utility>

namespace patrol {

// Registers a reset for a process-wide static; ResetProcess() runs them all, so a test starts
// from the state of a freshly started process.
void RegisterProcessReset(std::function<void()> reset);
void ResetProcess();

// A process-wide static that resets itself to its initial value. Declare as
// `static inline ProcessStatic<T> name{initial};` and use `name.value`.
template <class T>
class ProcessStatic {
public:
    explicit ProcessStatic(T initial = T{}) : value(initial), initial_(std::move(initial)) {
        RegisterProcessReset([this] { value = initial_; });
    }
    ProcessStatic(const ProcessStatic&) = delete;
    ProcessStatic& operator=(const ProcessStatic&) = delete;

    T value;

private:
    T initial_;
};

}  // namespace patrol
