/*
 * Owns the one shared Manager: Instance builds it when the slot is empty, while Existing only
 * looks.
 */
#include "core/Manager.h"

#include "platform/ProcessState.h"

namespace patrol {

std::unique_ptr<Manager>& Manager::InstanceSlot() {
    static std::unique_ptr<Manager> instance;
    // Registers the reset once; after it runs, the next Instance call starts with fresh flags.
    static const bool registered = [] {
        RegisterProcessReset([] { instance.reset(); });
        return true;
    }();
    (void)registered;
    return instance;
}

Manager& Manager::Instance() {
    auto& instance = InstanceSlot();
    if (!instance) instance = std::make_unique<Manager>();
    return *instance;
}

Manager* Manager::Existing() {
    return InstanceSlot().get();
}

}  // namespace patrol
