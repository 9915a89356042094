#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace patrol {

class SceneObject;

// Shows the vehicle's "Particles" child only while the vehicle on this object moves faster
// than 0.5 (its controller's read-out, either direction).
class ParticlesOnOff : public Component {
    PATROL_COMPONENT(ParticlesOnOff)

    static constexpr float kMinSpeed = 0.5f;  // km/h; at exactly this speed they are off

    Ref<SceneObject> p;  // the child named "Particles"

    static bool ShowsAt(float speedKmh);

    void OnFirstFrame() override;
    void OnFrame() override;

protected:
    // The speed of the vehicle on this object, 0 without one.
    virtual float VehicleSpeed() const;
};

}  // namespace patrol
