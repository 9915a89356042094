#pragma once

#include <string>

#include "app/Game.h"

namespace patrol {

struct DesktopOptions {
    std::string screenshot;  // save the window to this PNG, then quit
    float quitAfter = 0.f;   // s of game time after which to quit (0 = play until closed)
};

// The desktop game in a window (SDL2 + OpenGL 3.3). Without a display it says so, suggests
// --headless and returns 1.
int RunDesktop(const GameOptions& options, const DesktopOptions& desktop = {});

}  // namespace patrol
