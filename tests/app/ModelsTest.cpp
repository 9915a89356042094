#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/desktop/MeshKit.h"
#include "app/desktop/Models.h"

namespace patrol {
namespace {

constexpr std::size_t kF = kit::MeshBuilder::kFloats;

struct Tri {
    Vector3 a, b, c, n;
};

std::vector<Tri> Triangles(const std::vector<float>& v) {
    std::vector<Tri> out;
    auto at = [&](std::size_t i) { return Vector3{v[i], v[i + 1], v[i + 2]}; };
    for (std::size_t i = 0; i + 3 * kF <= v.size(); i += 3 * kF)
        out.push_back({at(i), at(i + kF), at(i + 2 * kF), at(i + 3)});
    return out;
}

// What the player sees is what hits: a model stays inside its box across and along, and on
// or above its floor; only what the box leaves out (a car's cabin over a body box, a cab's
// roof) may rise above it, and only a load that has no collider may stand out of its sides.
TEST(ModelsTest, EveryModelStandsInsideItsBox) {
    struct Row {
        const char* name;
        Vector3 size;
        float above;        // m it may rise over the box's top
        float aside = 0.f;  // m it may stand out of the box's sides (a load with no collider)
    };
    const Row rows[] = {
        {"police-car", {1.8f, 1.1f, 4.4f}, 1.f},
        {"car", {1.8f, 1.1f, 4.4f}, 1.f},
        {"police-car-whole", {1.8f, 1.4f, 4.4f}, 0.02f},
        {"car-whole", {1.8f, 1.4f, 4.4f}, 0.02f},
        {"limousine", {1.9f, 1.1f, 6.2f}, 0.02f},
        {"limousine-whole", {1.9f, 1.5f, 6.2f}, 0.02f},
        {"limo-cabin", {1.9f, 0.5f, 6.f}, 0.08f},
        {"truck", {2.5f, 2.6f, 10.f}, 1.8f},
        {"truck-cab", {2.5f, 3.2f, 3.f}, 0.5f},
        {"lifter", {2.5f, 2.2f, 8.f}, 1.8f},
        {"carrier-chassis", {2.8f, 1.f, 16.f}, 0.02f},
        {"lifter-chassis", {2.6f, 0.9f, 14.f}, 0.02f},
        {"tilt-deck", {2.6f, 1.2f, 6.f}, 0.02f},
        {"load-cars", {1.8f, 1.4f, 8.f}, 0.02f},
        {"load-limos", {1.9f, 1.5f, 10.f}, 0.02f},
        {"load-animals", {1.f, 1.7f, 8.f}, 0.02f, 0.65f},
        {"helicopter", {3.2f, 3.f, 14.f}, 0.2f},
        {"heli-nose", {3.4f, 2.8f, 4.f}, 0.02f},
        {"heli-hull", {0.2f, 2.8f, 8.f}, 0.02f},
        {"heli-belly", {3.4f, 0.5f, 12.f}, 0.02f},
        {"heli-roof", {3.4f, 0.6f, 14.f}, 0.02f},
        {"heli-tail", {3.f, 2.6f, 7.f}, 0.02f},
        {"tyre", {0.76f, 0.28f, 0.76f}, 0.02f},
        {"deck", {2.6f, 0.3f, 12.f}, 0.04f},
        {"rail", {0.1f, 0.4f, 12.f}, 0.02f},
        {"ramp", {2.6f, 1.4f, 5.f}, 0.02f},
        {"fence", {0.08f, 1.2f, 12.f}, 0.02f},
        {"rounded", {0.5f, 0.4f, 1.1f}, 0.f},
        {"road-marks", {16.f, 0.01f, 24.f}, 0.f},
        {"pavement", {3.f, 0.12f, 24.f}, 0.02f},
        {"building", {13.f, 15.f, 10.f}, 0.3f},
        {"tree", {3.85f, 7.f, 3.85f}, 0.f},
        {"street-light", {0.5f, 7.5f, 2.6f}, 0.f},
        {"helipad", {20.f, 0.03f, 20.f}, 0.2f},
        {"post", {0.15f, 4.f, 0.15f}, 0.f},
        {"blade", {0.5f, 4.f, 0.1f}, 0.f},
        {"sign-board", {2.4f, 1.2f, 0.1f}, 0.f},
        {"speed-sign", {0.7f, 2.8f, 0.1f}, 0.f},
        {"parking-sign", {0.7f, 2.8f, 0.1f}, 0.f},
        {"guard", {0.6f, 1.8f, 0.6f}, 0.f},
        {"island", {28.f, 0.2f, 48.f}, 0.f},
        {"garage-wall", {0.4f, 6.f, 38.f}, 0.f},
        {"garage-wall", {38.f, 6.f, 0.4f}, 0.f},
        {"garage-roof", {38.f, 0.3f, 38.f}, 0.f},
        {"garage-floor", {37.2f, 0.01f, 37.6f}, 0.f},
    };
    // The coarse self too: it is what far off and the shadow map draw.
    for (const Row& r : rows)
        for (bool coarse : {false, true}) {
            SCOPED_TRACE(std::string(r.name) + (coarse ? " coarse" : ""));
            kit::MeshBuilder m;
            ASSERT_TRUE(BuildModel(r.name, r.size, m, coarse));
            ASSERT_FALSE(m.Empty());
            // Plates and lettering sit a few millimetres proud of the faces they are on.
            constexpr float kProud = 0.03f;  // m
            const auto v = m.Fitted(r.size);
            for (const Tri& t : Triangles(v))
                for (Vector3 p : {t.a, t.b, t.c}) {
                    const Vector3 metres = p.Scaled(r.size);
                    EXPECT_LE(std::abs(metres.x), r.size.x * 0.5f + r.aside + kProud);
                    EXPECT_LE(std::abs(metres.z), r.size.z * 0.5f + kProud);
                    EXPECT_GE(metres.y, -r.size.y * 0.5f - kProud);
                    EXPECT_LE(metres.y, r.size.y * 0.5f + r.above + kProud);
                }
        }
}

TEST(ModelsTest, AnUnknownNameLeavesThePlainShape) {
    kit::MeshBuilder m;
    EXPECT_FALSE(BuildModel("spaceship", {1.f, 1.f, 1.f}, m));
    EXPECT_TRUE(m.Empty());
}

// The renderer culls by winding: a face wound the wrong way vanishes, one whose normal points
// in is lit from inside. Every face of a bevelled box faces away from its centre, both ways.
TEST(ModelsTest, ABevelledBoxFacesOutwardByWindingAndNormal) {
    const Vector3 centre{2.f, -1.f, 3.f};
    kit::MeshBuilder m;
    m.BevelBox(centre, {1.f, 0.4f, 2.5f}, 0.1f, kit::Paint());
    const auto tris = Triangles(m.Fitted({1.f, 1.f, 1.f}));
    ASSERT_EQ(tris.size(), 6u * 2u + 12u * 2u + 8u);
    for (const Tri& t : tris) {
        const Vector3 mid = (t.a + t.b + t.c) * (1.f / 3.f);
        EXPECT_GT(t.n.Dot(mid - centre), 0.f);
        // Front faces have (b - a) x (c - a) pointing into the solid.
        EXPECT_LT((t.b - t.a).Cross(t.c - t.a).Dot(t.n), 0.f);
    }
}

// A model is stored in its unit box and drawn scaled by the box's size: its normals must come
// out of the renderer's normal transform (scale over squared scale) as they were in metres.
TEST(ModelsTest, FittedNormalsSurviveTheRenderersScale) {
    const Vector3 size{2.6f, 1.4f, 5.f};
    kit::MeshBuilder m;
    ASSERT_TRUE(BuildModel("ramp", size, m));
    const Vector3 slope = Vector3{0.f, 5.f, -1.4f}.Normalized();  // the ramp's top face
    bool found = false;
    for (const Tri& t : Triangles(m.Fitted(size))) {
        const Vector3 s2{size.x * size.x, size.y * size.y, size.z * size.z};
        const Vector3 world =
            Vector3{t.n.x / s2.x, t.n.y / s2.y, t.n.z / s2.z}.Scaled(size).Normalized();
        // The face's own plane in metres gives its true normal.
        const Vector3 a = t.a.Scaled(size), b = t.b.Scaled(size), c = t.c.Scaled(size);
        const Vector3 truth = (b - a).Cross(c - a).Normalized() * -1.f;
        EXPECT_GT(world.Dot(truth), 0.999f);
        if (world.Dot(slope) > 0.999f) found = true;
    }
    EXPECT_TRUE(found);
}

// Lettering reads as written from the side it faces: an "L" has its upright at the start of
// the line and its foot at the bottom, on a door and on a bonnet alike.
TEST(ModelsTest, LetteringIsNeitherMirroredNorUpsideDown) {
    struct Row {
        const char* name;
        Vector3 normal, along, up;
    };
    const Row rows[] = {
        {"right door", {1.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, {0.f, 1.f, 0.f}},
        {"left door", {-1.f, 0.f, 0.f}, {0.f, 0.f, -1.f}, {0.f, 1.f, 0.f}},
        {"bonnet read from the front", {0.f, 1.f, 0.f}, {-1.f, 0.f, 0.f}, {0.f, 0.f, -1.f}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        kit::MeshBuilder m;
        const float height = 0.7f;  // 0.1 m a font pixel
        m.Text("L", {}, r.normal, r.along, height, kit::Paint());
        const auto tris = Triangles(m.Fitted({1.f, 1.f, 1.f}));
        ASSERT_FALSE(tris.empty());
        float top = -1e9f, bottom = 1e9f, first = 1e9f;
        for (const Tri& t : tris)
            for (Vector3 p : {t.a, t.b, t.c}) {
                top = std::max(top, p.Dot(r.up));
                bottom = std::min(bottom, p.Dot(r.up));
                first = std::min(first, p.Dot(r.along));
            }
        EXPECT_NEAR(top - bottom, height, 1e-4f);
        for (const Tri& t : tris) {
            const Vector3 mid = (t.a + t.b + t.c) * (1.f / 3.f);
            // The top row holds the upright alone, at the start of the line.
            if (mid.Dot(r.up) > top - 0.1f) {
                EXPECT_LT(mid.Dot(r.along), first + 0.1f);
            }
            // Lettering faces the reader.
            EXPECT_GT(t.n.Dot(r.normal), 0.99f);
        }
    }
}

}  // namespace
}  // namespace patrol
