// A planted fault for the layer check: a window library's header outside the desktop front-end.
#pragma once

#include <SDL.h>

#include <string>
