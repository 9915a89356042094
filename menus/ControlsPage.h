#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace patrol {

class Text;

// The controls of each vehicle for keyboard, game controller and the on-screen buttons, with
// the keys as the player has bound them, written into three columns while the page is shown.
class ControlsPage : public Component {
    PATROL_COMPONENT(ControlsPage)

    enum Vehicle { Driving, Helicopter, Animals, kVehicles };

    Ref<Text> columns[kVehicles];  // one text per vehicle

    // The lines of one column, keys named in the player's layout.
    static std::string Column(Vehicle v);

    void OnEnabled() override;
    void OnFrame() override;  // a key rebound while the page is up shows at once

private:
    std::string shown_[kVehicles];
};

}  // namespace patrol
