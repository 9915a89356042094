#include "rewards/GetFreeTurn.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(GetFreeTurn, Component) {}

}  // namespace patrol
