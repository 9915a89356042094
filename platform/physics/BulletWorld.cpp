#include "platform/physics/BulletWorld.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/physics/ExactRay.h"
#include "platform/physics/VehicleInternal.h"

namespace patrol {

namespace {

constexpr float kGravity = -9.81f;   // m/s^2
constexpr int kRebalanceFrom = 128;  // objects in the world, see ResolveStructure

enum Event { kEnter = 0, kStay = 1, kExit = 2 };

// A btTransform holds rotation and position but no scale, so scale has to be baked into the shapes
// (MakeShape) and the centre offsets (CenterOffset) instead.
btTransform PoseOf(const Transform& t) {
    return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

Vector3 AbsScale(const Transform& t) {
    Vector3 s = t.lossyScale();
    return {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
}

// The collider's shape at the object's current scale; null (with a log line) when unusable.
std::unique_ptr<btCollisionShape> MakeShape(Collider& c, std::unique_ptr<btTriangleMesh>& mesh,
                                            bool onBody) {
    // Sizes use the absolute scale, so a mirrored object still gets positive extents. Each extent
    // is also kept at 1e-3 or more, so a collider flattened to zero on one axis still has some
    // thickness.
    const Vector3 s = AbsScale(c.GetTransform());
    if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
        // Bullet takes half extents: a size of 2 on an axis scaled by 3 gives 2 * 3 * 0.5 = 3.
        Vector3 half = box->size.Scaled(s) * 0.5f;
        return std::make_unique<btBoxShape>(
            ToBt({std::max(std::abs(half.x), 1e-3f), std::max(std::abs(half.y), 1e-3f),
                  std::max(std::abs(half.z), 1e-3f)}));
    }
    if (auto* sphere = dynamic_cast<SphereCollider*>(&c)) {
        // A sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale (1, 2, 3)
        // becomes 1.5.
        float r = std::abs(sphere->radius) * std::max({s.x, s.y, s.z});
        return std::make_unique<btSphereShape>(std::max(r, 1e-3f));
    }
    if (auto* capsule = dynamic_cast<CapsuleCollider*>(&c)) {
        // The capsule stands along Y, so its radius follows the wider of X and Z and its height
        // follows Y alone. Bullet's height leaves out the two caps: a total height of 2 with
        // radius 0.5 is passed as 2 - 2 * 0.5 = 1.
        float r = std::max(std::abs(capsule->radius) * std::max(s.x, s.z), 1e-3f);
        float h = std::abs(capsule->height) * s.y;
        // A capsule shorter than its two caps is a sphere.
        if (h <= 2.f * r) return std::make_unique<btSphereShape>(r);
        return std::make_unique<btCapsuleShape>(r, h - 2.f * r);
    }
    if (auto* m = dynamic_cast<MeshCollider*>(&c)) {
        // True only for a solid collider bound to a body. ResolveStructure passes false for a
        // trigger, so a mesh trigger on a body does get its shape.
        if (onBody) {
            Log::Error("MeshCollider on '" + c.Owner().Name() +
                       "' belongs to a rigid body; only static meshes collide, it is ignored");
            return nullptr;
        }
        const std::size_t n = m->vertices.size();
        if (m->indices.size() < 3 || m->indices.size() % 3 != 0) {
            Log::Error("MeshCollider on '" + c.Owner().Name() +
                       "' needs three indices per triangle; it is ignored");
            return nullptr;
        }
        // The Bullet shape refers to this triangle mesh without copying it, so the caller must
        // keep the mesh for as long as the shape lives. That is why it is handed back through the
        // reference and stored beside the shape.
        mesh = std::make_unique<btTriangleMesh>();
        for (std::size_t i = 0; i + 2 < m->indices.size(); i += 3) {
            const int i0 = m->indices[i], i1 = m->indices[i + 1], i2 = m->indices[i + 2];
            auto valid = [n](int k) { return k >= 0 && static_cast<std::size_t>(k) < n; };
            if (!valid(i0) || !valid(i1) || !valid(i2)) {
                Log::Error("MeshCollider on '" + c.Owner().Name() +
                           "' has an index outside its vertices; it is ignored");
                // Some triangles may already have been added; dropping the mesh leaves the caller
                // with neither shape nor mesh, not with half of one.
                mesh.reset();
                return nullptr;
            }
            auto at = [&](int k) {
                return ToBt(m->vertices[static_cast<std::size_t>(k)].Scaled(s));
            };
            mesh->addTriangle(at(i0), at(i1), at(i2), false);
        }
        return std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    }
    Log::Error("Collider on '" + c.Owner().Name() + "' has no shape; it is ignored");
    return nullptr;
}

// Offset of the collider's centre, scaled, in its object's frame.
btTransform CenterOffset(const Collider& c) {
    // Unlike the extents, the centre keeps the sign of the scale: a centre at x = 1 on an object
    // scaled by -2 lies at x = -2.
    return btTransform(btQuaternion::getIdentity(),
                       ToBt(c.center.Scaled(c.GetTransform().lossyScale())));
}

// Lets BuildBodyShape hand a lone collider's shape straight to the body. With any real offset the
// shape has to sit in a compound, because a body's shape is always centred on the body's own
// frame.
bool IsIdentity(const btTransform& t) {
    return t.getOrigin().fuzzyZero() && t.getRotation().getAngle() < 1e-6f;
}

Rigidbody* NearestRegisteredBody(const Collider& c, const BulletWorld* world) {
    // GetComponents' order without its list: a moved static asks on every step.
    for (SceneObject* o = c.OwnerOrNull(); o; o = o->Parent())
        for (const auto& component : o->Components())
            if (auto* rb = component->DestroyQueued() ? nullptr
                                                      : dynamic_cast<Rigidbody*>(component.get());
                rb && rb->impl && rb->impl->world == world)
                return rb;
    return nullptr;
}

// The enabled check comes right before each call, so a component that an earlier handler in this
// loop switched off is skipped.
void SendTo(SceneObject* object, const std::function<void(Component&)>& fn) {
    if (!object || !object->ActiveInHierarchy()) return;
    const auto& list = object->Components();
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component& c = *list[i];
        if (c.IsActiveAndEnabled()) fn(c);
    }
}

}  // namespace

// Null when the component has no owner, or when the scene's 3D physics is not this implementation,
// so callers must check the result.
BulletWorld* BulletWorld::Of(const Component& c) {
    SceneObject* o = c.OwnerOrNull();
    if (!o) return nullptr;
    return dynamic_cast<BulletWorld*>(o->GetScene().Physics());
}

namespace {
// Bullet's default pools hold 4,096 contacts and as many pair algorithms, megabytes laid out at
// every scene load (most of a millisecond); a scene needs far fewer, and any beyond the pools
// come from the heap.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}
}  // namespace

// The dynamics world holds raw pointers to the configuration's dispatcher, the broadphase, the
// solver and the configuration itself, so all of them must be built before it and outlive it.
BulletWorld::BulletWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      dynamics_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                          solver_.get(), config_.get())) {
    dynamics_->setGravity(btVector3(0.f, kGravity, 0.f));
    // Static colliders move only when their transform does; we refresh those boxes ourselves.
    dynamics_->setForceUpdateAllAabbs(false);
}

BulletWorld::~BulletWorld() {
    // Every body and collider unregisters from its disable hook, which the scene runs before it
    // drops its world; the components themselves are gone by now.
    assert(bodies_.empty() && colliders_.empty() && vehicles_.empty() &&
           "a physics component outlived its scene: it must unregister in OnDisabled");
}

// ---------------- registration ----------------

void BulletWorld::AddBody(Rigidbody& rb) {
    // A second registration does nothing. The new body is not yet in the dynamics world:
    // ApplyBodySettings stops short of adding it until BuildBodyShape has given it a shape, which
    // the dirty flag brings about in the next ResolveStructure.
    if (rb.impl) return;
    auto* bi = new Rigidbody::Impl;
    bi->world = this;
    bi->self = &rb;
    // Bullet treats a mass of zero as a static body, so the mass has a small floor.
    btRigidBody::btRigidBodyConstructionInfo info(std::max(rb.mass, 1e-4f), nullptr, &bi->empty);
    bi->body = std::make_unique<btRigidBody>(info);
    bi->body->setUserPointer(bi);
    // The index tells what the user pointer refers to: a Rigidbody::Impl here, a Collider::Impl on
    // a collider's own object. ResolveImpl and OverlapBodies cast on the strength of it, so the
    // two must be set together.
    bi->body->setUserIndex(static_cast<int>(OwnerKind::Body));
    const btTransform pose = PoseOf(rb.GetTransform());
    bi->body->setWorldTransform(pose);
    bi->body->setInterpolationWorldTransform(pose);
    // Recording the current version keeps the first sync from taking the starting pose for an
    // outside write and teleporting the body.
    bi->version = ChainVersion(rb.GetTransform());
    rb.impl = bi;
    bodies_.push_back(&rb);
    rb.GetTransform().AddWatcher();
    ApplyBodySettings(rb, true);
    dirty_ = true;
}

void BulletWorld::RemoveBody(Rigidbody& rb) {
    Rigidbody::Impl* bi = rb.impl;
    if (!bi) return;
    for (std::size_t i = 0; i < vehicles_.size();)
        if (vehicles_[i].chassis == &rb) {
            // The owner is read out first because the erase invalidates the entry. The index stays
            // put after an erase, since the next entry has moved into its place.
            VehicleController* owner = vehicles_[i].owner;
            vehicles_.erase(vehicles_.begin() + static_cast<std::ptrdiff_t>(i));
            DropVehicle(*owner);
        } else {
            ++i;
        }
    // The ended contacts are only collected here and are reported at the very end, when the body
    // is out of every list and its impl is gone, so a handler that registers or removes something
    // meets a finished state.
    std::vector<ContactPair> exits;
    auto unbind = [&](Collider* c) {
        Collider::Impl* ci = c->impl;
        RemovePairsOf(ci->serial, exits);
        if (ci->object) dynamics_->removeCollisionObject(ci->object.get());
        ci->object.reset();
        ci->body = nullptr;
        ci->childIndex = -1;
        // Marking the collider unbound makes the next ResolveStructure bind it afresh, to a body
        // further up or as an object of its own.
        ci->bound = false;
    };
    for (Collider* c : bi->solids) unbind(c);
    for (Collider* c : bi->triggers) unbind(c);
    // Bullet keeps a raw pointer to the body, so it has to leave the world before the impl that
    // owns it is deleted.
    if (bi->inWorld) dynamics_->removeRigidBody(bi->body.get());
    std::erase(bodies_, &rb);
    rb.GetTransform().RemoveWatcher();
    rb.impl = nullptr;
    delete bi;
    dirty_ = true;
    DeliverExits(exits);
}

void BulletWorld::AddCollider(Collider& c) {
    if (c.impl) return;
    auto* ci = new Collider::Impl;
    ci->world = this;
    ci->self = &c;
    // Each registration takes a new serial, so a collider switched off and on again counts as a
    // different one. Contact pairs are keyed by serials, and Deliver uses them to spot events
    // meant for an earlier registration.
    ci->serial = ++nextSerial_;
    c.impl = ci;
    colliders_.push_back(&c);
    c.GetTransform().AddWatcher();
    dirty_ = true;
}

void BulletWorld::RemoveCollider(Collider& c) {
    Collider::Impl* ci = c.impl;
    if (!ci) return;
    c.GetTransform().RemoveWatcher();
    std::vector<ContactPair> exits;
    RemovePairsOf(ci->serial, exits);
    if (ci->object) dynamics_->removeCollisionObject(ci->object.get());
    if (Rigidbody* rb = ci->body) {
        Rigidbody::Impl* bi = rb->impl;
        // Must be tested before the erase below, which removes the evidence. A trigger has an
        // object of its own and is no part of the body's shape, so losing one needs no rebuild.
        const bool solid = std::find(bi->solids.begin(), bi->solids.end(), &c) != bi->solids.end();
        std::erase(bi->solids, &c);
        std::erase(bi->triggers, &c);
        // The compound still points at this shape: rebuild before the shape goes.
        if (solid) BuildBodyShape(*rb);
    }
    std::erase(colliders_, &c);
    c.impl = nullptr;
    delete ci;
    // The impl pointers inside these pairs may dangle by now. That is fine for an exit, because
    // Deliver then reads only the component pointers.
    DeliverExits(exits);
}

void BulletWorld::Rebind() {
    dirty_ = false;
    const int objectsBefore = dynamics_->getNumCollisionObjects();
    std::vector<Rigidbody*> rebuild;
    std::vector<ContactPair> exits;
    // Replaced shapes live until the compounds that hold them are rebuilt.
    std::vector<std::unique_ptr<btCollisionShape>> retired;
    std::vector<std::unique_ptr<btTriangleMesh>> retiredMeshes;
    for (Collider* c : colliders_) {
        Collider::Impl* ci = c->impl;
        Rigidbody* want = NearestRegisteredBody(*c, this);
        if (ci->bound && want == ci->body && c->isTrigger == ci->trigger) continue;
        // Unbind from the old place; what it touched there it no longer touches.
        RemovePairsOf(ci->serial, exits);
        if (ci->object) {
            dynamics_->removeCollisionObject(ci->object.get());
            ci->object.reset();
        }
        if (Rigidbody* old = ci->body; old && old->impl) {
            if (std::find(old->impl->solids.begin(), old->impl->solids.end(), c) !=
                old->impl->solids.end())
                rebuild.push_back(old);
            std::erase(old->impl->solids, c);
            std::erase(old->impl->triggers, c);
        }
        ci->childIndex = -1;
        ci->body = want;
        ci->trigger = c->isTrigger;
        ci->bound = true;  // also when unusable: not retried (nor logged) until it changes
        retired.push_back(std::move(ci->shape));
        retiredMeshes.push_back(std::move(ci->mesh));
        ci->shape = MakeShape(*c, ci->mesh, want && !c->isTrigger);
        ci->version = ChainVersion(c->GetTransform(), want ? &want->GetTransform() : nullptr);
        if (!ci->shape) continue;
        // Pose relative to the body frame (or the object's frame when free).
        btTransform local = CenterOffset(*c);
        if (want) {
            btTransform bodyPose = PoseOf(want->GetTransform());
            local = bodyPose.inverse() * PoseOf(c->GetTransform()) * local;
        }
        ci->offset = local;
        if (want && !c->isTrigger) {
            want->impl->solids.push_back(c);
            rebuild.push_back(want);
            continue;
        }
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(ci->shape.get());
        object->setUserPointer(ci);
        object->setUserIndex(static_cast<int>(OwnerKind::Collider));
        object->setFriction(c->friction);
        ci->object = std::move(object);
        btCollisionObject* o = ci->object.get();
        if (c->isTrigger) {
            o->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                 (want ? btCollisionObject::CF_KINEMATIC_OBJECT
                                       : btCollisionObject::CF_STATIC_OBJECT));
            // Always awake, so a body resting inside keeps being confirmed.
            o->setActivationState(DISABLE_DEACTIVATION);
            if (want) {
                o->setIgnoreCollisionCheck(want->impl->body.get(), true);
                want->impl->triggers.push_back(c);
            }
            PlaceOwnObject(*c);
            dynamics_->addCollisionObject(o, group::kTrigger, group::kTriggerMask);
        } else {
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            PlaceOwnObject(*c);
            dynamics_->addCollisionObject(o, group::kStatic, group::kStaticMask);
            o->setActivationState(ISLAND_SLEEPING);
        }
        dynamics_->updateSingleAabb(o);
    }
    std::sort(rebuild.begin(), rebuild.end(),
              [](Rigidbody* a, Rigidbody* b) { return a->impl->body.get() < b->impl->body.get(); });
    rebuild.erase(std::unique(rebuild.begin(), rebuild.end()), rebuild.end());
    // Rebuild in registration order so the world's insertion order never depends on addresses.
    for (Rigidbody* rb : bodies_)
        if (std::find(rebuild.begin(), rebuild.end(), rb) != rebuild.end()) BuildBodyShape(*rb);
    for (Rigidbody* rb : bodies_)
        if (!rb->impl->shaped) BuildBodyShape(*rb);
    // The broadphase's trees grow by insertion only, which leaves a big world built in one go
    // lopsided: its queries and pair searches walk several times deeper than they need. One
    // that has just gained a large share of its objects is rebuilt balanced; a world of a few
    // dozen objects stays shallow however it was built, and stays as it is.
    const int objects = dynamics_->getNumCollisionObjects();
    if (objects >= kRebalanceFrom && (objects - objectsBefore) * 4 >= objects)
        broadphase_->optimize();
    DeliverExits(exits);
}

void BulletWorld::BuildBodyShape(Rigidbody& rb) {
    Rigidbody::Impl* bi = rb.impl;
    // The body leaves the world while its shape is swapped, and the forced ApplyBodySettings at
    // the end puts it back with mass, inertia and broadphase box taken from the new shape.
    if (bi->inWorld) {
        dynamics_->removeRigidBody(bi->body.get());
        bi->inWorld = false;
    }
    btCollisionShape* shape = &bi->empty;
    // From here until setCollisionShape the body may point at a compound that no longer exists, so
    // nothing in between may read its shape.
    bi->compound.reset();
    for (Collider* c : bi->solids) c->impl->childIndex = -1;
    if (bi->solids.size() == 1 && IsIdentity(bi->solids[0]->impl->offset)) {
        shape = bi->solids[0]->impl->shape.get();
        bi->solids[0]->impl->childIndex = 0;
    } else if (!bi->solids.empty()) {
        bi->compound = std::make_unique<btCompoundShape>(false);
        int index = 0;
        for (Collider* c : bi->solids) {
            // Children are added in the order of solids, so Bullet's child number, childIndex and
            // the position in solidImpls agree. ResolveImpl needs that to get from a contact back
            // to its collider.
            bi->compound->addChildShape(c->impl->offset, c->impl->shape.get());
            c->impl->childIndex = index++;
        }
        shape = bi->compound.get();
    }
    bi->solidImpls.clear();
    for (Collider* c : bi->solids) bi->solidImpls.push_back(c->impl);
    bi->body->setCollisionShape(shape);
    bi->shaped = true;
    // A Bullet body has a single friction value, so the first solid's speaks for the whole
    // compound.
    if (!bi->solids.empty()) bi->body->setFriction(bi->solids.front()->friction);
    ApplyBodySettings(rb, true);
}

namespace {
// What ApplyBodySettings looks at, compared with what the body was last given: asked for every
// body on every step, and nearly always unchanged.
bool SettingsMoved(const Rigidbody& rb) {
    const Rigidbody::Impl& bi = *rb.impl;
    return rb.isKinematic() != bi.kinematic || rb.useGravity() != bi.gravity ||
           rb.mass != bi.mass || rb.drag != bi.drag || rb.angularDrag != bi.angularDrag ||
           rb.freezeRotation != bi.freezeRotation;
}
}  // namespace

void BulletWorld::ApplyBodySettings(Rigidbody& rb, bool force) {
    Rigidbody::Impl* bi = rb.impl;
    btRigidBody& body = *bi->body;
    const bool kinematic = rb.isKinematic();
    const bool gravity = rb.useGravity();
    const bool massChanged = rb.mass != bi->mass;
    if (!force && kinematic == bi->kinematic && gravity == bi->gravity && !massChanged &&
        rb.drag == bi->drag && rb.angularDrag == bi->angularDrag &&
        rb.freezeRotation == bi->freezeRotation)
        return;
    if (rb.drag != bi->drag || rb.angularDrag != bi->angularDrag || force) {
        // Damping per second: v *= exp(-drag dt), which Bullet writes as (1 - d)^dt.
        auto damping = [](float d) { return d > 0.f ? 1.f - std::exp(-d) : 0.f; };
        body.setDamping(damping(rb.drag), damping(rb.angularDrag));
    }
    body.setAngularFactor(rb.freezeRotation ? btVector3(0, 0, 0) : btVector3(1, 1, 1));
    const bool readd = force || kinematic != bi->kinematic || massChanged;
    if (readd && bi->inWorld) {
        dynamics_->removeRigidBody(&body);
        bi->inWorld = false;
    }
    if (kinematic) {
        if (!bi->kinematic) {
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
        }
        body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(0.f, btVector3(0, 0, 0));
        body.setActivationState(DISABLE_DEACTIVATION);
    } else {
        if (bi->kinematic) {
            // Released from a freeze: physics takes over from rest.
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            body.setInterpolationWorldTransform(body.getWorldTransform());
        }
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        const float mass = std::max(rb.mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (!body.getCollisionShape()->isConcave())
            body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia * std::max(rb.inertiaScale, 1e-3f));
        body.updateInertiaTensor();
        body.forceActivationState(bi->vehicle ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        body.activate(true);
    }
    if (gravity)
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(gravity ? dynamics_->getGravity() : btVector3(0, 0, 0));
    bi->kinematic = kinematic;
    bi->gravity = gravity;
    bi->mass = rb.mass;
    bi->drag = rb.drag;
    bi->angularDrag = rb.angularDrag;
    bi->freezeRotation = rb.freezeRotation;
    if (readd) {
        // A body joins the world once its colliders are bound (BuildBodyShape).
        if (!bi->shaped) return;
        if (kinematic)
            dynamics_->addRigidBody(&body, group::kKinematic, group::kKinematicMask);
        else
            dynamics_->addRigidBody(&body, group::kDynamic, group::kDynamicMask);
        // addRigidBody sets the world's gravity on dynamic bodies that allow it.
        if (!gravity) body.setGravity(btVector3(0, 0, 0));
        bi->inWorld = true;
    }
}

void BulletWorld::AbsorbOwnWrite(unsigned long long writesBefore) {
    if (writesSeen_ == writesBefore) writesSeen_ = Transform::PoseWrites();
}

// Sets the pose and the interpolation pose together, so Bullet does not read the jump as motion; a
// dynamic body keeps the velocity it had. It is also woken, since a sleeping body would hang in
// place if nothing supports it at the new pose.
void BulletWorld::Teleport(Rigidbody& rb, const btTransform& pose) {
    Rigidbody::Impl* bi = rb.impl;
    bi->body->setWorldTransform(pose);
    bi->body->setInterpolationWorldTransform(pose);
    if (!bi->kinematic) bi->body->activate(true);
    if (bi->inWorld) dynamics_->updateSingleAabb(bi->body.get());
}

void BulletWorld::PlaceOwnObject(Collider& c) {
    Collider::Impl* ci = c.impl;
    btCollisionObject* o = ci->object.get();
    if (!o) return;
    // On a body the pose comes from Bullet, not from the transform, so the body must be placed
    // first. SyncBeforeStep calls this after it has applied any move or teleport.
    btTransform pose = ci->body ? ci->body->impl->body->getWorldTransform() * ci->offset
                                : PoseOf(c.GetTransform()) * ci->offset;
    o->setWorldTransform(pose);
    o->setInterpolationWorldTransform(pose);
}

void BulletWorld::AddVehicle(VehicleController& owner, Rigidbody& chassis) {
    // Only pointers are kept. If the chassis goes first, RemoveBody drops the entry and tells the
    // owner through DropVehicle.
    vehicles_.push_back({&owner, &chassis});
}

void BulletWorld::RemoveVehicle(VehicleController& owner) {
    std::erase_if(vehicles_, [&](const VehicleEntry& e) { return e.owner == &owner; });
}

// ---------------- stepping ----------------

void BulletWorld::SyncBeforeStep() {
    ResolveStructure();
    // Only this world wrote poses since the last step: no transform to follow.
    const bool untouched = Transform::PoseWrites() == writesSeen_;
    for (Rigidbody* rb : bodies_) {
        Rigidbody::Impl* bi = rb->impl;
        if (SettingsMoved(*rb)) ApplyBodySettings(*rb, false);
        const unsigned long long version =
            untouched ? bi->version : ChainVersion(rb->GetTransform());
        if (bi->moveTarget) {
            if (bi->kinematic) {
                // The solver reads the move as the body's velocity, so it pushes what it meets.
                bi->body->setWorldTransform(*bi->moveTarget);
                bi->moved = true;
            } else {
                Teleport(*rb, *bi->moveTarget);
            }
            bi->moveTarget.reset();
        } else if (version != bi->version) {
            Teleport(*rb, PoseOf(rb->GetTransform()));
        }
        bi->version = version;
        for (Collider* t : bi->triggers) PlaceOwnObject(*t);
    }
    if (untouched) return;
    for (Collider* c : colliders_) {
        Collider::Impl* ci = c->impl;
        if (ci->body || !ci->object) continue;
        const unsigned long long version = ChainVersion(c->GetTransform());
        if (version == ci->version) continue;
        ci->version = version;
        PlaceOwnObject(*c);
        dynamics_->updateSingleAabb(ci->object.get());
        // Bullet does not wake what rests on a moved static: the bodies must notice it is gone.
        for (const ContactPair& p : pairs_)
            if (p.a == ci->serial || p.b == ci->serial)
                for (const Collider::Impl* side : {p.implA, p.implB})
                    if (side->body) side->body->impl->body->activate(true);
        // Re-parented under a body: bind it there on the next step.
        if (NearestRegisteredBody(*c, this)) dirty_ = true;
    }
}

void BulletWorld::SyncAfterStep() {
    for (Rigidbody* rb : bodies_) {
        Rigidbody::Impl* bi = rb->impl;
        // Sleeping bodies are left alone, so a scene at rest writes no poses and the next step can
        // skip the checks for outside writes.
        if (bi->kinematic || !bi->body->isActive()) continue;
        const btTransform& pose = bi->body->getWorldTransform();
        Transform& t = rb->GetTransform();
        t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        // Taken after the write, so the world does not mistake its own update for an outside one
        // and teleport the body next step.
        bi->version = ChainVersion(t);
    }
    // Kinematic moves end where they were asked to go; their transforms say so too.
    for (Rigidbody* rb : bodies_) {
        Rigidbody::Impl* bi = rb->impl;
        if (!bi->moved) continue;
        bi->moved = false;
        Transform& t = rb->GetTransform();
        const btTransform& pose = bi->body->getWorldTransform();
        t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        bi->version = ChainVersion(t);
    }
    // Must come last, after all the writes above; any write counted later then comes from
    // elsewhere.
    writesSeen_ = Transform::PoseWrites();
}

// An object of the collider's own leads straight to its impl. For a body the child index picks the
// solid out of a compound, and without a compound, or with an index out of range, the first solid
// stands in. The result is null for a body with no solids.
Collider::Impl* BulletWorld::ResolveImpl(const btCollisionObject* object, int childIndex) {
    if (object->getUserIndex() == static_cast<int>(OwnerKind::Collider))
        return static_cast<Collider::Impl*>(object->getUserPointer());
    auto* bi = static_cast<Rigidbody::Impl*>(object->getUserPointer());
    const auto& solids = bi->solidImpls;
    if (solids.empty()) return nullptr;
    if (bi->compound && childIndex >= 0 && static_cast<std::size_t>(childIndex) < solids.size())
        return solids[static_cast<std::size_t>(childIndex)];
    return solids.front();
}

Collider* BulletWorld::ResolveCollider(const btCollisionObject* object, int childIndex) const {
    Collider::Impl* ci = ResolveImpl(object, childIndex);
    return ci ? ci->self : nullptr;
}

void BulletWorld::GatherContacts(std::vector<ContactPair>& out) {
    out.clear();
    auto velocity = [](const btCollisionObject* o) {
        const btRigidBody* b = btRigidBody::upcast(o);
        // An object that is not a rigid body, such as a free static collider or a trigger, counts
        // as standing still.
        return b ? FromBt(b->getLinearVelocity()) : Vector3{};
    };
    auto isCompound = [](const btCollisionObject* o) {
        return o->getCollisionShape()->getShapeType() == COMPOUND_SHAPE_PROXYTYPE;
    };
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // Untouched this step (see Resting): the pair keeps its state without a look.
        if (!o0->isActive() && !o1->isActive()) continue;
        const Vector3 v0 = velocity(o0), v1 = velocity(o1);
        // Without a compound every point names the same two colliders: one entry will do.
        const bool perPoint = isCompound(o0) || isCompound(o1);
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // Only the module's own records are read here: the components stay cold.
            Collider::Impl* c0 = ResolveImpl(o0, pt.m_index0);
            Collider::Impl* c1 = ResolveImpl(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            // Bullet may list the two objects in either order, so the lower serial always goes
            // first: serials 7 and 3 are stored as a = 3, b = 7. The same two colliders then give
            // the same key on every step.
            const bool flip = c0->serial > c1->serial;
            Collider::Impl* first = flip ? c1 : c0;
            Collider::Impl* second = flip ? c0 : c1;
            ContactPair p;
            p.colliderA = first->self;
            p.colliderB = second->self;
            p.implA = first;
            p.implB = second;
            p.a = first->serial;
            p.b = second->serial;
            p.trigger = c0->trigger || c1->trigger;
            p.bodyA = first->body;
            p.bodyB = second->body;
            // Bullet also keeps points that are slightly apart, with a positive distance; only a
            // negative one is a real overlap.
            p.penetrating = pt.getDistance() < 0.f;
            // Both choices give the point on the second collider's surface, and the velocity below
            // is likewise the second's minus the first's, whichever way round Bullet had them.
            p.point = FromBt(flip ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB());
            p.relativeVelocity = flip ? v0 - v1 : v1 - v0;
            if (!perPoint) {
                for (int k = j + 1; k < points && !p.penetrating; ++k)
                    p.penetrating = m->getContactPoint(k).getDistance() < 0.f;
                out.push_back(p);
                break;
            }
            out.push_back(p);
        }
    }
    // Sorting brings the points of one pair together for the merge below, and Step's comparison
    // with pairs_ needs both lists in this order.
    std::sort(out.begin(), out.end());
    // One entry per collider pair; it penetrates when any of its points does.
    std::size_t w = 0;
    // Compacts the list in place: w never passes r, so no entry is overwritten before it has been
    // read.
    for (std::size_t r = 0; r < out.size(); ++r) {
        if (w > 0 && out[w - 1].a == out[r].a && out[w - 1].b == out[r].b) {
            out[w - 1].penetrating = out[w - 1].penetrating || out[r].penetrating;
            continue;
        }
        out[w++] = out[r];
    }
    out.resize(w);
}

void BulletWorld::Step(float dt) {
    lastDt_ = dt;
    // A scene without 3D bodies (the menus, the reward scene) has nothing to step or report;
    // the step itself is a call of its own, so this test costs that scene no more than itself.
    if (bodies_.empty() && colliders_.empty() && vehicles_.empty() && pairs_.empty()) return;
    StepWorld(dt);
}

void BulletWorld::StepWorld(float dt) {
    SyncBeforeStep();
    // One step of exactly dt: the frame loop already runs at the fixed rate.
    dynamics_->stepSimulation(dt, 0, dt);
    SyncAfterStep();
    // Nothing touching now or before (a body in the air): no contact to report or end.
    if (pairs_.empty() && dispatcher_->getNumManifolds() == 0) return;

    GatherContacts(scratch_);
    // Touching begins with a penetrating point and lasts while the manifold keeps any point,
    // so a body resting on a surface does not flicker in and out.
    // The lists are members only to keep their storage from step to step.
    std::vector<ContactPair>& next = next_;
    std::vector<ContactPair>& enters = enters_;
    std::vector<ContactPair>& stays = stays_;
    std::vector<ContactPair>& exits = exits_;
    next.clear();
    enters.clear();
    stays.clear();
    exits.clear();
    std::size_t i = 0, j = 0;
    while (i < pairs_.size() || j < scratch_.size()) {
        if (j == scratch_.size() || (i < pairs_.size() && pairs_[i] < scratch_[j])) {
            if (Resting(pairs_[i]))
                next.push_back(pairs_[i]);
            else
                exits.push_back(pairs_[i]);
            ++i;
        } else if (i == pairs_.size() || scratch_[j] < pairs_[i]) {
            if (scratch_[j].penetrating) {
                enters.push_back(scratch_[j]);
                next.push_back(scratch_[j]);
            }
            ++j;
        } else {
            if (scratch_[j].trigger) stays.push_back(scratch_[j]);
            next.push_back(scratch_[j]);
            ++i;
            ++j;
        }
    }
    std::swap(pairs_, next);
    for (auto& p : exits) Deliver(p, kExit);
    for (auto& p : enters) Deliver(p, kEnter);
    for (auto& p : stays) Deliver(p, kStay);
}

bool BulletWorld::Resting(const ContactPair& pair) {
    auto active = [](const Collider::Impl* ci) {
        // A collider on a body is as awake as that body; a free one is judged by its own object.
        // Free triggers never sleep, so their pairs are never taken for resting.
        const btCollisionObject* o = ci->body ? ci->body->impl->body.get() : ci->object.get();
        return o && o->isActive();
    };
    return !active(pair.implA) && !active(pair.implB);
}

void BulletWorld::RemovePairsOf(std::uint64_t serial, std::vector<ContactPair>& exits) {
    // The pairs are copied out before they are erased, so the caller can still report them as
    // exits.
    for (auto& p : pairs_)
        if (p.a == serial || p.b == serial) exits.push_back(p);
    std::erase_if(pairs_,
                  [serial](const ContactPair& p) { return p.a == serial || p.b == serial; });
}

void BulletWorld::DeliverExits(std::vector<ContactPair>& exits) {
    if (exits.empty()) return;
    SceneObject* any = exits.front().colliderA->OwnerOrNull();
    // While the scene is being torn down nobody is told, so handlers do not run on objects that
    // are going away.
    if (any && any->GetScene().TearingDown()) return;
    for (auto& p : exits) Deliver(p, kExit);
}

void BulletWorld::Deliver(const ContactPair& p, int event) {
    // A handler earlier in this batch may have switched one of the two off (or swapped it for a
    // new registration); its exit has been reported then. Exits are delivered regardless.
    auto current = [](Collider* c, std::uint64_t serial) {
        return c->impl && c->impl->serial == serial;
    };
    if (event != kExit && (!current(p.colliderA, p.a) || !current(p.colliderB, p.b))) return;
    // Tells one side about the other, and is run once for each side. The event goes to the
    // collider's own object and also to its body's object when that is a different one, such as a
    // parent.
    auto side = [&](Collider* self, Rigidbody* selfBody, Collider* other, Rigidbody* otherBody) {
        SceneObject* own = self->OwnerOrNull();
        SceneObject* bodyObject = selfBody ? selfBody->OwnerOrNull() : nullptr;
        // Without this, a collider on the same object as its body would have its handlers called
        // twice.
        if (bodyObject == own) bodyObject = nullptr;
        std::function<void(Component&)> fn;
        Collision collision;
        if (p.trigger) {
            if (event == kEnter)
                fn = [other](Component& c) { c.OnTriggerEntered(*other); };
            else if (event == kStay)
                fn = [other](Component& c) { c.OnTriggerStaying(*other); };
            else
                fn = [other](Component& c) { c.OnTriggerExited(*other); };
        } else {
            // The other party is named by its body's object when it has one, so a hit on a child
            // collider reports the whole body; the collider field still names the exact part.
            SceneObject* otherObject = otherBody ? otherBody->OwnerOrNull() : other->OwnerOrNull();
            collision.other = otherObject;
            collision.collider = other;
            collision.point = event == kExit ? Vector3{} : p.point;
            // The stored value is B's velocity minus A's, so the sign is turned for B and each
            // side reads the other's velocity relative to its own. If A stands still and B falls
            // at (0, -5, 0), A gets (0, -5, 0) and B gets (0, 5, 0).
            collision.relativeVelocity =
                self == p.colliderA ? p.relativeVelocity : -p.relativeVelocity;
            if (event == kEnter)
                fn = [&collision](Component& c) { c.OnCollisionEntered(collision); };
            else if (event == kExit)
                fn = [&collision](Component& c) { c.OnCollisionExited(collision); };
            else
                return;
        }
        SendTo(own, fn);
        SendTo(bodyObject, fn);
    };
    side(p.colliderA, p.bodyA, p.colliderB, p.bodyB);
    side(p.colliderB, p.bodyB, p.colliderA, p.bodyA);
}

// ---------------- queries ----------------

namespace {
struct SolidRay : btCollisionWorld::RayResultCallback {
    const btCollisionObject* ignore = nullptr;
    btVector3 from, to, normal;
    int childIndex = -1;
    SolidRay(const btVector3& a, const btVector3& b) : from(a), to(b) {
        m_collisionFilterGroup = group::kDynamic;
        m_collisionFilterMask = group::kSolidRayMask;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == ignore || !o->hasContactResponse()) return false;
        return RayResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() *
                                          r.m_hitNormalLocal;
        btScalar fraction = r.m_hitFraction;
        if (!RefineBoxHit(r, from, to, fraction, n) || fraction >= m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = fraction;
        m_collisionObject = r.m_collisionObject;
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        normal = n;
        return fraction;
    }
};
}  // namespace

std::optional<RaycastHit> BulletWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                               const Rigidbody* ignore) {
    // Colliders registered or removed since the last step are taken into account here, but
    // transform writes are not followed until SyncBeforeStep.
    ResolveStructure();
    const Vector3 dir = direction.Normalized();
    // Written as a negated comparison so that a NaN distance is turned away too, along with zero
    // and negative ones.
    if (dir == Vector3::Zero() || !(maxDistance > 0.f)) return std::nullopt;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    SolidRay ray(from, to);
    if (ignore && ignore->impl) ray.ignore = ignore->impl->body.get();
    dynamics_->rayTest(from, to, ray);
    if (!ray.hasHit()) return std::nullopt;
    RaycastHit hit;
    Collider* c = ResolveCollider(ray.m_collisionObject, ray.childIndex);
    hit.collider = c;
    // A collider on a body reports the body's object, which may be a parent of the one that holds
    // the collider.
    if (c) hit.object = c->impl->body ? c->impl->body->OwnerOrNull() : c->OwnerOrNull();
    // The fraction runs from 0 to 1 along the ray: 0.25 of a maximum of 40 is a distance of 10.
    hit.distance = ray.m_closestHitFraction * maxDistance;
    hit.point = origin + dir * hit.distance;
    hit.normal = FromBt(ray.normal.safeNormalize());
    return hit;
}

namespace {
// Collects the bodies among the broadphase's leaves; a static solid or a trigger is a
// collision object of its collider's own.
struct BodiesInBox final : btDbvt::ICollide {
    std::vector<Rigidbody*>* out = nullptr;
    void Process(const btDbvtNode* leaf) override {
        const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object->getUserIndex() == static_cast<int>(OwnerKind::Body))
            out->push_back(static_cast<const Rigidbody::Impl*>(object->getUserPointer())->self);
    }
};
}  // namespace

// Compares broadphase boxes only, so a body can be listed although its shape does not quite reach
// the given box. Each body has one leaf and appears once. The corners are not sorted here, so min
// must not exceed max on any axis.
void BulletWorld::OverlapBodies(Vector3 min, Vector3 max, std::vector<Rigidbody*>& out) {
    out.clear();
    ResolveStructure();
    BodiesInBox collect;
    collect.out = &out;
    // Both of the broadphase's trees, what moved lately and what has stood still, walked as
    // Bullet's aabbTest walks them but inlined here.
    const btDbvtVolume box = btDbvtVolume::FromMM(ToBt(min), ToBt(max));
    for (const btDbvt& tree : broadphase_->m_sets) tree.collideTV(tree.m_root, box, collect);
}

}  // namespace patrol
