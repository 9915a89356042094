/*
 * Turns the player's entry into a volume into effects through a run of independent name tests, so
 * one entry may play a sound, switch objects and start animators within a single call. The fall of
 * the bridge section is the delayed one: entry schedules a named call, which later releases the
 * body found on the volume or above it.
 */
#include "gameplay/triggerscript.h"

#include <string>

#include "platform/Animation.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(triggerscript, Component) {
    // OnTriggerEntered schedules the call by this same string, so a rename has to change both.
    b.Op("bridgeRigidBody1", &triggerscript::bridgeRigidBody1).Invokes("bridgeRigidBody1");
}

namespace {

// The search starts at the object itself, so the nearest component wins. A null object skips the
// loop and gives null, which lets StartAnimator pass on an unset reference.
template <class T>
T* OnSelfOrAncestor(SceneObject* o) {
    for (; o; o = o->Parent())
        if (T* c = o->GetComponent<T>()) return c;
    return nullptr;
}

void PlaySound(const Ref<AudioSource>& source) {
    if (source) source->Play();
}

}  // namespace

void triggerscript::StartAnimator(const Ref<SceneObject>& object) {
    if (Animator* a = OnSelfOrAncestor<Animator>(object.Get())) a->SetEnabled(true);
}

void triggerscript::OnTriggerEntered(Collider& other) {
    // Traffic and loose props pass through unnoticed.
    if (!other.Owner().CompareTag("Player")) return;
    // Copied: deactivating the volume below must not disturb the later tests.
    const std::string name = Owner().Name();
    auto has = [&name](const char* keyword) { return name.find(keyword) != std::string::npos; };

    if (has("default")) {
        PlaySound(coinAudio);
        SetActive(Hitparticle, true);
        Owner().SetActive(false);
    }
    if (has("Circle")) {
        PlaySound(checkpointClip);
        SetActive(Hitparticle1, true);
        Owner().SetActive(false);
    }
    if (has("bridge_stick-triiger")) Invoke("bridgeRigidBody1", kBridgeDelay);
    if (has("bridgeAnimator")) StartAnimator(bridgeAnimator);
    if (has("GoDownPlank")) StartAnimator(downPlank);
    if (has("GoUpPlank")) {
        StartAnimator(downPlank);
        StartAnimator(upPlank);
    }
    if (has("OffsetTrue")) Owner().SetActive(false);
    if (has("OffsetFalse")) Owner().SetActive(false);
    if (has("WaterColorQuad")) Log::Info("Hahahaha");
    if (has("fireopener"))
        for (const auto& fire : fireOpeners) SetActive(fire, true);
}

void triggerscript::bridgeRigidBody1() {
    Rigidbody* body = OnSelfOrAncestor<Rigidbody>(&Owner());
    if (!body) return;
    // Gravity is switched on first, so it is already in force when the body stops being kinematic.
    body->SetUseGravity(true);
    body->SetKinematic(false);
}

}  // namespace patrol
