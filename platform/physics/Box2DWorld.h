#pragma once

// Internal to the physics module: Box2D types are fine here, game code never includes this.

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/Physics.h"
#include "platform/physics/TransformSync.h"

namespace patrol {

class Box2DWorld;

// Where an object sits in the 2D world: position in world units, angle in radians
// (counter-clockwise), scale.
struct Pose2D {
    Vector2 position;
    float angle = 0.f;
    Vector2 scale{1.f, 1.f};
};
Pose2D Pose2DOf(const SceneObject& o);

// The frame SetPose2D places a body in: its parent's pose when a canvas is above it. A body
// keeps it from step to step; it holds while its parent chain neither moves nor scales and no
// parent link or component changes anywhere.
struct ParentPose2D {
    const Transform* parent = nullptr;
    std::uint64_t structure = 0;
    unsigned long long versions = 0;
    bool known = false;
    bool underCanvas = false;
    Pose2D pose;
};
void SetPose2D(SceneObject& o, Vector2 position, float angle, ParentPose2D* kept = nullptr);

struct Collider2D::Impl {
    Box2DWorld* world = nullptr;
    Collider2D* self = nullptr;
    std::uint64_t serial = 0;
    Rigidbody2D* body = nullptr;  // bound body, or null (then `ownBody` holds the fixture)
    bool bound = false;
    bool trigger = false;
    b2Fixture* fixture = nullptr;
    b2Body* ownBody = nullptr;  // static body of a collider without a Rigidbody2D
    unsigned long long version = 0;
};

struct Rigidbody2D::Impl {
    Box2DWorld* world = nullptr;
    Rigidbody2D* self = nullptr;
    b2Body* body = nullptr;
    unsigned long long version = 0;
    bool massDirty = true;
    ParentPose2D parentPose;
};

class Box2DWorld final : public PhysicsWorld2D {
public:
    Box2DWorld();
    ~Box2DWorld() override;

    void Step(float dt) override;
    Collider2D* HitTest(Vector2 point) override;

    void AddBody(Rigidbody2D& body);
    void RemoveBody(Rigidbody2D& body);
    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider);
    // Binds colliders to bodies and follows transform writes; queries call it too.
    void SyncPoses();

    static Box2DWorld* Of(const Component& c);

private:
    struct Begin {
        std::uint64_t a = 0, b = 0;  // serials, lower first
        Collider2D* colliderA = nullptr;
        Collider2D* colliderB = nullptr;
        bool trigger = false;
        Vector2 point;
    };
    struct Listener final : b2ContactListener {
        std::vector<Begin> begins;  // filled during the step, delivered after it
        void BeginContact(b2Contact* contact) override;
    };
    // Inline: every step asks twice, and the structure has rarely changed.
    void ResolveStructure() {
        if (dirty_) Rebind();
    }
    void Rebind();
    [[gnu::noinline]] void StepWorld(float dt);
    void Unbind(Collider2D& collider);
    void Deliver(const Begin& e);

    b2World world_;
    Listener listener_;
    bool dirty_ = false;
    std::size_t ownBodies_ = 0;  // colliders without a Rigidbody2D, each on a static body
    std::uint64_t nextSerial_ = 0;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
};

}  // namespace patrol
