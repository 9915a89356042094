// A planted fault for the layer check: the services reaching up into the reward scene.
#include "platform/Log.h"
#include "rewards/Coins_manager.h"
