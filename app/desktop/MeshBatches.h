#pragma once

#include <epoxy/gl.h>

#include <array>
#include <string>
#include <unordered_map>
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

// The unit shapes come first; the models follow, one id for each model and size seen.
enum ShapeIndex { kBox, kSphere, kCylinder, kPlane, kRamp, kShapeCount };

using ShapeLists = std::vector<std::vector<Instance>>;  // by shape id

// The unit shapes and the models on the GPU, and the one buffer their instances stream
// through. Attributes: 0 position, 1 normal, 2-5 the model matrix's columns, 6 colour, 7 the
// material's look; a model's vertices add 8 (rgb, 1 = fixed colour) and 9 (emit, shine).
class ShapeSet {
public:
    ShapeSet();
    ~ShapeSet();
    ShapeSet(const ShapeSet&) = delete;
    ShapeSet& operator=(const ShapeSet&) = delete;

    // The id of the model `name` built for a box of `size` m, built and uploaded the first
    // time; -1 for a name the kit does not know (the plain shape stands in).
    // `coarse`: the model's cheap self, for far away and the shadow map.
    int Model(const std::string& name, Vector3 size, bool coarse = false);
    int Count() const { return static_cast<int>(meshes_.size()); }
    // Closed and wound for culling: boxes and models.
    bool Closed(int shape) const { return shape == kBox || shape >= kShapeCount; }
    void Draw(int shape, const std::vector<Instance>& list);
    // Every list's instances in one upload, then one draw per shape that has any: a frame
    // costs a buffer upload per pass, not per shape.
    void Upload(const ShapeLists& lists);
    void DrawUploaded(int shape);  // after Upload, the list of `shape`
    void DrawAll(const ShapeLists& lists) {
        Upload(lists);
        for (std::size_t i = 0; i < lists.size(); ++i) DrawUploaded(static_cast<int>(i));
    }

private:
    struct Built {
        Vector3 size;
        bool coarse;
        int id;
    };
    std::vector<gl::Mesh> meshes_;
    std::unordered_map<std::string, std::vector<Built>> models_;
    std::vector<Instance> staged_;                            // the lists of the last Upload
    std::vector<std::pair<std::size_t, std::size_t>> spans_;  // by shape: first, count
    GLuint instanceVbo_ = 0;
};

// The target's tone in the colour-blind palette: a sky blue that no kind of colour blindness
// mixes up with the carriers' yellow, the traffic's red or the grass.
inline constexpr Color kSafeTarget{0.34f, 0.71f, 0.91f, 1.f};

// What one frame draws of the scene's meshes and blob shadows, gathered from the registry.
struct MeshBatches {
    ShapeLists opaque, blended;   // in view: solid, and see-through or glowing
    ShapeLists beyondMap;         // in view, solid, wholly outside the shadow map: always sunlit
    ShapeLists grass, asphalt;    // in view: the ground's solid surfaces, grained
    ShapeLists water;             // in view: rippling, see-through
    std::vector<int> nearFirst;   // the shapes of `opaque`, the one with the nearest thing first
    ShapeLists casters;           // solid and inside the shadow map's square, seen or not
    std::vector<Instance> blobs;  // plane instances: the soft shadows beyond the map

    // `sun` null: no shadow map this frame, so nothing casts and every blob shadow is drawn.
    // `safePalette`: the target's meshes ("_Target") take the colour-blind palette's tone.
    // `fogDensity` (1/m): what the fog hides entirely is left out.
    void Gather(const RenderRegistry& registry, ShapeSet& shapes, const FrameView& view,
                const SunView* sun, bool safePalette = false, float fogDensity = 0.f);
};

}  // namespace patrol
