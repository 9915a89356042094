#pragma once

#include <memory>

#include "platform/Component.h"

namespace patrol {

struct AudioClip;

// The sound of a turning wheel or reel: a tick each time a sector border passes its pointer
// (no closer together than kMinTickGap), and a stop when it comes to rest after turning. It
// listens to its object's own rotation about z, whatever turns it (code or physics), and plays
// through the AudioSource on the same object.
class WheelTicks : public Component {
    PATROL_COMPONENT(WheelTicks)

    static constexpr float kMinTickGap = 0.045f;  // s: faster than this, borders blur to one
    static constexpr float kStillSeconds = 0.1f;  // s at rest before the stop sounds

    float sectorDegrees = 30.f;       // the angle from one border to the next
    std::shared_ptr<AudioClip> tick;  // may be empty (a wheel whose pegs tick for it)
    std::shared_ptr<AudioClip> stop;

    void OnEnabled() override;
    void OnFrame() override;

private:
    float lastAngle_ = 0.f;  // degrees, as the transform gave it last frame
    float turned_ = 0.f;     // degrees turned since enabled, unwrapped
    float sinceTick_ = 0.f;  // s
    float stillFor_ = 0.f;   // s
    bool moving_ = false;
};

}  // namespace patrol
