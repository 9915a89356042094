/*
 * Hands the engine two factories, each building a new world per call: one on Bullet, the other on
 * Box2D.
 */
#include "platform/PhysicsModule.h"

#include "platform/Engine.h"
#include "platform/physics/Box2DWorld.h"
#include "platform/physics/BulletWorld.h"

namespace patrol {

void InstallPhysics() {
    Engine::SetPhysicsFactories([] { return std::make_unique<BulletWorld>(); },
                                [] { return std::make_unique<Box2DWorld>(); });
}

}  // namespace patrol
