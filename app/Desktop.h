#pragma once

#include "app/Game.h"

namespace patrol {

// The desktop game in a window. Without a display it says so, suggests --headless and
// returns 1.
int RunDesktop(const GameOptions& options);

}  // namespace patrol
