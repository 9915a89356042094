#pragma once

#include <string>

namespace patrol {

// Xlib's own error handler ends the process on the first refused request, and a display
// without a usable OpenGL answers the window's first GLX call that way. Once this is called,
// refused requests are recorded instead, so the game can say in its own words why it cannot
// open a window. (Xlib's macros stay in the .cpp: they clash with ordinary names.)
void CatchXErrors();
// The first refused request's error text since CatchXErrors, or empty.
const std::string& XErrorSeen();

}  // namespace patrol
