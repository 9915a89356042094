#pragma once

// Internal to the physics module.

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace patrol {

// Bullet finds a ray's hit on a convex shape by iterating towards its surface and stops after a
// fixed number of rounds. On a box hundreds of metres wide, such as the ground, that leaves the
// hit up to a few tenths of a metre short of the face, a different amount at every point: a
// wheel ray then reads a flat road as rough, the suspension chatters and a car driven straight
// wanders. The iteration never overshoots, so a box hit is worked out here with the exact slab
// test instead.
enum class BoxRay { Hit, Miss, NotABox };

// The exact slab test of a ray against the box that `r` names (a box, or a compound's box
// child): Hit with `fraction` and `normalWorld` set, Miss, or NotABox for any other shape and
// for a ray that starts inside the box, whose answer must come from Bullet.
inline BoxRay ExactBoxRay(const btCollisionWorld::LocalRayResult& r, const btVector3& from,
                          const btVector3& to, btScalar& fraction, btVector3& normalWorld) {
    const btCollisionShape* shape = r.m_collisionObject->getCollisionShape();
    btTransform pose = r.m_collisionObject->getWorldTransform();
    if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE && r.m_localShapeInfo) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        const int child = r.m_localShapeInfo->m_triangleIndex;
        if (child < 0 || child >= compound->getNumChildShapes()) return BoxRay::NotABox;
        shape = compound->getChildShape(child);
        pose = pose * compound->getChildTransform(child);
    }
    if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return BoxRay::NotABox;
    const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
    const btTransform toLocal = pose.inverse();
    const btVector3 a = toLocal * from;
    const btVector3 d = toLocal * to - a;
    btScalar enter = 0.f, leave = 1.f;
    int axis = -1;
    btScalar side = 0.f;
    for (int i = 0; i < 3; ++i) {
        if (btFabs(d[i]) < SIMD_EPSILON) {
            if (a[i] < -half[i] || a[i] > half[i]) return BoxRay::Miss;
            continue;
        }
        btScalar t0 = (-half[i] - a[i]) / d[i];
        btScalar t1 = (half[i] - a[i]) / d[i];
        const btScalar faceSign = d[i] > 0.f ? -1.f : 1.f;
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            axis = i;
            side = faceSign;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return BoxRay::Miss;
    }
    if (axis < 0) return BoxRay::NotABox;  // starts inside
    btVector3 n(0, 0, 0);
    n[axis] = side;
    fraction = enter;
    normalWorld = pose.getBasis() * n;
    return BoxRay::Hit;
}

// Bullet's hit `r` on a box refined with ExactBoxRay. Returns false when the ray misses the box
// after all; any other shape, and a ray that starts inside the box, keep Bullet's answer.
inline bool RefineBoxHit(const btCollisionWorld::LocalRayResult& r, const btVector3& from,
                         const btVector3& to, btScalar& fraction, btVector3& normalWorld) {
    return ExactBoxRay(r, from, to, fraction, normalWorld) != BoxRay::Miss;
}

}  // namespace patrol
