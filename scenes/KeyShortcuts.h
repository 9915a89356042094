#pragma once

#include "platform/Component.h"

namespace patrol {

// The keys (and the game controller's buttons, which the desktop turns into keys) that work on
// every screen besides the pointer:
//   Escape, "PadBack": in a mission, pause, or resume when paused; on the menus, close the open
//     dialog, else go back one screen (on the main menu: ask to quit);
//   Space, Return, "PadConfirm": start the mission from its briefing, or press the first button
//     of the panel that is up (Resume, Replay, Next; Yes in a dialog);
//   C, "PadCamera": the mission's camera button.
// Every scene carries one, on its own object.
class KeyShortcuts : public Component {
    PATROL_COMPONENT(KeyShortcuts)

    void OnFrame() override;
};

}  // namespace patrol
