#pragma once

#include <epoxy/gl.h>

#include <string>

namespace patrol {

struct FrameLight;
struct FrameView;

// The sky behind everything drawn before it: a gradient from the horizon to the zenith
// around the view direction, with the sun and clouds when it is dry. Only the pixels the depth test
// leaves are shaded, so it runs after the solid meshes.
class SkyPass {
public:
    // On failure `error` gets why (the first error kept).
    explicit SkyPass(std::string& error);
    ~SkyPass();
    SkyPass(const SkyPass&) = delete;
    SkyPass& operator=(const SkyPass&) = delete;

    // `time` in s moves the clouds.
    void Draw(const FrameView& view, const FrameLight& light, float time);

private:
    GLuint program_ = 0, vao_ = 0;
    struct {
        GLint right, up, forward, tanHalf, zenith, horizon, ground, sunDir, sunColor, clear, time;
    } loc_{};
};

}  // namespace patrol
