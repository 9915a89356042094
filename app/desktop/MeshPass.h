#pragma once

#include <epoxy/gl.h>

#include <array>
#include <string>
#include <vector>

#include "app/desktop/MeshBatches.h"

namespace patrol {

struct FrameLight;
struct FrameView;
struct SunView;

// The lit meshes: sun with its shadow map, hemisphere ambient, specular shine, grass and
// asphalt grain, rippling water, pulsing glow and fog. Drawn in two halves around the sky: the
// solid instances and the ground first, the blob shadows, water and see-through instances
// after it.
class MeshPass {
public:
    // On failure `error` gets why (the first error kept).
    explicit MeshPass(std::string& error);
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    // Sets the frame's uniforms too; `time` in s drives the water and the glow. `shadowMap` 0:
    // no sun shadows this frame.
    void DrawOpaque(ShapeSet& shapes, const MeshBatches& batches, const FrameView& view,
                    const FrameLight& light, const SunView& sun, GLuint shadowMap, float time);
    // Blended over what is drawn, depth kept; after DrawOpaque in the same frame.
    void DrawBlended(ShapeSet& shapes, const MeshBatches& batches);

private:
    // The kinds of surface, each its own program.
    enum Kind { kSolid, kGrass, kAsphalt, kWater, kBlob, kKindCount };
    struct Program {
        GLuint id = 0;
        struct {
            GLint viewProj, lightViewProj, sunDir, sunColor, ambient, skyColor, fogColor,
                fogDensity, camPos, time, shadowMap, twoSided;
        } loc{};
    };
    // Each shape's instances in `lists`, culled where the shape is closed.
    // `order`: the shapes to draw, in turn; null or empty: every shape. `seeThrough`: both
    // sides of every face drawn.
    static void DrawLists(ShapeSet& shapes, const Program& program, const ShapeLists& lists,
                          bool seeThrough, const std::vector<int>* order = nullptr);
    // The kinds with the shadow map, then without.
    std::array<Program, static_cast<std::size_t>(kKindCount) * 2> programs_;
    const Program* kinds_ = programs_.data();  // this frame's set
};

}  // namespace patrol
