/*
 * Keeps reset callbacks in a function-local static, built on first use, so statics elsewhere can
 * register during start-up in whatever order.
 */
#include "platform/ProcessState.h"

#include <vector>

namespace patrol {
namespace {
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

void RegisterProcessReset(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
}

void ResetProcess() {
    for (auto& reset : Resets()) reset();
}

}  // namespace patrol
