#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace patrol {

class Image;

// A light band that sweeps over the image on this object again and again: one sweep of
// `shiningTime` seconds from `Min` to `Max`, a 0.1 s hold at `Max`, then the next sweep. The
// image's material draws it from the floats "_Width" and "_TimeController".
class ShiningItem : public Component {
    PATROL_COMPONENT(ShiningItem)

    static constexpr float kHoldSeconds = 0.1f;  // s at Max between sweeps

    float shiningTime = 1.f;  // s per sweep
    float width = 0.2f;       // band width handed to the material
    float Max = 1.f;          // band position at the end of a sweep; scene reference
    float Min = 0.f;          // band position at the start of a sweep; scene reference
    Ref<Image> sr;            // the image on this object, found when enabled

    void OnEnabled() override;
    void OnDisabled() override;

private:
    Routine Shine();
    RoutineId shine_ = 0;
};

}  // namespace patrol
