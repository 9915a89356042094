/*
 * Scatters copies of a bird near a swarm object and bobs that object on a sine wave, while a
 * separate pivot component keeps turning from a random heading. The first frame picks the bobbing
 * phase and places the birds; each physics step then moves the swarm by the change in offset and
 * advances the phase.
 */
#include "gameplay/Swarm.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(SwarmCenter, Component) {
    b.Field("speed", &SwarmCenter::speed);
}
PATROL_DEFINE_COMPONENT(Swarm, Component) {
    b.Field("birdsCount", &Swarm::birdsCount)
        .Field("swarmRadius", &Swarm::swarmRadius)
        .Field("birdsDistance", &Swarm::birdsDistance)
        .Field("amplitude", &Swarm::amplitude)
        .Field("speed", &Swarm::speed)
        .Field("angle", &Swarm::angle);
}

namespace {
void TurnAboutUp(Transform& t, float degrees) {
    t.SetLocalRotation(t.localRotation() * Quaternion::AngleAxis(degrees, Vector3::Up()));
}
}  // namespace

void SwarmCenter::OnFirstFrame() {
    TurnAboutUp(GetTransform(), Random::RangeFloat(0.f, 360.f));
}

void SwarmCenter::OnFrame() {
    TurnAboutUp(GetTransform(), speed * Time::deltaTime());
}

Vector3 Swarm::Offset() const {
    return {0.f, std::sin(angle * Quaternion::kDegToRad) * amplitude, 0.f};
}

void Swarm::OnFirstFrame() {
    angle = Random::RangeFloat(0.f, 360.f);
    // Starting from the offset of the random phase keeps the first physics step from jumping by up
    // to `amplitude`.
    lastPosition = Offset();
    Transform& self = GetTransform();
    // In spacing units, multiplied back on placement: radius 10 and distance 2 draw 0 to 5, giving
    // 0 to 10 m. A zero distance puts every bird on the swarm's position.
    const float r = birdsDistance != 0.f ? swarmRadius / birdsDistance : 0.f;
    for (int i = 0; i < birdsCount; ++i) {
        const float u1 = Random::RangeFloat(0.f, r);
        const float u2 = Random::RangeFloat(0.f, r);
        const float u3 = Random::RangeFloat(0.f, r);
        SceneObject& copy = bird.Instantiate(Owner().GetScene(), &Owner());
        copy.transform().SetPosition(self.position() + Vector3{u1, u2, u3} * birdsDistance);
        copy.transform().SetRotation(self.rotation());
    }
}

void Swarm::OnPhysicsStep() {
    const Vector3 now = Offset();
    GetTransform().Translate(now - lastPosition);
    lastPosition = now;
    // Wrapping leaves the sine unchanged and keeps the phase small enough for float precision.
    angle = std::fmod(angle + speed * Time::fixedDeltaTime(), 360.f);
}

}  // namespace patrol
