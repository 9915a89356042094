#include "gameplay/SeeThroughRoof.h"

#include <cmath>

#include "gameplay/PoliceGamePlay.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(SeeThroughRoof, Component) {
    b.Field("open", &SeeThroughRoof::open);
}

bool SeeThroughRoof::Covers(Vector3 point) const {
    const Transform& self = GetTransform();
    const Vector3 rel = point - self.position();
    const Quaternion q = self.rotation();
    const float x = rel.Dot(q.Rotate(Vector3::Right()));
    const float y = rel.Dot(q.Rotate(Vector3::Up()));
    const float z = rel.Dot(q.Rotate(Vector3::Forward()));
    return std::abs(x) < under.x * 0.5f + reachAside && y < 0.f && y > -under.y &&
           std::abs(z) < under.z * 0.5f + reachBeyondEnds;
}

void SeeThroughRoof::OnFrame() {
    bool covered = false;
    if (const PoliceGamePlay* c = PoliceGamePlay::gamePlayScript.Get(); c && c->mainPlayer)
        covered = Covers(c->mainPlayer->transform().position());
    // The chase views trail the vehicle by many metres: the eye may be under it on its own.
    if (!covered)
        if (const Camera* eye = Camera::Drawn(Owner().GetScene()))
            covered = Covers(eye->GetTransform().position());
    if (covered == open) return;
    open = covered;
    for (MeshRenderer* r : Owner().GetComponentsInChildren<MeshRenderer>(true))
        r->SetEnabled(!open);
}

}  // namespace patrol
