#include "rewards/RewardedVideo.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(RewardedVideo, Component) {}

}  // namespace patrol
