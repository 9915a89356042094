/*
 * Turns scene objects into flat outlines in the map's own units. Content takes each shown object's
 * ground footprint, moves its four corners into the target's frame and clips the result to the
 * square; Zone places just one object's position in that same frame. Both build the frame anew on
 * each call, so nothing is cached between frames, and both return empty when there is no target or
 * the view width is not positive.
 */
#include "platform/Minimap.h"

#include <algorithm>
#include <cmath>

#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(Minimap, Component) {
    b.Field("viewMetres", &Minimap::viewMetres);
}

void Minimap::SetTarget(Transform& t) {
    target = t.Owner();
}

namespace {

// In map units with the nose ahead, so the arrow keeps its size whatever viewMetres is.
constexpr Vector2 kArrow[] = {{0.f, 0.07f}, {0.045f, -0.05f}, {0.f, -0.025f}, {-0.045f, -0.05f}};

// A box on the ground: centre, half extents along its own axes, heading.
struct Footprint {
    Vector3 centre;
    Vector2 half;  // m, across (x) and along (z)
    float yaw = 0.f;
};

// Heading in degrees of the forward direction laid flat: +Z gives 0, +X gives 90. A nearly
// vertical forward has no usable heading and counts as 0.
float GroundYaw(const Transform& t) {
    const Vector3 f = t.Forward();
    if (std::hypot(f.x, f.z) < 1e-3f) return 0.f;
    return std::atan2(f.x, f.z) / Quaternion::kDegToRad;
}

std::optional<Footprint> FootprintOf(const SceneObject& o) {
    const Transform& t = o.transform();
    const Vector3 scale = t.lossyScale();
    if (auto* mesh = o.GetComponent<MeshRenderer>()) {
        const Vector3 s = scale.Scaled(mesh->size);
        return Footprint{t.position(), {s.x * 0.5f, s.z * 0.5f}, GroundYaw(t)};
    }
    if (auto* box = o.GetComponent<BoxCollider>()) {
        const Vector3 s = scale.Scaled(box->size);
        return Footprint{t.TransformPoint(box->center), {s.x * 0.5f, s.z * 0.5f}, GroundYaw(t)};
    }
    // A group (a carrier): the bounds of its parts, in its own frame.
    bool any = false;
    Vector2 lo{}, hi{};
    for (const Transform* child : t.Children()) {
        const SceneObject& c = child->Owner();
        // The caller passes only objects active in the hierarchy, so the child's own flag is
        // enough here.
        if (!c.ActiveSelf()) continue;
        auto* box = c.GetComponent<BoxCollider>();
        if (!box || box->isTrigger) continue;
        const Vector3 at = child->localPosition() + box->center;
        const Vector2 a{at.x - box->size.x * 0.5f, at.z - box->size.z * 0.5f};
        const Vector2 b{at.x + box->size.x * 0.5f, at.z + box->size.z * 0.5f};
        // The first part sets the bounds outright; starting from zero would stretch them to the
        // group's origin. Parts spanning 2..4 and 5..9 give 2..9, hence a middle of 5.5 and a half
        // extent of 3.5.
        lo = any ? Vector2{std::min(lo.x, a.x), std::min(lo.y, a.y)} : a;
        hi = any ? Vector2{std::max(hi.x, b.x), std::max(hi.y, b.y)} : b;
        any = true;
    }
    if (!any) return std::nullopt;
    const Vector3 mid{(lo.x + hi.x) * 0.5f, 0.f, (lo.y + hi.y) * 0.5f};
    return Footprint{t.TransformPoint(mid),
                     {(hi.x - lo.x) * 0.5f * scale.x, (hi.y - lo.y) * 0.5f * scale.z},
                     GroundYaw(t)};
}

// The map's frame: centred on the target, turned with it, scaled to +-1 at the edge.
struct MapFrame {
    Vector3 origin;
    float cosH = 1.f, sinH = 0.f;
    float perMetre = 1.f;
    // Height is dropped. With a 120 m view and the target facing +X (cosH 0, sinH 1), a point 30 m
    // towards +X lands at (0, 0.5), straight ahead and halfway to the edge.
    Vector2 operator()(Vector3 p) const {
        const float dx = p.x - origin.x, dz = p.z - origin.z;
        // Right of a heading h is (cos h, -sin h); ahead is (sin h, cos h).
        return Vector2{dx * cosH - dz * sinH, dx * sinH + dz * cosH} * perMetre;
    }
};

// Sutherland-Hodgman against the map's square: a convex outline stays convex.
std::vector<Vector2> ClipToMap(std::vector<Vector2> poly) {
    // Edges 0 and 1 are the right and left sides, 2 and 3 the top and bottom; each pass clips what
    // the previous one left.
    for (int edge = 0; edge < 4 && !poly.empty(); ++edge) {
        const int axis = edge / 2;
        const float sign = edge % 2 ? -1.f : 1.f;  // keep  sign * coordinate <= 1
        auto inside = [&](Vector2 p) { return sign * (axis ? p.y : p.x) <= 1.f; };
        std::vector<Vector2> out;
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const Vector2 a = poly[i], b = poly[(i + 1) % poly.size()];
            const bool ina = inside(a), inb = inside(b);
            if (ina) out.push_back(a);
            if (ina != inb) {
                const float ca = axis ? a.y : a.x, cb = axis ? b.y : b.x;
                // The boundary lies at coordinate `sign`. Going from 0.5 to 1.5 across the right
                // side gives k = 0.5. The divisor cannot be zero, as one end is inside and the
                // other outside.
                const float k = (sign - ca) / (cb - ca);
                out.push_back(a + (b - a) * k);
            }
        }
        poly = std::move(out);
    }
    return poly;
}

template <class Fn>
void ForEachShown(const Scene& scene, const Minimap::Source& source, Fn fn) {
    for (const Ref<SceneObject>& o : source.objects)
        if (o && o->ActiveInHierarchy()) fn(*o);
    if (!source.tag.empty())
        for (SceneObject* o : scene.FindAllWithTag(source.tag))
            if (o->ActiveInHierarchy()) fn(*o);
}

std::optional<MapFrame> FrameOf(const Minimap& map) {
    const SceneObject* t = map.target.Get();
    // The width must be positive because it divides below: 120 m gives 1/60 per metre, putting the
    // edge 60 m from the target.
    if (!t || map.viewMetres <= 0.f) return std::nullopt;
    const float h = GroundYaw(t->transform()) * Quaternion::kDegToRad;
    return MapFrame{t->transform().position(), std::cos(h), std::sin(h), 2.f / map.viewMetres};
}

}  // namespace

std::vector<Minimap::Shape> Minimap::Content() const {
    std::vector<Shape> out;
    const auto frame = FrameOf(*this);
    if (!frame || !OwnerOrNull()) return out;
    const Scene& scene = Owner().GetScene();
    // Going layer by layer keeps the painting order independent of how `sources` is arranged; the
    // player's arrow is added last, on top.
    for (int layer = 0; layer < static_cast<int>(Layer::Player); ++layer)
        for (const Source& source : sources) {
            if (static_cast<int>(source.layer) != layer) continue;
            ForEachShown(scene, source, [&](const SceneObject& o) {
                if (&o == target.Get()) return;
                const auto f = FootprintOf(o);
                if (!f) return;
                const float yaw = f->yaw * Quaternion::kDegToRad;
                // Half-extent vectors along the box's own axes. At yaw 90 with halves (1, 3),
                // across is (0, 0, -1) and along is (3, 0, 0).
                const Vector3 across{std::cos(yaw) * f->half.x, 0.f, -std::sin(yaw) * f->half.x};
                const Vector3 along{std::sin(yaw) * f->half.y, 0.f, std::cos(yaw) * f->half.y};
                std::vector<Vector2> poly{
                    (*frame)(f->centre - across - along), (*frame)(f->centre + across - along),
                    (*frame)(f->centre + across + along), (*frame)(f->centre - across + along)};
                poly = ClipToMap(std::move(poly));
                // An outline wholly off the map is clipped to nothing, and fewer than three points
                // enclose no area.
                if (poly.size() >= 3) out.push_back({source.layer, std::move(poly)});
            });
        }
    out.push_back({Layer::Player, std::vector<Vector2>(std::begin(kArrow), std::end(kArrow))});
    return out;
}

std::optional<Minimap::ZoneMark> Minimap::Zone() const {
    const auto frame = FrameOf(*this);
    if (!frame || !OwnerOrNull()) return std::nullopt;
    const Scene& scene = Owner().GetScene();
    std::optional<ZoneMark> mark;
    for (const Source& source : sources) {
        if (source.layer != Layer::Zone || mark) continue;
        ForEachShown(scene, source, [&](const SceneObject& o) {
            if (mark) return;
            const Vector2 at = (*frame)(o.transform().position());
            const float reach = std::max(std::abs(at.x), std::abs(at.y));
            // Dividing by the larger coordinate keeps the direction while moving the mark to the
            // edge: (3, 1.5) becomes (1, 0.5) with onMap false. A mark at the target itself is
            // never divided by zero, since only a reach above 1 is scaled.
            mark = ZoneMark{reach > 1.f ? at * (1.f / reach) : at, reach <= 1.f};
        });
    }
    return mark;
}

}  // namespace patrol
