#pragma once

#include <cstddef>
#include <vector>

#include "core/RunFile.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace patrol {

class Scene;
class SceneObject;
class Text;

// The best run's vehicle, drawn see-through beside the player's and driven by the run's track:
// it has the player vehicle's drawn parts and nothing else, so nothing touches it. At a few
// points of the best run's way the HUD's `splitText` says how far ahead ("-1.2 s", green) or
// behind ("+0.8 s", red) the player is.
class Ghost : public Component {
    PATROL_COMPONENT(Ghost)

    static constexpr float kAlpha = 0.35f;           // of the drawn parts
    static constexpr float kSplitRadius = 6.f;       // m: how near a split point counts
    static constexpr float kSplitShowSeconds = 3.f;  // how long a split stays up

    struct Split {
        Vector3 at;
        float seconds = 0.f;  // when the best run was there
    };
    // Points at a quarter, half and three quarters of the track's length, with their times;
    // none for a track shorter than 30 m.
    static std::vector<Split> SplitsOf(const RunTrack& track);
    // The mission's own checkpoints as split points, timed where the track passed nearest to
    // each in turn; none unless the track passed within 2 kSplitRadius of every one.
    static std::vector<Split> SplitsAt(const RunTrack& track, const std::vector<Vector3>& points);
    // "-1.2 s" ahead, "+0.8 s" behind.
    static std::string SplitLabel(float behindSeconds);

    // A ghost of `player`'s drawn parts in `scene`, driving `track`; null without a track.
    static Ghost* Spawn(Scene& scene, const SceneObject& player, RunTrack track,
                        Ref<Text> splitText);

    RunTrack track;
    std::vector<Split> splits;
    Ref<Text> splitText;

    void OnFrame() override;

    float Elapsed() const { return elapsed_; }  // s of the mission so far, as the track counts

private:
    float elapsed_ = 0.f;
    std::size_t nextSplit_ = 0;
    float splitShown_ = 0.f;  // s the current split has been up
};

}  // namespace patrol
