/*
 * One process-wide string keeps the first X error's text: the installed handler fills it, the
 * getter reads it.
 */
#include "app/desktop/XErrors.h"

#include <X11/Xlib.h>

namespace patrol {

namespace {
std::string& Seen() {
    static std::string seen;
    return seen;
}

int Record(Display* display, XErrorEvent* event) {
    if (Seen().empty()) {
        char text[160] = {};
        XGetErrorText(display, event->error_code, text, sizeof text);
        Seen() = text;
    }
    // Xlib ignores this value; returning at all keeps the process alive.
    return 0;
}
}  // namespace

void CatchXErrors() {
    XSetErrorHandler(Record);
}

const std::string& XErrorSeen() {
    return Seen();
}

}  // namespace patrol
