#pragma once

#include <array>

#include "app/desktop/GlUtil.h"
#include "platform/Math.h"

namespace patrol {

class Camera;
class RainFall;
class RenderRegistry;

// The drawn camera, worked out once a frame for every pass.
struct FrameView {
    gl::Mat4 viewProj{};
    std::array<std::array<float, 4>, 6> planes{};  // of viewProj, for culling
    Vector3 eye, right, up, forward;               // world
    float aspect = 1.f;                            // width over height
    float tanHalfY = 1.f;                          // of half the vertical field of view
    int width = 0, height = 0;                     // px

    // `shake` moves the eye off the camera's own place (m).
    static FrameView For(const Camera& camera, int width, int height, Vector3 shake = {});
    // A view from `eye` towards `target`, upright, for pictures drawn without a camera.
    static FrameView Looking(Vector3 eye, Vector3 target, float fovYDegrees, int width, int height);
    bool Sees(Vector3 centre, float radius) const {
        return gl::SphereVisible(planes, centre, radius);
    }
};

// The scene's light for one frame: the sun, the sky's tones, the fog and the rain.
struct FrameLight {
    Vector3 sunDir;    // the way the light travels; never level with the horizon
    Vector3 sunColor;  // times its intensity
    Vector3 ambient;
    Vector3 zenith, horizon, ground;  // the sky's tones; the horizon is also the fog's
    float fogDensity = 0.f;           // 1/m
    const RainFall* rain = nullptr;   // the rain falling this frame; null when dry

    static FrameLight From(const RenderRegistry& registry);
};

// The sun's shadow map: a square of kReach metres each way around the ground the camera looks
// at, kTexels across. Things larger than kCasterRadius are the ground and road slabs: they
// only receive.
struct SunView {
    static constexpr int kTexels = 512;
    static constexpr float kReach = 30.f;         // m, half the square's side
    static constexpr float kDepth = 80.f;         // m, from the sun's eye to the square's centre
    static constexpr float kCasterRadius = 60.f;  // m
    static constexpr float kAhead = 0.6f;         // of the reach: the centre ahead of the eye

    Vector3 right, up, along, centre;  // light space: along = the sun's rays
    gl::Mat4 viewProj{};

    static SunView For(Vector3 sunDir, const FrameView& view);
    // Metres right and up of the square's centre.
    Vector2 Offset(Vector3 p) const {
        const Vector3 d = p - centre;
        return {d.Dot(right), d.Dot(up)};
    }
};

}  // namespace patrol
