#include "app/Desktop.h"

#include <cstdlib>
#include <iostream>

namespace patrol {

int RunDesktop(const GameOptions&) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland)) {
        std::cerr << "patrol-haul: no display found. Run the game without a window with\n"
                     "  patrol-haul --headless [--script FILE]\n";
        return 1;
    }
    std::cerr << "patrol-haul: the windowed front-end is not part of this build yet; use --headless\n";
    return 1;
}

}  // namespace patrol
