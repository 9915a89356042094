#include "gameplay/SeeThroughRoof.h"

#include <cmath>

#include "gameplay/PoliceGamePlay.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(SeeThroughRoof, Component) {
    b.Field("open", &SeeThroughRoof::open);
}

SeeThroughRoof::Pose SeeThroughRoof::CurrentPose() const {
    const Transform& self = GetTransform();
    const Quaternion q = self.rotation();
    return {self.position(), q.Rotate(Vector3::Right()), q.Rotate(Vector3::Up()),
            q.Rotate(Vector3::Forward())};
}

bool SeeThroughRoof::Covers(const Pose& roof, Vector3 point) const {
    const Vector3 rel = point - roof.origin;
    const float x = rel.Dot(roof.right);
    const float y = rel.Dot(roof.up);
    const float z = rel.Dot(roof.forward);
    return std::abs(x) < under.x * 0.5f + reachAside && y < 0.f && y > -under.y &&
           std::abs(z) < under.z * 0.5f + reachBeyondEnds;
}

void SeeThroughRoof::OnFrame() {
    const Pose roof = CurrentPose();
    bool covered = false;
    if (const PoliceGamePlay* c = PoliceGamePlay::gamePlayScript.Get(); c && c->mainPlayer)
        covered = Covers(roof, c->mainPlayer->transform().position());
    // The chase views trail the vehicle by many metres: the eye may be under it on its own.
    if (!covered)
        if (const Camera* eye = Camera::Drawn(Owner().GetScene()))
            covered = Covers(roof, eye->GetTransform().position());
    if (covered == open) return;
    open = covered;
    for (MeshRenderer* r : Owner().GetComponentsInChildren<MeshRenderer>(true))
        r->SetEnabled(!open);
}

}  // namespace patrol
