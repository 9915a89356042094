/*
 * Keeps the short-lived particles and the camera shake that follow from what the player's vehicle
 * does. Update ages the particles already there, then compares the vehicle and the mission with
 * the previous frame to emit new ones: confetti and fireworks, sparks, smoke, spray and rain
 * rings. AddTo turns the particles into box instances for the renderer and Shake gives a camera
 * offset; both only read what Update left, so they follow it in a frame.
 */
#include "app/desktop/Effects.h"

#include <algorithm>
#include <cmath>

#include "app/desktop/MeshBatches.h"
#include "core/Manager.h"
#include "gameplay/PoliceGamePlay.h"
#include "platform/Physics.h"
#include "platform/PlayerOptions.h"
#include "platform/SceneObject.h"
#include "platform/Vehicle.h"

namespace patrol {

namespace {

constexpr std::size_t kMostParticles = 1500;
constexpr float kCrashDeceleration = 30.f;  // m/s^2 in one frame: a hit, not braking
constexpr float kShakeMetres = 0.5f;
constexpr float kShakeSeconds = 0.45f;
constexpr float kFireworkSeconds = 5.f;
constexpr float kStreakSeconds = 0.04f;  // of a spark's flight drawn as its trail

constexpr Color kConfetti[] = {{1.f, 0.25f, 0.25f, 1.f}, {0.25f, 0.5f, 1.f, 1.f},
                               {1.f, 0.85f, 0.2f, 1.f},  {0.3f, 0.9f, 0.4f, 1.f},
                               {1.f, 1.f, 1.f, 1.f},     {0.9f, 0.4f, 1.f, 1.f}};

}  // namespace

float Effects::Random() {
    // A linear congruential step. The low bits of such a generator vary least, so eight are
    // dropped; for a 32-bit state the rest over 2^24 lies from 0 up to but not including 1.
    seed_ = seed_ * 1664525u + 1013904223u;
    return static_cast<float>(seed_ >> 8) / 16777216.f;
}

void Effects::Emit(const Particle& p) {
    // At the limit new particles are dropped; those already flying are kept.
    if (particles_.size() < kMostParticles) particles_.push_back(p);
}

void Effects::Burst(Vector3 at, int count, float speed, float glow, bool confetti) {
    // The factor 5.99 keeps the index within 0 to 5, the six colours. A firework uses this one
    // colour throughout, while confetti draws another for each piece.
    const Color colour = kConfetti[static_cast<std::size_t>(Random() * 5.99f)];
    for (int i = 0; i < count; ++i) {
        const float a = Random() * 6.2831853f, b = Random() * 2.f - 1.f;
        // With the height b spread evenly over -1 to 1 and this radius to match, directions are
        // even over the sphere instead of crowding at its poles.
        const float r = std::sqrt(1.f - b * b);
        Vector3 v{r * std::cos(a), b, r * std::sin(a)};
        if (confetti) v = Vector3{v.x * 0.6f, std::abs(v.y) + 0.8f, v.z * 0.6f};
        Particle p;
        p.position = at;
        p.velocity = v * (speed * (0.5f + 0.5f * Random()));
        p.color = confetti ? kConfetti[static_cast<std::size_t>(Random() * 5.99f)] : colour;
        p.size = confetti ? 0.18f : 0.22f;
        p.grow = 0.f;
        p.life = confetti ? 3.5f : 1.4f + Random() * 0.6f;
        p.age = 0.f;
        p.gravity = confetti ? 2.5f : 3.f;
        p.glow = glow;
        Emit(p);
    }
}

void Effects::Update(float dt, Vector3 eye, bool raining) {
    dt = std::clamp(dt, 0.f, 0.1f);
    for (Particle& p : particles_) {
        p.age += dt;
        // A negative gravity makes a particle rise, as tyre smoke does.
        p.velocity.y -= p.gravity * dt;
        p.velocity = p.velocity * (1.f - std::min(dt * 0.8f, 0.5f));
        p.position = p.position + p.velocity * dt;
        p.size += p.grow * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    // Runs down before the return below, so a shake ends even when the player is gone.
    if (shakeTime_ > 0.f) shakeTime_ = std::max(0.f, shakeTime_ - dt);

    PoliceGamePlay* mission = PoliceGamePlay::gamePlayScript.Get();
    SceneObject* player = mission ? mission->mainPlayer.Get() : nullptr;
    // Forgetting the old velocity keeps the next active player from being measured against it,
    // which could look like a crash.
    if (!player || !player->ActiveInHierarchy()) {
        wasWon_ = false;
        haveVelocity_ = false;
        return;
    }
    const Transform& t = player->transform();
    const Vector3 at = t.position();
    const Manager& manager = Manager::Instance();

    // A win: confetti over the vehicle, then fireworks for a few seconds.
    if (manager.levelComplete && !wasWon_) {
        Burst(at + Vector3{0.f, 3.f, 0.f}, 220, 9.f, 0.6f, true);
        fireworksLeft_ = kFireworkSeconds;
        nextFirework_ = 0.4f;
    }
    // Only the change to complete sets off the burst; once the flag falls, the next win can do so
    // again.
    wasWon_ = manager.levelComplete;
    if (fireworksLeft_ > 0.f) {
        fireworksLeft_ -= dt;
        nextFirework_ -= dt;
        if (nextFirework_ <= 0.f) {
            // The first firework comes after 0.4 s and the others 0.5 to 0.9 s apart, so five
            // seconds hold roughly six to ten.
            nextFirework_ = 0.5f + Random() * 0.4f;
            const Vector3 sky{at.x + (Random() - 0.5f) * 24.f, at.y + 14.f + Random() * 8.f,
                              at.z + (Random() - 0.5f) * 24.f};
            Burst(sky, 70, 11.f, 1.f, false);
        }
    }

    // A hit: the speed lost in one frame, beyond any brake.
    if (const Rigidbody* body = player->GetComponent<Rigidbody>()) {
        const Vector3 v = body->velocity();
        if (haveVelocity_ && dt > 0.f) {
            // Speed lost, not a turn of the velocity: running onto a ramp or over a kerb at
            // speed bends the way without a hit.
            const float lost = (lastVelocity_.Length() - v.Length()) / dt;
            // At 60 frames a second, going from 15 to 14 m/s in one frame is 60 m/s^2 and counts
            // as a hit; 15 to 14.5 is just 30 and does not. Below 4 m/s bumps are ignored.
            if (lost > kCrashDeceleration && lastVelocity_.Length() > 4.f) {
                // Last frame's direction, since the hit may already have stopped or turned the
                // body.
                const Vector3 ahead = lastVelocity_.Normalized();
                // At the bumper that hit, not inside the body where nothing would see them.
                const auto* vehicle = player->GetComponent<VehicleController>();
                const float reach = vehicle ? vehicle->chassisSize.z * 0.5f + 0.3f : 2.f;
                const float halfWidth = vehicle ? vehicle->chassisSize.x * 0.5f : 1.f;
                const Vector3 hit = at + ahead * reach + Vector3{0.f, 0.4f, 0.f};
                // Level and at right angles to the travel direction, so it runs along the bumper.
                const Vector3 across{ahead.z, 0.f, -ahead.x};
                for (int i = 0; i < 70; ++i) {
                    Particle p;
                    // From all along the bumper, thrown up and out past the corners, so a
                    // chase view behind a tall cab still sees them fly.
                    const float side = Random() * 2.f - 1.f;
                    p.position = hit + across * (side * halfWidth) + Vector3{0.f, Random(), 0.f};
                    p.velocity = across * (side * (3.f + Random() * 6.f)) +
                                 Vector3{0.f, 3.f + Random() * 6.f, 0.f} -
                                 ahead * (1.f + Random() * 5.f);
                    p.color = {1.f, 0.7f + Random() * 0.3f, 0.2f, 1.f};
                    p.size = 0.09f + Random() * 0.05f;
                    p.grow = 0.f;
                    p.life = 0.4f + Random() * 0.4f;
                    p.age = 0.f;
                    p.gravity = 9.8f;
                    p.glow = 1.f;
                    p.streak = true;
                    Emit(p);
                }
                // Full strength from 90 m/s^2 upward; the 60 of the example above gives 0.5 *
                // 60/90, about 0.33 m.
                shake_ = kShakeMetres * std::min(lost / (kCrashDeceleration * 3.f), 1.f);
                shakeTime_ = kShakeSeconds;
            }
        }
        lastVelocity_ = v;
        haveVelocity_ = true;
    }

    // Wheels: smoke under hard braking, spray in rain.
    if (const auto* vehicle = player->GetComponent<VehicleController>()) {
        const float speed = std::abs(vehicle->SpeedKmh()) / 3.6f;  // m/s
        const bool braking = vehicle->Brake() > 0.5f && speed > 6.f;
        const bool spraying = raining && speed > 4.f;
        // Counts particles owed, fractions included, so the rate does not depend on the frame
        // rate. Braking at 60 frames a second adds 0.5 a frame, one particle every second frame;
        // spray at 20 m/s adds 40 a second.
        smokeDue_ += dt * (braking ? 30.f : 0.f) + dt * (spraying ? speed * 2.f : 0.f);
        const auto wheels = vehicle->Wheels();
        while (smokeDue_ >= 1.f && wheels.size() == 4) {
            smokeDue_ -= 1.f;
            // Picks index 2 or 3, the last two of the four wheels.
            const auto& w = wheels[2 + static_cast<std::size_t>(Random() * 1.99f)];
            // A wheel in the air has already used up its particle, so the loop still ends and no
            // backlog bursts out on landing.
            if (!w.grounded) continue;
            Particle p;
            p.position = w.position + Vector3{0.f, -0.25f, 0.f};
            const Vector3 back = t.Forward() * -speed * 0.25f;
            if (braking) {
                p.velocity = back + Vector3{(Random() - 0.5f) * 1.2f, 0.6f + Random(), 0.f};
            } else {
                // Thrown up off the tread behind the wheel, carried along a little by it: a
                // plume over the road that the chase view sees above the vehicle's tail.
                const Vector3 carried = t.Forward() * (speed * (0.35f + 0.2f * Random()));
                p.velocity = carried + Vector3{(Random() - 0.5f) * 1.6f, 2.f + Random() * 2.f, 0.f};
            }
            p.color = braking ? Color{0.75f, 0.74f, 0.72f, 0.45f} : Color{0.86f, 0.9f, 0.95f, 0.5f};
            p.size = braking ? 0.25f : 0.2f;
            p.grow = braking ? 1.2f : 0.7f;
            p.life = braking ? 1.2f : 0.5f;
            p.age = 0.f;
            p.gravity = braking ? -0.3f : 5.f;
            p.glow = 0.f;
            Emit(p);
        }
        if (!braking && !spraying) smokeDue_ = 0.f;
    }

    // Rain rings on the ground around the camera.
    if (raining) {
        // At 60 frames a second this owes 1.5 rings a frame, so one and two come by turns.
        splashDue_ += dt * 90.f;
        while (splashDue_ >= 1.f) {
            splashDue_ -= 1.f;
            Particle p;
            // Up to 20 m from the eye along each axis, at a fixed world height rather than that of
            // the ground found there.
            p.position = {eye.x + (Random() - 0.5f) * 40.f, 0.05f,
                          eye.z + (Random() - 0.5f) * 40.f};
            p.velocity = {};
            p.color = {0.85f, 0.9f, 1.f, 0.4f};
            p.size = 0.05f;
            p.grow = 1.4f;
            p.life = 0.25f;
            p.age = 0.f;
            p.gravity = 0.f;
            p.glow = 0.f;
            p.flat = true;
            Emit(p);
        }
    } else {
        splashDue_ = 0.f;
    }
}

void Effects::AddTo(MeshBatches& batches) const {
    if (particles_.empty()) return;
    auto& boxes = batches.blended[kBox];
    for (const Particle& p : particles_) {
        // Full opacity for the first 60% of the life, then a straight fade to nothing: at age 0.4
        // of 0.5 s it is 0.5.
        const float fade = 1.f - std::clamp((p.age / p.life - 0.6f) / 0.4f, 0.f, 1.f);
        const Color tint{p.color.r, p.color.g, p.color.b, p.color.a * fade};
        // A spark that has almost stopped has no useful direction and is drawn as a plain box
        // below.
        if (p.streak && p.velocity.Length() > 0.5f) {
            // The way it flew in the last few hundredths of a second, thin across.
            const Vector3 along = p.velocity * kStreakSeconds;
            const Vector3 d = p.velocity.Normalized();
            // Near vertical flight the up axis would be almost parallel and the cross product
            // close to zero, so the right axis takes its place.
            const Vector3 u =
                d.Cross(std::abs(d.y) < 0.9f ? Vector3::Up() : Vector3::Right()).Normalized() *
                (p.size * 0.5f);
            const Vector3 w = d.Cross(u).Normalized() * (p.size * 0.5f);
            // The matrix holds the box's two thin axes, its long axis and its position, four
            // floats each. At 10 m/s the long axis measures 0.4 m.
            boxes.push_back({{u.x, u.y, u.z, 0.f, w.x, w.y, w.z, 0.f, along.x, along.y, along.z,
                              0.f, p.position.x, p.position.y, p.position.z, 1.f},
                             tint,
                             {p.glow, 0.f, 0.f, 0.f}});
            continue;
        }
        const float s = p.size, h = p.flat ? 0.01f : p.size;
        // Confetti tumbles: each bit turned by its age.
        const float a = p.age * 7.f + p.position.x;
        // A turn about the vertical axis; adding the x position keeps pieces of the same age from
        // turning in step.
        const float c = std::cos(a), sn = std::sin(a);
        Instance in{{s * c, 0.f, s * sn, 0.f, 0.f, h, 0.f, 0.f, -s * sn, 0.f, s * c, 0.f,
                     p.position.x, p.position.y, p.position.z, 1.f},
                    tint,
                    {p.glow, 0.f, 0.f, 0.f}};
        boxes.push_back(in);
    }
}

Vector3 Effects::Shake() const {
    // The player who asked for a calm camera gets no shake.
    if (shakeTime_ <= 0.f || PlayerOptions::Current().reduceCameraMotion) return {};
    // Weakens in a straight line with the time left: half way through, a 0.33 m shake is down to
    // about 0.17 m.
    const float k = shake_ * (shakeTime_ / kShakeSeconds);
    const float t = shakeTime_ * 60.f;
    // Each axis swings at its own rate, so the camera jitters about instead of sliding back and
    // forth along one line.
    return {std::sin(t * 1.7f) * k, std::sin(t * 2.3f + 1.f) * k * 0.6f,
            std::sin(t * 1.1f + 2.f) * k};
}

}  // namespace patrol
