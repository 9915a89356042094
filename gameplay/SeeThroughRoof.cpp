#include "gameplay/SeeThroughRoof.h"

#include <cmath>

#include "gameplay/PoliceGamePlay.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(SeeThroughRoof, Component) {
    b.Field("open", &SeeThroughRoof::open);
}

SeeThroughRoof::Pose SeeThroughRoof::CurrentPose() {
    const Transform& self = GetTransform();
    // Kept while no transform from here to the root has been written, scaled or re-parented (a
    // write or a new parent moves the writer's version on).
    bool kept = levels_ > 0;
    int level = 0;
    for (const Transform* t = &self; kept && t; t = t->Parent(), ++level)
        kept = level < levels_ && chain_[level] == t && versions_[level] == t->PoseVersion() &&
               scales_[level] == t->localScale();
    if (kept && level == levels_) return pose_;
    const Quaternion q = self.rotation();
    pose_ = {self.position(), q.Rotate(Vector3::Right()), q.Rotate(Vector3::Up()),
             q.Rotate(Vector3::Forward())};
    levels_ = 0;
    for (const Transform* t = &self; t; t = t->Parent()) {
        if (levels_ == kKeptLevels) {
            levels_ = 0;  // too deep to keep: worked out every frame
            break;
        }
        chain_[levels_] = t;
        versions_[levels_] = t->PoseVersion();
        scales_[levels_] = t->localScale();
        ++levels_;
    }
    return pose_;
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
