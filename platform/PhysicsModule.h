#pragma once

namespace patrol {

// Installs the Bullet (3D) and Box2D (2D) worlds: every scene loaded afterwards gets one of
// each. Call once before the first scene load (the game's start-up and the tests do).
void InstallPhysics();

}  // namespace patrol
