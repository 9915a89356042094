#pragma once

// Internal to the physics module (and its benchmark's bare baseline).

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include "platform/physics/ExactRay.h"

namespace patrol {

// Wheel rays see solid colliders only, never triggers or the vehicle's own body. `group` and
// `mask` are the broadphase filter the rays use.
class WheelRaycaster final : public btVehicleRaycaster {
public:
    WheelRaycaster(btDynamicsWorld& world, const btCollisionObject& self, int group, int mask)
        : world_(world), self_(self), group_(group), mask_(mask) {}

    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        struct Ray : btCollisionWorld::ClosestRayResultCallback {
            const btCollisionObject* self;
            Ray(const btVector3& a, const btVector3& b, const btCollisionObject* s, int group,
                int mask)
                : ClosestRayResultCallback(a, b), self(s) {
                m_collisionFilterGroup = group;
                m_collisionFilterMask = mask;
            }
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                if (o == self || !o->hasContactResponse()) return false;
                return ClosestRayResultCallback::needsCollision(proxy);
            }
            btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                                     bool normalInWorld) override {
                btVector3 normal =
                    normalInWorld
                        ? r.m_hitNormalLocal
                        : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
                btScalar fraction = r.m_hitFraction;
                // Bullet compares its own, shorter estimate with the closest hit so far: a far
                // box (the ground under a deck) could then replace the near one it refines to.
                if (!RefineBoxHit(r, m_rayFromWorld, m_rayToWorld, fraction, normal) ||
                    fraction >= m_closestHitFraction)
                    return m_closestHitFraction;
                return Exact(r.m_collisionObject, r.m_localShapeInfo, normal, fraction);
            }
            btScalar Exact(const btCollisionObject* o, btCollisionWorld::LocalShapeInfo* info,
                           const btVector3& normal, btScalar fraction) {
                btCollisionWorld::LocalRayResult exact(o, info, normal, fraction);
                return ClosestRayResultCallback::addSingleResult(exact, true);
            }
        } ray(from, to, &self_, group_, mask_);

        // The broadphase walk of Bullet's own ray test, with one difference: a plain box (the
        // ground, a deck, a car) is met with the exact slab test straight away instead of
        // Bullet's iterative convex cast, whose answer RefineBoxHit would replace anyway. Four
        // rays per wheeled vehicle per step make that cast a good share of a mission's time.
        struct Walk : btBroadphaseRayCallback {
            Ray& ray;
            btTransform fromPose, toPose;
            Walk(Ray& r, const btVector3& a, const btVector3& b) : ray(r) {
                fromPose.setIdentity();
                fromPose.setOrigin(a);
                toPose.setIdentity();
                toPose.setOrigin(b);
                btVector3 dir = b - a;
                dir.normalize();
                for (int i = 0; i < 3; ++i) {
                    m_rayDirectionInverse[i] =
                        dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
                    m_signs[i] = m_rayDirectionInverse[i] < btScalar(0);
                }
                m_lambda_max = dir.dot(b - a);
            }
            bool process(const btBroadphaseProxy* proxy) override {
                if (ray.m_closestHitFraction == btScalar(0)) return false;
                auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
                if (!ray.needsCollision(o->getBroadphaseHandle())) return true;
                const btCollisionShape* shape = o->getCollisionShape();
                if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
                    btCollisionWorld::LocalRayResult probe(o, nullptr, btVector3(0, 0, 0), 0);
                    btScalar fraction = 1;
                    btVector3 normal(0, 0, 0);
                    const BoxRay hit =
                        ExactBoxRay(probe, ray.m_rayFromWorld, ray.m_rayToWorld, fraction, normal);
                    if (hit == BoxRay::Miss) return true;
                    if (hit == BoxRay::Hit) {
                        if (fraction < ray.m_closestHitFraction)
                            ray.Exact(o, nullptr, normal, fraction);
                        return true;
                    }
                }
                btCollisionWorld::rayTestSingle(fromPose, toPose, o, shape, o->getWorldTransform(),
                                                ray);
                return true;
            }
        } walk(ray, from, to);
        world_.getBroadphase()->rayTest(from, to, walk, btVector3(0, 0, 0), btVector3(0, 0, 0));
        if (!ray.hasHit()) return nullptr;
        result.m_hitPointInWorld = ray.m_hitPointWorld;
        result.m_hitNormalInWorld = ray.m_hitNormalWorld.safeNormalize();
        result.m_distFraction = ray.m_closestHitFraction;
        return const_cast<btCollisionObject*>(ray.m_collisionObject);
    }

private:
    btDynamicsWorld& world_;
    const btCollisionObject& self_;
    int group_;
    int mask_;
};

}  // namespace patrol
