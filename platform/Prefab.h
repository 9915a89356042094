#pragma once

#include <functional>
#include <string>

#include "platform/Scene.h"
#include "platform/SceneObject.h"

namespace patrol {

// A recipe for an object with its components and children, built afresh for every copy (the
// birds of a flock). `build` receives the new, still empty object.
struct Prefab {
    std::string name;
    std::function<void(SceneObject&)> build;

    explicit operator bool() const { return static_cast<bool>(build); }
    // A new copy under `parent` (a root when null); its hooks run as for any object added to a
    // running scene.
    SceneObject& Instantiate(Scene& scene, SceneObject* parent = nullptr) const {
        SceneObject& o = scene.CreateObject(name, parent);
        if (build) build(o);
        return o;
    }
};

}  // namespace patrol
