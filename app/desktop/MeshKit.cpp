/*
 * Builds the vertex lists of models out of boxes, cylinders, plates and block letters. Each shape
 * is broken down into triangles that go through Tri, which turns them away from an inner point and
 * has Vertex append their corners to `data_`, twelve floats a corner with the Look written into
 * every one. Calls only ever append, so parts may come in any order and overlap. Once the parts
 * are in, Fitted returns a copy scaled for one object size and leaves the metres in `data_` as
 * they were.
 */
#include "app/desktop/MeshKit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace patrol::kit {

namespace {

constexpr float kTau = 6.2831853f;

// 5x7 block capitals, one byte a row, the left column the highest of the five bits.
struct Glyph {
    char c;
    std::array<std::uint8_t, 7> rows;
};
// clang-format off
constexpr Glyph kGlyphs[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
};
// clang-format on

const Glyph* Find(char c) {
    // The table holds capitals and digits only, so a space or a lower-case letter comes back null
    // and Text leaves a gap for it.
    for (const Glyph& g : kGlyphs)
        if (g.c == c) return &g;
    return nullptr;
}

}  // namespace

// The shine of -1 leaves the highlight to the object's material, while `shade` scales the
// material's colour: 0.5 halves each channel.
Look Paint(float shade) {
    return {{shade, shade, shade}, true, 0.f, -1.f};
}
Look Fixed(Vector3 rgb, float shine) {
    return {rgb, false, 0.f, shine};
}
Look Lamp(Vector3 rgb, float emit) {
    return {rgb, false, emit, 0.6f};
}
// The 2 and 3 are codes for the mesh shader, not strengths: it lights them half a cycle apart, so
// two lamps of different phase blink in turn. Any phase other than 0 counts as 1.
Look Flash(Vector3 rgb, int phase) {
    return {rgb, false, phase == 0 ? 2.f : 3.f, 0.6f};
}

void MeshBuilder::Vertex(Vector3 p, Vector3 n, const Look& look) {
    // The order must match kFloats and the vertex attributes: position, normal, rgb, then the
    // flag, emit and shine. The flag is the reverse of `paint`, since the shader takes 1 as a
    // fixed colour.
    data_.insert(data_.end(), {p.x, p.y, p.z, n.x, n.y, n.z, look.rgb.x, look.rgb.y, look.rgb.z,
                               look.paint ? 0.f : 1.f, look.emit, look.shine});
}

// Callers may give the corners in either direction. With a (0,0,0), b (1,0,0), c (0,1,0) and
// `inside` (0,0,-1), the cross product is (0,0,1) and points away from `inside`, so b and c are
// swapped and the stored normal becomes (0,0,1). A point `inside` lying in the triangle's own
// plane decides nothing.
void MeshBuilder::Tri(Vector3 a, Vector3 b, Vector3 c, Vector3 inside, const Look& look) {
    Vector3 n = (b - a).Cross(c - a);
    const float len = n.Length();
    // The length is twice the triangle's area; a collapsed triangle has no direction to normalise
    // and is dropped.
    if (len < 1e-9f) return;
    n = n * (1.f / len);
    // The renderer's front faces have this cross product pointing into the solid.
    if (n.Dot(inside - a) < 0.f) {
        std::swap(b, c);
        n = n * -1.f;
    }
    const Vector3 out = n * -1.f;
    Vertex(a, out, look);
    Vertex(b, out, look);
    Vertex(c, out, look);
}

void MeshBuilder::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 inside,
                       const Look& look) {
    // The split runs along a-c, so the corners must go round the outline; given crosswise, the two
    // halves would overlap.
    Tri(a, b, c, inside, look);
    Tri(a, c, d, inside, look);
}

// Corner i + 4 must stand over corner i, as the sides join the rings by index: the last one takes
// corners 3, 0, 4 and 7. The mean of the corners serves as the inner point, which holds for a
// convex solid.
void MeshBuilder::Hexa(const Vector3 (&k)[8], const Look& look) {
    Vector3 centre{};
    for (const Vector3& p : k) centre = centre + p * 0.125f;
    Quad(k[0], k[1], k[2], k[3], centre, look);
    Quad(k[4], k[5], k[6], k[7], centre, look);
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        Quad(k[i], k[j], k[j + 4], k[i + 4], centre, look);
    }
}

void MeshBuilder::BevelBox(Vector3 c, Vector3 size, float bevel, const Look& look) {
    const Vector3 h = size * 0.5f;
    // Stopping at 0.45 of the shortest side keeps a strip of each face: a side of 1 m has at least
    // 0.1 m left between its two bevels.
    const float b = std::clamp(bevel, 0.f, 0.45f * std::min({size.x, size.y, size.z}));
    const Vector3 in{h.x - b, h.y - b, h.z - b};
    auto at = [&](float x, float y, float z) { return c + Vector3{x, y, z}; };
    // Faces, inset by the bevel on every side.
    for (float s : {-1.f, 1.f}) {
        Quad(at(s * h.x, -in.y, -in.z), at(s * h.x, in.y, -in.z), at(s * h.x, in.y, in.z),
             at(s * h.x, -in.y, in.z), c, look);
        Quad(at(-in.x, s * h.y, -in.z), at(in.x, s * h.y, -in.z), at(in.x, s * h.y, in.z),
             at(-in.x, s * h.y, in.z), c, look);
        Quad(at(-in.x, -in.y, s * h.z), at(in.x, -in.y, s * h.z), at(in.x, in.y, s * h.z),
             at(-in.x, in.y, s * h.z), c, look);
    }
    // Without a bevel the faces already meet, and the strips below would have no width.
    if (b <= 0.f) return;
    // Each pair of signs gives one edge along each axis, twelve in all, and `u` adds the eight
    // corner triangles. A bevelled box thus takes 44 triangles where a plain one takes 12.
    for (float s : {-1.f, 1.f})
        for (float t : {-1.f, 1.f}) {
            // Edges along x, y and z.
            Quad(at(-in.x, s * h.y, t * in.z), at(in.x, s * h.y, t * in.z),
                 at(in.x, s * in.y, t * h.z), at(-in.x, s * in.y, t * h.z), c, look);
            Quad(at(s * h.x, -in.y, t * in.z), at(s * h.x, in.y, t * in.z),
                 at(s * in.x, in.y, t * h.z), at(s * in.x, -in.y, t * h.z), c, look);
            Quad(at(s * h.x, t * in.y, -in.z), at(s * h.x, t * in.y, in.z),
                 at(s * in.x, t * h.y, in.z), at(s * in.x, t * h.y, -in.z), c, look);
            for (float u : {-1.f, 1.f})
                Tri(at(s * h.x, t * in.y, u * in.z), at(s * in.x, t * h.y, u * in.z),
                    at(s * in.x, t * in.y, u * h.z), c, look);
        }
}

void MeshBuilder::Cylinder(Vector3 c, Vector3 axis, float radius, float length, int segments,
                           const Look& look) {
    // The helper must not run along the axis, or the cross product would vanish; a nearly upright
    // axis uses x instead of up.
    const Vector3 side = std::abs(axis.y) < 0.9f ? Vector3::Up() : Vector3{1.f, 0.f, 0.f};
    const Vector3 u = axis.Cross(side).Normalized(), v = axis.Cross(u);
    const Vector3 a = c - axis * (length * 0.5f), b = c + axis * (length * 0.5f);
    // Each segment adds four triangles, two for the wall and one for each cap. The wall's normals
    // are flat, so a low count shows as facets.
    for (int i = 0; i < segments; ++i) {
        const float t0 = kTau * static_cast<float>(i) / static_cast<float>(segments);
        const float t1 = kTau * static_cast<float>(i + 1) / static_cast<float>(segments);
        const Vector3 r0 = (u * std::cos(t0) + v * std::sin(t0)) * radius;
        const Vector3 r1 = (u * std::cos(t1) + v * std::sin(t1)) * radius;
        Quad(a + r0, a + r1, b + r1, b + r0, c, look);
        Tri(a, a + r0, a + r1, c, look);
        Tri(b, b + r1, b + r0, c, look);
    }
}

void MeshBuilder::Plate(Vector3 c, Vector3 normal, Vector3 along, float width, float height,
                        const Look& look) {
    const Vector3 up = normal.Cross(along).Normalized() * (height * 0.5f);
    const Vector3 w = along.Normalized() * (width * 0.5f);
    // The inner point lies behind the plate, so it faces `normal` whichever way `up` came out.
    Quad(c - w - up, c + w - up, c + w + up, c - w + up, c - normal, look);
}

void MeshBuilder::Text(std::string_view text, Vector3 base, Vector3 normal, Vector3 along,
                       float height, const Look& look) {
    const float px = height / 7.f;  // one font pixel, m
    // Seen from the normal's side, `along` is the reader's right; the letters' up follows
    // from the world's handedness.
    const Vector3 x = along.Normalized();
    const Vector3 y = x.Cross(normal).Normalized();
    // Five pixels of letter and one of gap. The last gap is taken off the width, so three letters
    // span 17 pixels and stay centred.
    const float advance = 6.f * px;
    const float width = advance * static_cast<float>(text.size()) - px;
    // The 4 mm along the normal keep the letters from fighting with the panel behind them for
    // depth.
    const Vector3 origin = base - x * (width * 0.5f) + normal.Normalized() * 0.004f;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Glyph* g = Find(text[i]);
        // The position comes from the index, so a skipped character still takes up its width.
        if (!g) continue;
        const Vector3 left = origin + x * (advance * static_cast<float>(i));
        for (int row = 0; row < 7; ++row) {
            const std::uint8_t bits = g->rows[static_cast<std::size_t>(row)];
            // Runs of lit pixels in a row become one quad.
            int col = 0;
            while (col < 5) {
                if (!(bits & (0x10 >> col))) {
                    ++col;
                    continue;
                }
                // `end` stops one past the run: with pixels 0, 1 and 3 lit, the row gives one quad
                // two pixels wide and one a single pixel wide.
                int end = col;
                while (end < 5 && (bits & (0x10 >> end))) ++end;
                const Vector3 p0 = left + x * (px * static_cast<float>(col)) +
                                   y * (px * static_cast<float>(6 - row));
                const Vector3 p1 = p0 + x * (px * static_cast<float>(end - col));
                Quad(p0, p1, p1 + y * px, p0 + y * px, p0 - normal, look);
                col = end;
            }
        }
    }
}

std::vector<float> MeshBuilder::Fitted(Vector3 size) const {
    std::vector<float> out = data_;
    // The floor keeps a flat object, with a side of 0, from dividing by zero.
    const Vector3 s{std::max(size.x, 1e-4f), std::max(size.y, 1e-4f), std::max(size.z, 1e-4f)};
    for (std::size_t i = 0; i + kFloats <= out.size(); i += kFloats) {
        out[i] /= s.x;
        out[i + 1] /= s.y;
        out[i + 2] /= s.z;
        // The renderer takes a normal through the inverse of the scale: pre-multiplied here.
        out[i + 3] *= s.x;
        // For a size of (2,1,4) the normal (0.6,0.8,0) is stored as (1.2,0.8,0). The shader
        // divides by the squared scale, giving (0.3,0.8,0), and the model matrix brings back
        // (0.6,0.8,0).
        out[i + 4] *= s.y;
        out[i + 5] *= s.z;
    }
    return out;
}

}  // namespace patrol::kit
