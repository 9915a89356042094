#pragma once

#include <epoxy/gl.h>

#include <string>

#include "app/desktop/MeshBatches.h"

namespace patrol {

struct FrameLight;
struct FrameView;
struct SunView;

// The lit meshes: sun with its shadow map, hemisphere ambient, specular shine, rippling water,
// pulsing glow and fog. Drawn in two halves around the sky: the solid instances first, the
// blob shadows and see-through instances after it.
class MeshPass {
public:
    // On failure `error` gets why (the first error kept).
    explicit MeshPass(std::string& error);
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    // Sets the frame's uniforms too; `time` in s drives the water and the glow.
    void DrawOpaque(ShapeSet& shapes, const MeshBatches& batches, const FrameView& view,
                    const FrameLight& light, const SunView& sun, GLuint shadowMap, float time);
    // Blended over what is drawn, depth kept; after DrawOpaque in the same frame.
    void DrawBlended(ShapeSet& shapes, const MeshBatches& batches);

private:
    GLuint program_ = 0;
    struct {
        GLint viewProj, lightViewProj, sunDir, sunColor, ambient, skyColor, fogColor, fogDensity,
            camPos, time, shadowMap;
    } loc_{};
};

}  // namespace patrol
