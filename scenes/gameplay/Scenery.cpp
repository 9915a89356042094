// What the cities look like around the roads: pavements and kerbs, crossings, street lights and
// road signs, buildings with iron fences between them, trees, field fences and bushes. Only
// drawn: nothing here has a collider, a tag or a component that reads the game, so play is the
// same with or without it. Headless shows nothing and builds none of it.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Engine.h"
#include "scenes/gameplay/GamePlayLayout.h"
#include "scenes/gameplay/ScenePieces.h"

namespace patrol::gameplay_scene {

namespace {

using layout::Box;

constexpr float kPavementWidth = 3.f;     // m beside the road
constexpr float kPavementHeight = 0.12f;  // m
constexpr float kBuildingSetback = 4.f;   // m behind the pavement
constexpr float kLampSpacing = 36.f;      // m between street lights on one side
constexpr float kLampHeight = 7.5f;       // m
constexpr float kMarkerClearance = 14.f;  // m kept free around every start, zone and carrier
constexpr float kSegment = 24.f;          // m, the longest piece of pavement or markings
constexpr Color kPavement{0.62f, 0.62f, 0.6f, 1.f};
constexpr Color kLampColor{0.35f, 0.37f, 0.4f, 1.f};
constexpr Color kLeaves[] = {
    {0.2f, 0.42f, 0.18f, 1.f}, {0.26f, 0.48f, 0.2f, 1.f}, {0.18f, 0.36f, 0.2f, 1.f}};
constexpr Color kFacades[] = {{0.78f, 0.74f, 0.66f, 1.f}, {0.62f, 0.64f, 0.68f, 1.f},
                              {0.72f, 0.55f, 0.45f, 1.f}, {0.85f, 0.82f, 0.76f, 1.f},
                              {0.5f, 0.55f, 0.6f, 1.f},   {0.66f, 0.5f, 0.4f, 1.f}};
constexpr Color kWhiteLines{0.95f, 0.95f, 0.95f, 1.f};
constexpr float kGarageFloorHeight = 0.03f;  // m, over the road's markings
constexpr float kIslandInset = 6.f;          // m inside a traffic loop, clear of its cars
constexpr float kIslandHeight = 0.2f;        // m
constexpr float kIslandSmallest = 10.f;      // m across: a narrower loop gets none
constexpr float kIslandTreeSpacing = 12.f;   // m
constexpr Color kIslandGrass{0.3f, 0.52f, 0.24f, 1.f};
constexpr float kFenceHeight = 1.1f;     // m
constexpr float kFenceThickness = 0.1f;  // m
constexpr float kFencePanel = 5.f;       // m, a field fence's piece (all alike, drawn as one)
constexpr float kFieldFenceBack = 9.f;   // m behind the trees' line
constexpr Color kIronFence{0.16f, 0.19f, 0.19f, 1.f};
constexpr Color kWoodFence{0.46f, 0.33f, 0.2f, 1.f};
constexpr Vector3 kRoadSignSize{0.7f, 2.8f, 0.1f};  // m
constexpr int kSignEveryLamps = 3;                  // a sign after every third street light
constexpr float kSignAfterLamp = 6.f;               // m along the road
constexpr float kSignInFromEdge = 0.35f;            // m from the pavement's outer edge

// The two cities, x from and to (m): buildings stand only there; trees line the way between.
struct City {
    float x0, x1;
};
constexpr City kCities[] = {{-130.f, 90.f}, {320.f, 540.f}};

// A small deterministic generator, so every start dresses the world alike.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : state_(seed) {}
    float Next() {  // 0 to 1
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / 16777216.f;
    }
    float Between(float a, float b) { return a + (b - a) * Next(); }

private:
    std::uint32_t state_;
};

float Pick(Dice& dice, std::initializer_list<float> sizes) {
    const auto n = static_cast<float>(sizes.size());
    const auto i = static_cast<std::size_t>(std::min(dice.Next() * n, n - 1.f));
    return *(sizes.begin() + i);
}

struct Rect {
    float x0, z0, x1, z1;
    bool Overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && z0 < o.z1 && o.z0 < z1; }
};

Rect Footprint(const Box& b, float grow) {
    return {b.center.x - b.size.x * 0.5f - grow, b.center.z - b.size.z * 0.5f - grow,
            b.center.x + b.size.x * 0.5f + grow, b.center.z + b.size.z * 0.5f + grow};
}

// The ground around every marker the missions use: starts, zones, carriers, pads.
std::vector<Rect> MarkerAreas() {
    std::vector<Rect> out;
    auto around = [&](Vector3 p, float r) { out.push_back({p.x - r, p.z - r, p.x + r, p.z + r}); };
    for (const Vector3& p : layout::Helipads()) around(p, layout::kHelipadSize.x * 0.5f + 8.f);
    for (const Vector3& p : layout::GuardPosts()) around(p, 4.f);
    for (int mode = 1; mode <= 5; ++mode) {
        for (const auto& pose : layout::StartingPoints(mode))
            around(pose.position, kMarkerClearance);
        for (const auto& pose : layout::ParkingSpots(mode)) around(pose.position, kMarkerClearance);
        for (const auto& pose : layout::CarrierSpots(mode)) around(pose.position, kMarkerClearance);
    }
    for (const auto& pose : layout::HelicopterSpots()) around(pose.position, kMarkerClearance);
    for (const Vector3& p : layout::DecorRowFirstCity()) around(p, 4.f);
    for (const Vector3& p : layout::DecorRowSecondCity()) around(p, 4.f);
    return out;
}

// Where nothing drawn may stand: roads with their pavements, water, the garage and the
// markers' ground.
std::vector<Rect> KeepClear(const std::vector<Rect>& markers) {
    std::vector<Rect> out;
    for (const Box& r : layout::Roads()) out.push_back(Footprint(r, kPavementWidth + 1.f));
    for (const Box& w : layout::WaterAreas()) out.push_back(Footprint(w, 3.f));
    out.push_back(Footprint(layout::Garage(), 6.f));
    out.insert(out.end(), markers.begin(), markers.end());
    return out;
}

bool Free(const std::vector<Rect>& taken, const Rect& r) {
    return std::none_of(taken.begin(), taken.end(), [&](const Rect& t) { return t.Overlaps(r); });
}

bool InCity(float x) {
    return std::any_of(std::begin(kCities), std::end(kCities),
                       [&](const City& c) { return x >= c.x0 && x <= c.x1; });
}

SceneObject& Piece(Scene& s, SceneObject& root, const char* model, Vector3 at, Vector3 size,
                   Color color, float yaw = 0.f) {
    SceneObject& o = s.CreateObject(model, &root);
    Place(o, at, yaw);
    Draw(o, MeshRenderer::Shape::Box, size, color).model = model;
    return o;
}

// A long road: the spans of one side's edge not crossed by another road, along its length.
struct Span {
    float from, to;  // m along the road's long axis
};
std::vector<Span> SideSpans(const Box& road, bool alongZ, float side) {
    const float half = (alongZ ? road.size.z : road.size.x) * 0.5f;
    const float c = alongZ ? road.center.z : road.center.x;
    std::vector<Span> spans{{c - half, c + half}};
    const float edge = (alongZ ? road.center.x : road.center.z) +
                       side * ((alongZ ? road.size.x : road.size.z) * 0.5f + kPavementWidth * 0.5f);
    // Cut where another road crosses, and under the garage's roof.
    std::vector<Rect> cuts{Footprint(layout::Garage(), 0.f)};
    for (const Box& other : layout::Roads())
        if (&other != &road) cuts.push_back(Footprint(other, kPavementWidth));
    for (const Rect& o : cuts) {
        const float across0 = alongZ ? o.x0 : o.z0, across1 = alongZ ? o.x1 : o.z1;
        if (edge < across0 || edge > across1) continue;
        const float cut0 = alongZ ? o.z0 : o.x0, cut1 = alongZ ? o.z1 : o.x1;
        std::vector<Span> next;
        for (const Span& sp : spans) {
            if (cut1 <= sp.from || cut0 >= sp.to) {
                next.push_back(sp);
                continue;
            }
            if (cut0 > sp.from) next.push_back({sp.from, cut0});
            if (cut1 < sp.to) next.push_back({cut1, sp.to});
        }
        spans = next;
    }
    return spans;
}

// A fence piece along the road's long axis, `length` m, centred at `along` / `across`.
void FencePiece(Scene& s, SceneObject& root, std::vector<Rect>& taken, bool alongZ, float along,
                float across, float length, Color color) {
    const Vector3 at = alongZ ? Vector3{across, kFenceHeight * 0.5f, along}
                              : Vector3{along, kFenceHeight * 0.5f, across};
    const float hx = alongZ ? kFenceThickness : length * 0.5f;
    const float hz = alongZ ? length * 0.5f : kFenceThickness;
    const Rect r{at.x - hx, at.z - hz, at.x + hx, at.z + hz};
    if (!Free(taken, r)) return;
    taken.push_back(r);
    Piece(s, root, "fence", at, {kFenceThickness, kFenceHeight, length}, color,
          alongZ ? 0.f : 90.f);
}

bool NearMarker(const std::vector<Rect>& markers, float x, float z) {
    return !Free(markers, {x - 0.5f, z - 0.5f, x + 0.5f, z + 0.5f});
}

void Streets(Scene& s, SceneObject& root, std::vector<Rect>& taken,
             const std::vector<Rect>& markers, Dice& dice) {
    for (const Box& road : layout::Roads()) {
        const bool alongZ = road.size.z >= road.size.x;
        const float width = alongZ ? road.size.x : road.size.z;
        const float length = alongZ ? road.size.z : road.size.x;
        if (length < width * 2.5f) continue;  // squares and aprons: no pavements along them
        for (float side : {-1.f, 1.f}) {
            const float across = (alongZ ? road.center.x : road.center.z) +
                                 side * (width * 0.5f + kPavementWidth * 0.5f);
            int lamp = 0;
            for (const Span& sp : SideSpans(road, alongZ, side)) {
                const float len = sp.to - sp.from;
                if (len < 2.f) continue;
                const float mid = (sp.from + sp.to) * 0.5f;
                const Vector3 at = alongZ ? Vector3{across, kPavementHeight * 0.5f, mid}
                                          : Vector3{mid, kPavementHeight * 0.5f, across};
                // Laid along z and turned for a road along x, so "across" is always local x; in
                // short pieces, so the far ones are drawn coarse.
                const int pieces = std::max(1, static_cast<int>(std::ceil(len / kSegment)));
                const float piece = len / static_cast<float>(pieces);
                for (int k = 0; k < pieces; ++k) {
                    const float c = sp.from + piece * (static_cast<float>(k) + 0.5f);
                    const Vector3 pos = alongZ ? Vector3{at.x, at.y, c} : Vector3{c, at.y, at.z};
                    Piece(s, root, "pavement", pos, {kPavementWidth, kPavementHeight, piece},
                          kPavement, alongZ ? (side < 0 ? 0.f : 180.f) : (side < 0 ? -90.f : 90.f));
                }
                for (float t = sp.from + kLampSpacing * (side < 0 ? 0.25f : 0.75f); t < sp.to - 4.f;
                     t += kLampSpacing, ++lamp) {
                    const float x = alongZ ? across : t, z = alongZ ? t : across;
                    if (!InCity(x) && lamp % 2) continue;
                    // Its arm reaches out over the road.
                    const float yaw = alongZ ? (side < 0 ? 90.f : -90.f) : (side < 0 ? 0.f : 180.f);
                    Piece(s, root, "street-light", {x, kLampHeight * 0.5f, z},
                          {0.5f, kLampHeight, 2.6f}, kLampColor, yaw);
                    // Now and then a road sign at the pavement's back, facing the traffic.
                    const float signAt = t + kSignAfterLamp;
                    if (lamp % kSignEveryLamps != 1 || signAt > sp.to - 2.f) continue;
                    const float edge = across + side * (kPavementWidth * 0.5f - kSignInFromEdge);
                    const float sx = alongZ ? edge : signAt, sz = alongZ ? signAt : edge;
                    if (!InCity(sx) || NearMarker(markers, sx, sz)) continue;
                    const bool parking = (lamp / kSignEveryLamps) % 2 == 1;
                    Piece(s, root, parking ? "parking-sign" : "speed-sign",
                          {sx, kRoadSignSize.y * 0.5f, sz}, kRoadSignSize, kLampColor,
                          alongZ ? 0.f : 90.f);
                }
            }
            // Buildings in a row behind the pavement, trees between the cities.
            const float back = width * 0.5f + kPavementWidth + kBuildingSetback;
            for (float t = -length * 0.5f + 6.f; t < length * 0.5f - 6.f;) {
                const float along = (alongZ ? road.center.z : road.center.x) + t;
                const float x = alongZ ? road.center.x : along;
                if (InCity(x)) {
                    // A few sizes, so buildings share their drawn models.
                    const float w = Pick(dice, {10.f, 13.f, 16.f});
                    const float d = Pick(dice, {10.f, 14.f});
                    const float h = Pick(dice, {8.f, 11.f, 15.f, 20.f, 26.f});
                    const float off =
                        (alongZ ? road.center.x : road.center.z) + side * (back + d * 0.5f);
                    const Vector3 at = alongZ ? Vector3{off, h * 0.5f, along + w * 0.5f}
                                              : Vector3{along + w * 0.5f, h * 0.5f, off};
                    const Vector3 size = alongZ ? Vector3{d, h, w} : Vector3{w, h, d};
                    const Rect r{at.x - size.x * 0.5f, at.z - size.z * 0.5f, at.x + size.x * 0.5f,
                                 at.z + size.z * 0.5f};
                    const bool placed = Free(taken, r);
                    if (placed) {
                        Piece(s, root, "building", at, size,
                              kFacades[static_cast<std::size_t>(dice.Next() * 5.99f)]);
                        taken.push_back(r);
                    }
                    const float gap = dice.Between(2.f, 6.f);
                    // An iron fence across the gap to the next building, on the line of the
                    // fronts; whole metres, so the pieces share a few drawn models.
                    if (placed)
                        FencePiece(s, root, taken, alongZ, along + w + gap * 0.5f,
                                   (alongZ ? road.center.x : road.center.z) + side * (back + 0.3f),
                                   std::floor(gap), kIronFence);
                    t += w + gap;
                } else {
                    const float off = (alongZ ? road.center.x : road.center.z) +
                                      side * (back + dice.Between(0.f, 6.f));
                    const Vector3 at = alongZ ? Vector3{off, 0.f, along} : Vector3{along, 0.f, off};
                    const float h = Pick(dice, {5.f, 7.f, 9.f});
                    const Rect r{at.x - 2.f, at.z - 2.f, at.x + 2.f, at.z + 2.f};
                    if (Free(taken, r)) {
                        Piece(s, root, "tree", at + Vector3{0.f, h * 0.5f, 0.f},
                              {h * 0.55f, h, h * 0.55f},
                              kLeaves[static_cast<std::size_t>(dice.Next() * 2.99f)],
                              dice.Between(0.f, 360.f));
                        taken.push_back(r);
                    }
                    const float step = dice.Between(10.f, 20.f);
                    // A field fence behind the trees, in equal pieces.
                    const float fence =
                        (alongZ ? road.center.x : road.center.z) + side * (back + kFieldFenceBack);
                    for (float p = 0.f; p + kFencePanel <= step; p += kFencePanel)
                        FencePiece(s, root, taken, alongZ, along + p + kFencePanel * 0.5f, fence,
                                   kFencePanel, kWoodFence);
                    t += step;
                }
            }
        }
    }
}

// The markings of every road, in pieces along it, laid along z and turned for a road along x.
void Markings(Scene& s, SceneObject& root) {
    for (const Box& road : layout::Roads()) {
        const bool alongZ = road.size.z >= road.size.x;
        const float width = alongZ ? road.size.x : road.size.z;
        const float length = alongZ ? road.size.z : road.size.x;
        const int pieces = std::max(1, static_cast<int>(std::ceil(length / kSegment)));
        const float piece = length / static_cast<float>(pieces);
        // A square or an apron keeps its edge lines only.
        const bool lanes = length >= width * 2.5f;
        for (int k = 0; k < pieces; ++k) {
            const float t = -length * 0.5f + piece * (static_cast<float>(k) + 0.5f);
            const Vector3 at = road.center +
                               (alongZ ? Vector3{0.f, 0.f, t} : Vector3{t, 0.f, 0.f}) +
                               Vector3{0.f, road.size.y * 0.5f + 0.002f, 0.f};
            Piece(s, root, lanes ? "road-marks" : "edge-marks", at, {width, 0.01f, piece},
                  kWhiteLines, alongZ ? 0.f : 90.f);
        }
    }
}

// Zebra crossings on the narrower road before each junction.
void Crossings(Scene& s, SceneObject& root) {
    const auto& roads = layout::Roads();
    for (const Box& a : roads)
        for (const Box& b : roads) {
            if (&a == &b) continue;
            const bool aAlongZ = a.size.z >= a.size.x, bAlongZ = b.size.z >= b.size.x;
            if (aAlongZ == bAlongZ || !aAlongZ) continue;  // a runs along z, b along x
            if (a.size.z < a.size.x * 2.5f || b.size.x < b.size.z * 2.5f) continue;
            if (!Footprint(a, 0.f).Overlaps(Footprint(b, 0.f))) continue;
            for (float side : {-1.f, 1.f}) {
                const float z = b.center.z + side * (b.size.z * 0.5f + 3.f);
                if (z < a.center.z - a.size.z * 0.5f || z > a.center.z + a.size.z * 0.5f) continue;
                Piece(s, root, "zebra", {a.center.x, 0.03f, z}, {a.size.x, 0.02f, 4.f},
                      kWhiteLines);
            }
        }
}

// Trees and bushes on the open ground of both cities and between them.
void Parks(Scene& s, SceneObject& root, std::vector<Rect>& taken, Dice& dice) {
    const Box& ground = layout::GroundArea();
    const float x0 = -160.f, x1 = 560.f, z0 = -80.f, z1 = 380.f;
    for (int i = 0; i < 120; ++i) {
        const float x = dice.Between(x0, x1), z = dice.Between(z0, z1);
        const bool bush = dice.Next() < 0.4f;
        const float r = bush ? 1.5f : 2.5f;
        const Rect rect{x - r, z - r, x + r, z + r};
        if (std::abs(x - ground.center.x) > ground.size.x * 0.5f - 10.f) continue;
        if (!Free(taken, rect)) continue;
        taken.push_back(rect);
        if (bush) {
            const float h = Pick(dice, {0.9f, 1.3f});
            Piece(s, root, "bush", {x, h * 0.45f, z}, {h * 1.6f, h, h * 1.3f},
                  kLeaves[static_cast<std::size_t>(dice.Next() * 2.99f)], dice.Between(0.f, 360.f));
        } else {
            const float h = Pick(dice, {5.f, 7.f, 9.f});
            Piece(s, root, "tree", {x, h * 0.5f, z}, {h * 0.55f, h, h * 0.55f},
                  kLeaves[static_cast<std::size_t>(dice.Next() * 2.99f)], dice.Between(0.f, 360.f));
        }
    }
}

// A planted island inside each loop the city traffic drives round, so a block is more than a
// bare square of asphalt; a row of trees on it.
void Islands(Scene& s, SceneObject& root, const std::vector<Rect>& markers) {
    for (const layout::Lane& lane : layout::TrafficLanes()) {
        if (lane.points.empty()) continue;
        Rect r{lane.points[0].x, lane.points[0].z, lane.points[0].x, lane.points[0].z};
        for (const Vector3& p : lane.points)
            r = {std::min(r.x0, p.x), std::min(r.z0, p.z), std::max(r.x1, p.x),
                 std::max(r.z1, p.z)};
        r = {r.x0 + kIslandInset, r.z0 + kIslandInset, r.x1 - kIslandInset, r.z1 - kIslandInset};
        const float w = r.x1 - r.x0, l = r.z1 - r.z0;
        if (w < kIslandSmallest || l < kIslandSmallest || !Free(markers, r)) continue;
        const Vector3 centre{(r.x0 + r.x1) * 0.5f, kIslandHeight * 0.5f, (r.z0 + r.z1) * 0.5f};
        Piece(s, root, "island", centre, {w, kIslandHeight, l}, kIslandGrass);
        // One row of trees down the middle: a few, for their shade and their cost alike.
        const bool alongZ = l >= w;
        const float span = alongZ ? l : w;
        const int trees = std::max(1, static_cast<int>(span / kIslandTreeSpacing));
        for (int i = 0; i < trees; ++i) {
            const float t =
                -span * 0.5f + span * (static_cast<float>(i) + 0.5f) / static_cast<float>(trees);
            const float h = i % 2 ? 7.f : 5.f;
            const Vector3 at = centre + (alongZ ? Vector3{2.5f, 0.f, t} : Vector3{t, 0.f, 2.5f});
            Piece(s, root, "tree", {at.x, kIslandHeight + h * 0.5f, at.z},
                  {h * 0.55f, h, h * 0.55f}, kLeaves[static_cast<std::size_t>(i) % 3],
                  static_cast<float>(i * 53));
        }
    }
}

}  // namespace

void BuildScenery(Scene& s) {
    if (Engine::Get().App().Headless()) return;
    SceneObject& root = Group(s, "Scenery");
    const std::vector<Rect> markers = MarkerAreas();
    std::vector<Rect> taken = KeepClear(markers);
    Dice dice(20270102u);
    Streets(s, root, taken, markers, dice);
    Markings(s, root);
    Crossings(s, root);
    Parks(s, root, taken, dice);
    Islands(s, root, markers);
    // The garage's front: the rolled-up door under a lettered beam.
    const Box& g = layout::Garage();
    Piece(s, root, "garage-front",
          {g.center.x, g.center.y + g.size.y * 0.5f - 0.7f, g.center.z + g.size.z * 0.5f - 0.2f},
          {g.size.x, 1.4f, 0.8f}, {0.85f, 0.82f, 0.75f, 1.f});
    // Its floor, over the road and the grass that run in under the roof.
    Piece(s, root, "garage-floor", {g.center.x, kGarageFloorHeight, g.center.z},
          {g.size.x - 0.8f, 0.01f, g.size.z - 0.4f}, kWhiteLines);
}

}  // namespace patrol::gameplay_scene
