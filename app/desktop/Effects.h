#pragma once

#include <cstdint>
#include <vector>

#include "platform/Math.h"

namespace patrol {

class Scene;
struct MeshBatches;

// Particles the desktop adds to what the game shows, read from the mission's state and never
// written back: confetti and fireworks over a win, sparks and a camera shake on a crash, smoke
// under hard braking, spray behind the wheels and splashes on the ground in rain.
class Effects {
public:
    // Moves on by `dt` s of the wall clock; `eye` is the camera's position.
    void Update(float dt, Vector3 eye, bool raining);
    // The particles as see-through and glowing boxes.
    void AddTo(MeshBatches& batches) const;
    // The camera's offset while a crash shakes it, m.
    Vector3 Shake() const;

private:
    struct Particle {
        Vector3 position, velocity;  // m, m/s
        Color color;
        float size;           // m
        float grow;           // m/s
        float life, age;      // s
        float gravity;        // m/s^2, down
        float glow;           // 0 to 1
        bool flat = false;    // a splash lying on the ground
        bool streak = false;  // a spark, drawn out along its flight
    };
    float Random();  // 0 to 1
    void Burst(Vector3 at, int count, float speed, float glow, bool confetti);
    void Emit(const Particle& p);

    std::vector<Particle> particles_;
    std::uint32_t seed_ = 12345u;
    bool wasWon_ = false;
    float fireworksLeft_ = 0.f, nextFirework_ = 0.f;  // s
    Vector3 lastVelocity_;
    bool haveVelocity_ = false;
    float shake_ = 0.f, shakeTime_ = 0.f;  // m, s
    float smokeDue_ = 0.f, splashDue_ = 0.f;
};

}  // namespace patrol
