#include "app/desktop/FrameView.h"

#include <algorithm>
#include <cmath>

#include "platform/Render.h"
#include "platform/SceneObject.h"

namespace patrol {

namespace {

Vector3 Mix(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * t;
}
Vector3 Rgb(Color c) {
    return {c.r, c.g, c.b};
}

}  // namespace

FrameView FrameView::For(const Camera& camera, int width, int height, Vector3 shake) {
    FrameView v;
    const Transform& ct = camera.Owner().transform();
    const Quaternion q = ct.rotation();
    v.right = q.Rotate({1.f, 0.f, 0.f});
    v.up = q.Rotate({0.f, 1.f, 0.f});
    v.forward = q.Rotate({0.f, 0.f, 1.f});
    v.eye = ct.position() + shake;
    v.width = width;
    v.height = height;
    v.aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    v.tanHalfY = std::tan(camera.fieldOfView * Quaternion::kDegToRad * 0.5f);
    const gl::Mat4 proj =
        gl::Perspective(camera.fieldOfView, v.aspect, camera.nearClip, camera.farClip);
    v.viewProj = gl::Multiply(proj, gl::LookAlong(v.right, v.up, v.forward, v.eye));
    v.planes = gl::FrustumPlanes(v.viewProj);
    return v;
}

FrameView FrameView::Looking(Vector3 eye, Vector3 target, float fovY, int width, int height) {
    FrameView v;
    v.forward = (target - eye).Normalized();
    v.right = Vector3::Up().Cross(v.forward).Normalized();
    v.up = v.forward.Cross(v.right);
    v.eye = eye;
    v.width = width;
    v.height = height;
    v.aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    v.tanHalfY = std::tan(fovY * Quaternion::kDegToRad * 0.5f);
    const gl::Mat4 proj = gl::Perspective(fovY, v.aspect, 0.3f, 1500.f);
    v.viewProj = gl::Multiply(proj, gl::LookAlong(v.right, v.up, v.forward, v.eye));
    v.planes = gl::FrustumPlanes(v.viewProj);
    return v;
}

FrameLight FrameLight::From(const RenderRegistry& registry) {
    // The first enabled sun, the ambient and the fog of the render settings. A sun left level
    // with the horizon would light nothing from above: it is tipped down.
    FrameLight f;
    f.sunDir = {-0.35f, -0.85f, 0.4f};
    f.sunColor = {1.f, 0.96f, 0.88f};
    if (!registry.Lights().empty()) {
        const Light& light = *registry.Lights().front();
        f.sunDir = light.Owner().transform().rotation().Rotate({0.f, 0.f, 1.f});
        f.sunColor = Rgb(light.color) * light.intensity;
    }
    if (f.sunDir.y > -0.45f)
        f.sunDir = Vector3{f.sunDir.x, -0.45f - std::max(f.sunDir.y, 0.f), f.sunDir.z};
    f.sunDir = f.sunDir.Normalized();
    Vector3 skyBase{0.55f, 0.75f, 0.95f};
    if (auto sky = RenderSettings::skybox()) skyBase = Rgb(sky->color);
    f.zenith = Mix(skyBase, Vector3{0.12f, 0.25f, 0.55f}, 0.45f);
    f.horizon = Mix(skyBase, Vector3{1.f, 1.f, 1.f}, 0.3f);
    f.fogDensity = RenderSettings::fogDensity();
    f.ambient = Rgb(RenderSettings::ambientLight());
    if (!registry.Rain().empty()) {
        // Rain: a low grey lid, thick air and flat light.
        f.rain = registry.Rain().front();
        f.fogDensity = std::max(f.fogDensity, f.rain->fogDensity);
        f.zenith = Mix(f.zenith, Vector3{0.28f, 0.3f, 0.34f}, 0.7f);
        f.horizon = Mix(f.horizon, Vector3{0.5f, 0.52f, 0.56f}, 0.6f);
        f.sunColor = f.sunColor * 0.6f;
        f.ambient = f.ambient * 0.85f;
    }
    f.ground = f.horizon * 0.55f;
    return f;
}

SunView SunView::For(Vector3 sunDir, const FrameView& view) {
    SunView v;
    v.along = sunDir;
    const Vector3 side = std::abs(sunDir.y) > 0.99f ? Vector3{0.f, 0.f, 1.f} : Vector3::Up();
    v.right = side.Cross(sunDir).Normalized();
    v.up = sunDir.Cross(v.right);
    // The ground the camera looks at: where its view meets the ground, at most a reach away;
    // a camera looking up or level gets the ground ahead of it.
    const Vector3 eye = view.eye, forward = view.forward;
    Vector3 flat{forward.x, 0.f, forward.z};
    flat = flat.Length() > 1e-3f ? flat.Normalized() : Vector3{0.f, 0.f, 1.f};
    const float reach = kReach * kAhead;
    Vector3 c = eye + flat * reach;
    if (forward.y < -1e-3f) {
        const float t = std::min(eye.y / -forward.y, reach / std::max(flat.Dot(forward), 0.1f));
        c = eye + forward * std::max(t, 0.f);
    }
    c.y = std::min(c.y, 0.f);
    // Snapped to whole texels across the sun's view, so the shadows' edges do not crawl as the
    // camera moves.
    const float texel = 2.f * kReach / static_cast<float>(kTexels);
    const float a = std::round(c.Dot(v.right) / texel) * texel;
    const float b = std::round(c.Dot(v.up) / texel) * texel;
    const float depth = c.Dot(v.along);
    v.centre = v.right * a + v.up * b + v.along * depth;

    const Vector3 sunEye = v.centre - v.along * kDepth;
    const float k = 1.f / kReach;
    const float range = 2.f * kDepth;
    // Orthographic over +-reach across and 0 to twice the depth along the rays.
    const gl::Mat4 ortho{k,   0.f, 0.f,          0.f, 0.f, k,   0.f,  0.f,
                         0.f, 0.f, -2.f / range, 0.f, 0.f, 0.f, -1.f, 1.f};
    v.viewProj = gl::Multiply(ortho, gl::LookAlong(v.right, v.up, v.along, sunEye));
    return v;
}

}  // namespace patrol
