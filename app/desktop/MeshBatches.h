#pragma once

#include <epoxy/gl.h>

#include <array>
#include <vector>

#include "app/desktop/GlUtil.h"
#include "platform/Math.h"

namespace patrol {

class RenderRegistry;
struct FrameView;
struct SunView;

// Every mesh is one instance of a unit shape: a model matrix, a colour and the material's
// look (glow, water, shine, blob shadow), so a frame is a handful of draws whatever the count.
struct Instance {
    std::array<float, 16> model;
    Color color;
    std::array<float, 4> params;  // glow, water, shine, blob shadow
};
static_assert(sizeof(Instance) == 24 * sizeof(float));

enum ShapeIndex { kBox, kSphere, kCylinder, kPlane, kRamp, kShapeCount };

using ShapeLists = std::array<std::vector<Instance>, kShapeCount>;

// The unit shapes on the GPU and the one buffer their instances stream through. Attributes:
// 0 position, 1 normal, 2-5 the model matrix's columns, 6 colour, 7 the look.
class ShapeSet {
public:
    ShapeSet();
    ~ShapeSet();
    ShapeSet(const ShapeSet&) = delete;
    ShapeSet& operator=(const ShapeSet&) = delete;

    void Draw(int shape, const std::vector<Instance>& list);
    void DrawAll(const ShapeLists& lists) {
        for (int i = 0; i < kShapeCount; ++i) Draw(i, lists[static_cast<std::size_t>(i)]);
    }

private:
    std::array<gl::Mesh, kShapeCount> shapes_;
    GLuint instanceVbo_ = 0;
};

// What one frame draws of the scene's meshes and blob shadows, gathered from the registry.
struct MeshBatches {
    ShapeLists opaque, blended;   // in view: solid, and see-through or glowing
    ShapeLists casters;           // solid and inside the shadow map's square, seen or not
    std::vector<Instance> blobs;  // plane instances: the soft shadows beyond the map

    // `sun` null: no shadow map this frame, so nothing casts and every blob shadow is drawn.
    void Gather(const RenderRegistry& registry, const FrameView& view, const SunView* sun);
};

}  // namespace patrol
