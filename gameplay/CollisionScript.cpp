/*
 * Turns the contacts of a controllable object into mission outcomes, through flags on Manager and
 * calls on the current PoliceGamePlay. Trigger contacts lose the mission, win it or toggle the
 * parking bar; collisions lose it or add to the hit count. Both outcome flags are checked before
 * either is set, so the first outcome stands.
 */
#include "gameplay/CollisionScript.h"

#include <cmath>

#include "core/Manager.h"
#include "gameplay/PoliceGamePlay.h"
#include "gameplay/RunScore.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(CollisionScript, Component) {
    b.Op("CallLevelComplete", &CollisionScript::CallLevelComplete).Invokes("CallLevelComplete");
}

// Compares object identity, not tags. Without a controller the answer is no.
bool CollisionScript::FinishesWithoutBar() const {
    PoliceGamePlay* c = PoliceGamePlay::gamePlayScript.Get();
    if (!c) return false;
    const SceneObject* self = &Owner();
    return self == c->heli.Get() || self == c->animal1.Get() || self == c->animal2.Get();
}

void CollisionScript::Fail(const char* reason) {
    Manager& manager = Manager::Instance();
    // A mission that is already won (or completing) or already lost keeps its outcome.
    if (manager.levelComplete || manager.gameOver) return;
    // Set before GameOver() runs, so a further contact returns at the check above.
    manager.gameOver = true;
    if (PoliceGamePlay* c = PoliceGamePlay::gamePlayScript.Get()) {
        c->failReason = reason;
        c->GameOver();
    }
}

void CollisionScript::OnTriggerEntered(Collider& other) {
    if (other.Owner().CompareTag("Water")) return Fail("Into the water");
    if (!other.Owner().CompareTag("Finish") || !FinishesWithoutBar()) return;
    Manager& manager = Manager::Instance();
    // Completion is scheduled once, and never for a mission already lost.
    if (manager.levelComplete || manager.gameOver) return;
    // Set now rather than with the panel: during the wait, Fail() sees it and water or traffic can
    // no longer lose the mission.
    manager.levelComplete = true;
    PoliceGamePlay* c = PoliceGamePlay::gamePlayScript.Get();
    if (!c) return;
    if (c->heliCam) c->heliCam->SetActive(false);
    if (c->mainPlayer)
        if (SceneObject* cam = c->mainPlayer->FindChild("RotateCam")) cam->SetActive(true);
    // The name must match the operation registered at the top.
    Invoke("CallLevelComplete", 6.f);
    c->HideControlles();
}

void CollisionScript::OnTriggerStaying(Collider& other) {
    if (!other.Owner().CompareTag("Finish") || FinishesWithoutBar()) return;
    PoliceGamePlay* c = PoliceGamePlay::gamePlayScript.Get();
    // This runs repeatedly during a stay, so a bar already showing is left alone.
    if (!c || !c->parkingBar || c->parkingBar->ActiveSelf()) return;
    // A lost mission is not won afterwards: the bar is not armed again.
    if (Manager::Instance().gameOver) return;
    c->parkingBar->SetActive(true);
}

void CollisionScript::OnTriggerExited(Collider&) {
    if (PoliceGamePlay* c = PoliceGamePlay::gamePlayScript.Get(); c && c->parkingBar)
        c->parkingBar->SetActive(false);
}

void CollisionScript::OnCollisionEntered(const Collision& collision) {
    // The tag may sit on the object hit or on the owner of its collider; either counts.
    const bool traffic =
        (collision.other && collision.other->CompareTag("TrafficCar")) ||
        (collision.collider && collision.collider->Owner().CompareTag("TrafficCar"));
    if (traffic) return Fail("Hit traffic");
    // A bump across the ground counts against the stars; landings and kerbs do not.
    const Vector3 v = collision.relativeVelocity;
    PoliceGamePlay* c = PoliceGamePlay::gamePlayScript.Get();
    // Only horizontal speed is measured: a relative velocity of (3, -9, 4) counts as 5, whatever
    // the fall.
    if (c && c->levelStarted && std::hypot(v.x, v.z) >= RunScore::kHitSpeed) ++c->hits;
}

void CollisionScript::CallLevelComplete() {
    if (PoliceGamePlay* c = PoliceGamePlay::gamePlayScript.Get()) c->LevelComplete();
}

}  // namespace patrol
