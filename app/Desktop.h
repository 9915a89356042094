#pragma once

#include <optional>
#include <string>

#include "app/Game.h"

namespace patrol {

struct DesktopOptions {
    std::string screenshot;  // save the window to this PNG, then quit
    float quitAfter = 0.f;   // s of game time after which to quit (0 = play until closed)
    std::string script;      // console script (a file, or "-" for standard input); empty = play
    std::string frameStats;  // file that gets one line per frame: "<busy ms> <interval ms>"
    std::string autopilot;   // all, journey or <mode>:<level>: watch the autopilot play it
    std::optional<bool> fullscreen;  // full screen or a window this time; none = as last left
    std::string replay;              // a recorded run to watch
};

// The desktop game in a window (SDL2 + OpenGL 3.3). Without a display it says so in one line
// and plays the autopilot's missions headless instead (`autopilot`, else all of them). With a
// script, the console's frames are drawn and played as they run, and `screenshot <file.png>` saves
// the window.
int RunDesktop(const GameOptions& options, const DesktopOptions& desktop = {});

// A problem that stops the game before its window opens, shown in a message box where there is
// a display (a player who started it from a menu sees no terminal); nothing without one.
void ShowStartProblem(const std::string& message);

}  // namespace patrol
