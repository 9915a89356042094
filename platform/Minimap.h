#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace patrol {

class Transform;
class SceneObject;

// The HUD minimap: a top view of `viewMetres` around the tracked target, turned with it so that
// the way it faces is up. The scene says what is shown through `sources`; Content() gives the
// shapes of one moment, already cut to the map, for the front-end to paint and for tests.
class Minimap : public Component {
    PATROL_COMPONENT(Minimap)
    Ref<SceneObject> target;   // whose transform the map follows
    float viewMetres = 120.f;  // m across the map

    void SetTarget(Transform& t);

    // What a shape on the map stands for, in painting order (later ones over earlier ones).
    enum class Layer { Road, Water, Carrier, Zone, Traffic, Player };
    // Objects shown on one layer: those listed and those carrying `tag`, while active. Each is
    // drawn with its footprint: its own drawn box or solid box, else the bounds of its
    // children's solid boxes.
    struct Source {
        Layer layer = Layer::Road;
        std::vector<Ref<SceneObject>> objects;
        std::string tag;
    };
    std::vector<Source> sources;

    // A convex outline in map units: (0, 0) is the target, x to its right, y ahead; the map's
    // edge lies at +-1 on both axes.
    struct Shape {
        Layer layer = Layer::Road;
        std::vector<Vector2> points;
    };
    // Everything within the map, cut to its square, in layer order; the target as an arrow.
    // Empty without a target.
    std::vector<Shape> Content() const;

    // The zone the mission is heading for (the first active object on the Zone layer): where it
    // lies in map units, pulled onto the map's edge when it is farther than the map reaches.
    struct ZoneMark {
        Vector2 at;
        bool onMap = false;
    };
    std::optional<ZoneMark> Zone() const;
};

}  // namespace patrol
