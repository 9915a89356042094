#pragma once

struct SDL_Window;

namespace patrol {

// Full screen or a window of the player's size, on any X display: a window manager is asked
// for its full-screen state; without one (a bare X server) nobody would honour that request,
// so the window itself is made borderless and as large as its display instead.
void SetFullScreen(SDL_Window* window, bool fullScreen, int windowWidth, int windowHeight);

}  // namespace patrol
