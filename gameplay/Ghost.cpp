/*
 * Replays a recorded run as a see-through copy of the player's vehicle and times the player
 * against it. Spawn() builds the copy and picks the split points, from the checkpoint chain if
 * that works and otherwise from shares of the recorded distance. Each frame then advances the
 * ghost's clock, poses it from the track and, when the player comes near the next split, shows the
 * time difference. Splits are taken strictly in order, with nextSplit_ as the cursor.
 */
#include "gameplay/Ghost.h"

#include <cstdio>
#include <memory>
#include <string>

#include "gameplay/Checkpoint.h"
#include "gameplay/CheckpointController.h"
#include "gameplay/PoliceGamePlay.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(Ghost, Component) {}

namespace {

constexpr Color kAhead{0.3f, 1.f, 0.4f, 1.f};
constexpr Color kBehind{1.f, 0.35f, 0.3f, 1.f};
constexpr float kShortestTrack = 30.f;  // m

// True when this object or an active descendant has a mesh; an inactive object cuts off its whole
// branch.
bool Drawn(const Transform& t) {
    if (!t.Owner().ActiveSelf()) return false;
    if (t.Owner().GetComponent<MeshRenderer>()) return true;
    for (const Transform* child : t.Children())
        if (Drawn(*child)) return true;
    return false;
}

// The drawn parts of `from` and below, mirrored under `to`: same local poses, see-through
// copies of the materials, no colliders, bodies or behaviour, and names of their own so that no
// search by name finds them instead of the player's.
void MirrorLooks(const Transform& from, SceneObject& to, Scene& scene) {
    if (const auto* mesh = from.Owner().GetComponent<MeshRenderer>();
        mesh && mesh->IsActiveAndEnabled()) {
        auto& copy = to.AddComponent<MeshRenderer>();
        copy.shape = mesh->shape;
        copy.size = mesh->size;
        copy.model = mesh->model;
        // A copy of its own: setting the alpha on a shared material would fade the player's
        // vehicle as well.
        copy.material = std::make_shared<Material>(*mesh->material);
        copy.material->color.a = Ghost::kAlpha;
    }
    for (const Transform* child : from.Children()) {
        if (!Drawn(*child)) continue;
        SceneObject& part = scene.CreateObject("GhostPart", &to);
        part.transform().SetLocalPosition(child->localPosition());
        part.transform().SetLocalRotation(child->localRotation());
        part.transform().SetLocalScale(child->localScale());
        MirrorLooks(*child, part, scene);
    }
}

}  // namespace

std::vector<Ghost::Split> Ghost::SplitsOf(const RunTrack& track) {
    // Distance travelled up to each pose. With poses at 0, 10, 20, 30 and 40 m the shares aim at
    // 10, 20 and 30 m and pick poses 1, 2 and 3. An empty track has length 0 and leaves by the
    // check below.
    std::vector<float> along{0.f};
    for (std::size_t i = 1; i < track.poses.size(); ++i)
        along.push_back(along.back() +
                        (track.poses[i].position - track.poses[i - 1].position).Length());
    std::vector<Split> splits;
    if (along.back() < kShortestTrack) return splits;
    // Not reset between shares, which rise, so the search carries on from the last split.
    std::size_t i = 0;
    for (float share : {0.25f, 0.5f, 0.75f}) {
        while (i + 1 < along.size() && along[i] < share * along.back()) ++i;
        splits.push_back(
            {track.poses[i].position, static_cast<float>(i) * RunTrack::kEverySeconds});
    }
    return splits;
}

std::vector<Ghost::Split> Ghost::SplitsAt(const RunTrack& track,
                                          const std::vector<Vector3>& points) {
    std::vector<Split> splits;
    std::size_t from = 0;
    for (const Vector3& p : points) {
        std::size_t nearest = track.poses.size();
        // The search reaches twice the radius at which the player triggers a split. One point with
        // no pose that near voids the whole list, and Spawn() falls back to SplitsOf().
        float best = 2.f * kSplitRadius;
        for (std::size_t i = from; i < track.poses.size(); ++i) {
            const float d = (track.poses[i].position - p).Length();
            // On a tie the later pose wins, so a run that stood still at its nearest point is
            // timed at the end of the wait.
            if (d <= best) {
                best = d;
                nearest = i;
            }
        }
        if (nearest == track.poses.size()) return {};
        splits.push_back({p, static_cast<float>(nearest) * RunTrack::kEverySeconds});
        // Searching on from the last match keeps the split times from running backwards where the
        // route crosses itself.
        from = nearest;
    }
    return splits;
}

std::string Ghost::SplitLabel(float behindSeconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%+.1f s", static_cast<double>(behindSeconds));
    return text;
}

Ghost* Ghost::Spawn(Scene& scene, const SceneObject& player, RunTrack track, Ref<Text> splitText) {
    // Leaves before anything is created; the start pose below needs at least one entry.
    if (track.poses.empty()) return nullptr;
    SceneObject& root = scene.CreateObject("Ghost");
    const RunTrack::Pose start = track.poses.front();
    root.transform().SetPositionAndRotation(start.position, start.rotation);
    root.transform().SetLocalScale(player.transform().localScale());
    MirrorLooks(player.transform(), root, scene);
    auto& ghost = root.AddComponent<Ghost>();
    std::vector<Vector3> checkpoints;
    if (const auto* chain = scene.FindFirst<CheckpointController>())
        for (const Ref<Checkpoint>& cp : chain->CheckpointsList)
            if (cp) checkpoints.push_back(cp->GetTransform().position());
    ghost.splits = checkpoints.empty() ? std::vector<Split>{} : SplitsAt(track, checkpoints);
    if (ghost.splits.empty()) ghost.splits = SplitsOf(track);
    // Moved only now, because both split searches above read it.
    ghost.track = std::move(track);
    ghost.splitText = splitText;
    if (ghost.splitText) ghost.splitText->text.clear();
    return &ghost;
}

void Ghost::OnFrame() {
    PoliceGamePlay* mission = PoliceGamePlay::gamePlayScript.Get();
    if (!mission) return;
    const std::string phase = mission->Phase();
    const bool running = phase == "playing" || phase == "paused";
    // The track keeps to the countdown's time: it waits while the mission is paused.
    if (phase == "playing") elapsed_ += Time::deltaTime();
    if (auto pose = track.At(elapsed_))
        GetTransform().SetPositionAndRotation(pose->position, pose->rotation);

    if (splitText && !splitText->text.empty()) {
        splitShown_ += Time::deltaTime();
        if (splitShown_ >= kSplitShowSeconds || !running) splitText->text.clear();
    }
    // Nothing is left to do once the last split has been passed.
    if (!running || nextSplit_ >= splits.size() || !mission->mainPlayer) return;
    const Vector3 at = mission->mainPlayer->transform().position();
    if ((at - splits[nextSplit_].at).Length() > kSplitRadius) return;
    // Reaching a split recorded at 11 s after 12.5 s gives 1.5, shown as "+1.5 s" in the behind
    // colour; a dead heat counts as ahead.
    const float behind = elapsed_ - splits[nextSplit_].seconds;
    // Advances even without a text to write to, so each split is measured once.
    ++nextSplit_;
    if (!splitText) return;
    splitText->text = SplitLabel(behind);
    splitText->color = behind <= 0.f ? kAhead : kBehind;
    splitShown_ = 0.f;
}

}  // namespace patrol
