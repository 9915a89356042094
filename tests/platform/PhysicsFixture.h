/*
 * Gives physics tests an engine with real physics worlds, plus helpers that build common 3D
 * objects inside a scene-building callback. A test's own SetUp must call this one first, since the
 * physics has to be installed before the engine is set up.
 */
#pragma once

#include "platform/Physics.h"
#include "platform/PhysicsModule.h"
#include "platform/SceneObject.h"
#include "tests/support/EngineFixture.h"

namespace patrol::test {

// An engine whose scenes get the real Bullet and Box2D worlds.
class PhysicsFixture : public EngineFixture {
protected:
    void SetUp() override {
        InstallPhysics();
        EngineFixture::SetUp();
    }

    // One fixed step per frame, so frame counts are step counts.
    void Steps(int n) { engine->RunFrames(n, Clock::kFixedStep); }

    // The position is local, so with a parent it is an offset from that parent.
    static SceneObject& Box(Scene& s, const char* name, Vector3 position, Vector3 size,
                            SceneObject* parent = nullptr) {
        SceneObject& o = s.CreateObject(name, parent);
        o.transform().SetLocalPosition(position);
        o.AddComponent<BoxCollider>().size = size;
        return o;
    }
    static SceneObject& Ground(Scene& s, float halfSize = 200.f) {
        // Centred half a unit down with a height of 1, so the surface lies at y = 0. The default
        // half size of 200 gives 400 by 400.
        SceneObject& g = Box(s, "Ground", {0.f, -0.5f, 0.f}, {2.f * halfSize, 1.f, 2.f * halfSize});
        g.SetTag("Road");
        return g;
    }
    static SceneObject& Volume(Scene& s, const char* name, Vector3 position, Vector3 size,
                               SceneObject* parent = nullptr) {
        SceneObject& o = s.CreateObject(name, parent);
        o.transform().SetLocalPosition(position);
        auto& box = o.AddComponent<BoxCollider>();
        box.size = size;
        // Marks the box as a sensor, the one difference from Box: it reports overlaps instead of
        // blocking.
        box.isTrigger = true;
        return o;
    }
};

}  // namespace patrol::test
