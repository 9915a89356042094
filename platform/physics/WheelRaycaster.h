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
                btCollisionWorld::LocalRayResult exact(r.m_collisionObject, r.m_localShapeInfo,
                                                       normal, fraction);
                return ClosestRayResultCallback::addSingleResult(exact, true);
            }
        } ray(from, to, &self_, group_, mask_);
        world_.rayTest(from, to, ray);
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
