/*
 * Switches a window between full screen and windowed, through SDL's desktop full-screen mode where
 * a window manager can carry it out, otherwise by changing border, size and position directly.
 */
#include "app/desktop/FullScreen.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace patrol {

namespace {

// Whether a window manager runs on the window's X display (it names itself on the root
// window); anything that is not X11 has its own.
bool HasWindowManager(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL checks this version before filling the struct, so it must be set first.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Display* display = info.info.x11.display;
    // True only looks the atom up: None means no client has ever interned it on this X server.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                          XA_WINDOW, &type, &format, &count, &after, &data);
    // A missing property also returns Success, with a count of 0, so the status alone is not
    // enough.
    const bool found = status == Success && data && count == 1;
    if (data) XFree(data);
    return found;
}

}  // namespace

void SetFullScreen(SDL_Window* window, bool fullScreen, int windowWidth, int windowHeight) {
    if (HasWindowManager(window)) {
        SDL_SetWindowFullscreen(window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        return;
    }
    SDL_Rect bounds{0, 0, windowWidth, windowHeight};
    // The bounds carry the display's origin too: a screen right of a 1920 px one starts at x =
    // 1920.
    if (fullScreen) SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds);
    SDL_SetWindowBordered(window, fullScreen ? SDL_FALSE : SDL_TRUE);
    SDL_SetWindowSize(window, bounds.w, bounds.h);
    if (fullScreen)
        SDL_SetWindowPosition(window, bounds.x, bounds.y);
    else
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

}  // namespace patrol
