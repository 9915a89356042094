#pragma once

#include <epoxy/gl.h>

#include <string>

#include "app/desktop/MeshBatches.h"

namespace patrol {

struct SunView;

// The sun's shadow map: depth seen from the sun over the square of SunView, sampled by the
// mesh pass with the hardware's depth compare.
class ShadowPass {
public:
    // On failure `error` gets why (the first error kept).
    explicit ShadowPass(std::string& error);
    ~ShadowPass();
    ShadowPass(const ShadowPass&) = delete;
    ShadowPass& operator=(const ShadowPass&) = delete;

    // Renders the casters' depth, then rebinds the framebuffer that was bound and sets the
    // viewport back to `width` x `height`.
    void Draw(ShapeSet& shapes, const ShapeLists& casters, const SunView& sun, int width,
              int height);
    // Leaves the map empty, so every point reads as sunlit.
    void Clear(int width, int height);
    GLuint Texture() const { return texture_; }

private:
    GLuint Begin();
    GLuint program_ = 0;
    GLint lightViewProj_ = -1;
    GLuint fbo_ = 0, texture_ = 0;
};

}  // namespace patrol
