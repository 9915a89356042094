#include "rewards/ExchangeCoins.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(ExchangeCoins, Component) {}

}  // namespace patrol
