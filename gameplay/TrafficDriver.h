#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace patrol {

class Rigidbody;

// A traffic vehicle that follows a closed lane of waypoints on a kinematic body and brakes to
// a stop for whatever stands ahead in its lane: the player's vehicle or other traffic.
class TrafficDriver : public Component {
    PATROL_COMPONENT(TrafficDriver)

    std::vector<Vector3> lane;   // world waypoints, driven in order and back to the first
    float cruiseSpeed = 8.f;     // m/s
    float acceleration = 4.f;    // m/s^2, both speeding up and braking
    float brakeDistance = 14.f;  // m, something closer than this ahead stops the car
    float laneHalfWidth = 2.2f;  // m, how far to the side "ahead" reaches
    float speed = 0.f;           // m/s, current

    // Places the car on waypoint `index`, heading for the next one.
    void PlaceOnLane(int index);
    // Places the car `metres` along the loop from its first waypoint.
    void PlaceAlongLane(float metres);
    // Whether something to stop for lies ahead within the braking distance: the player's
    // vehicle, or other traffic. The physics world finds the traffic by its bodies' bounds, so
    // a traffic car needs a collider the size of its body; without a world only the player counts.
    bool BlockedAhead() const;
    // Whether `other`'s body, nose to tail, reaches into this car's lane within the braking
    // distance.
    bool InLaneAhead(const TrafficDriver& other) const;

    void OnFirstFrame() override;
    void OnPhysicsStep() override;

private:
    Vector3 Heading() const;
    bool BodyAhead(Vector3 centre, Vector3 axis, float halfLength) const;
    int next_ = 1;
    Vector3 position_;                      // world, where the lane has brought the car
    Vector3 heading_ = Vector3::Forward();  // world, flat unit direction of travel
    Quaternion rotation_;                   // world, facing heading_
    bool placed_ = false;
    static constexpr int kLookEverySteps = 5;  // physics steps between two looks ahead
    int lookCountdown_ = 0;
    bool blocked_ = false;
    Ref<Rigidbody> body_;                      // the kinematic body it moves, if any
    float halfLength_ = 1.f;                   // m, own body from centre to bumper
    mutable std::vector<Rigidbody*> nearby_;   // a look's finds, kept for the storage
    mutable Ref<SceneObject> measuredPlayer_;  // the player's vehicle when last measured
    mutable float playerHalfLength_ = 1.f;     // m, its half length then
    // m a car may have driven since the world last updated its bounds (one step at most).
    static constexpr float kMovedSinceBounds = 1.f;
    // m above and below the lane that it spans: a road on a bridge is not this lane.
    static constexpr float kLaneHeight = 4.f;
};

}  // namespace patrol
