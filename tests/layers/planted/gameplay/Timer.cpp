// A planted fault for the layer check: gameplay reaching into the level selection.
#include "gameplay/Timer.h"

#include "core/Manager.h"
#include "menus/LevelController.h"
