#pragma once

#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace patrol::kit {

// How a part of a model is shaded. Paint takes the colour of the object's material times
// `rgb`; a fixed part keeps `rgb` whatever the material says.
struct Look {
    Vector3 rgb{1.f, 1.f, 1.f};
    bool paint = true;
    float emit = 0.f;    // 0 to 1: lit from within (lamps); 2, 3: flashing in turn (light bars)
    float shine = -1.f;  // specular strength; below 0: the material's
};
Look Paint(float shade = 1.f);
Look Fixed(Vector3 rgb, float shine = 0.2f);
Look Lamp(Vector3 rgb, float emit = 0.8f);
Look Flash(Vector3 rgb, int phase);  // phase 0 or 1

// A triangle list in metres. Every face is wound the way the renderer culls (front faces
// counter-clockwise on screen in the left-handed world), chosen from a point it faces away
// from, so a part is closed and convex or a plate seen from one side.
class MeshBuilder {
public:
    static constexpr std::size_t kFloats = 12;  // position, normal, rgb, paint, emit, shine

    void Tri(Vector3 a, Vector3 b, Vector3 c, Vector3 inside, const Look& look);
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 inside, const Look& look);
    // Eight corners: the bottom four then the top four, each ring going round.
    void Hexa(const Vector3 (&corners)[8], const Look& look);
    // An axis-aligned box with its edges cut at 45 degrees by `bevel` m.
    void BevelBox(Vector3 centre, Vector3 size, float bevel, const Look& look);
    void Box(Vector3 centre, Vector3 size, const Look& look) { BevelBox(centre, size, 0.f, look); }
    // A cylinder along `axis` (unit) with its caps.
    void Cylinder(Vector3 centre, Vector3 axis, float radius, float length, int segments,
                  const Look& look);
    // A flat plate facing `normal`, `along` its width: a lettering quad, a stripe, a window.
    void Plate(Vector3 centre, Vector3 normal, Vector3 along, float width, float height,
               const Look& look);
    // Block capitals (A-Z, 0-9, space) standing on `base`, reading along `along` as seen from
    // `normal`'s side, `height` m tall, centred on `base`.
    void Text(std::string_view text, Vector3 base, Vector3 normal, Vector3 along, float height,
              const Look& look);

    // The triangles scaled into the unit box of `size` (so a model matrix that scales by the
    // size gives metres back), normals made ready for that scale.
    std::vector<float> Fitted(Vector3 size) const;
    bool Empty() const { return data_.empty(); }

private:
    void Vertex(Vector3 p, Vector3 n, const Look& look);
    std::vector<float> data_;
};

}  // namespace patrol::kit
