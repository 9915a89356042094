#pragma once

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace patrol {

class SceneObject;

// One pose of an animated object at a moment of its clip, in its parent's frame.
struct AnimationKey {
    float time = 0.f;  // s from the clip's start
    Vector3 position;
    Quaternion rotation;
};

// The keys of one object: the animated object itself (empty path) or a child path below it
// ("Legs/FrontLeft"). Poses between keys are interpolated linearly.
struct AnimationTrack {
    std::string path;
    std::vector<AnimationKey> keys;  // by time
};

struct AnimationClip {
    std::string name;
    float length = 1.f;  // s
    bool loop = true;    // else it holds its last pose
    std::vector<AnimationTrack> tracks;
};

// Poses of the objects a clip moves. A pose is written only when it changed, so a clip that
// holds still costs no transform writes.
class PosePlayer {
public:
    // The pose of `track` at `time` s of its clip (time already wrapped or clamped).
    static void Sample(const AnimationTrack& track, float time, Vector3& position,
                       Quaternion& rotation);
    // The same, starting the search for the keys around `time` at `next`, the key after the
    // previous sample's time, and leaving it there for the next one.
    static void Sample(const AnimationTrack& track, float time, Vector3& position,
                       Quaternion& rotation, std::size_t& next);
    // Poses `root`'s tracked objects as `to` at `toTime`, blended from `from` at `fromTime` with
    // `weight` 0..1 of `to`. Objects only one clip moves blend against their rest pose.
    void Apply(SceneObject& root, const AnimationClip* from, float fromTime,
               const AnimationClip* to, float toTime, float weight);
    // The same at full weight of `clip` alone: the state machines' case, every frame.
    void Pose(SceneObject& root, const AnimationClip& clip, float time);
    // A clip's own time for `elapsed` s of playing.
    static float ClipTime(const AnimationClip& clip, float elapsed) {
        if (clip.length <= 0.f) return 0.f;
        if (!clip.loop) return std::min(elapsed, clip.length);
        return std::fmod(elapsed, clip.length);
    }

private:
    struct Target {
        Ref<SceneObject> object;
        Vector3 restPosition;
        Quaternion restRotation;
    };
    // A track of a clip already played, tied to its target: the path it was found by (the key
    // in `targets_`, compared again so a track renamed in place is looked up anew) and the key
    // its last sample ended at.
    struct Bound {
        const std::string* path = nullptr;
        Target* target = nullptr;
        std::size_t next = 1;
    };
    struct BoundClip {
        const AnimationClip* clip = nullptr;
        const AnimationTrack* tracks = nullptr;  // the clip's track list when it was bound
        std::vector<Bound> bound;                // one per track
    };
    static constexpr std::size_t kBoundClips = 16;
    Target& Resolve(SceneObject& root, const std::string& path);
    std::pair<const std::string, Target>& Find(SceneObject& root, const std::string& path);
    Bound& BoundOf(SceneObject& root, BoundClip& clip, std::size_t track);
    BoundClip& Bind(const AnimationClip& clip);
    // Every path asked for, found once: a path with no object keeps an empty target.
    std::map<std::string, Target, std::less<>> targets_;
    std::vector<BoundClip> clips_;
    std::size_t lastBound_ = 0;  // the entry of `clips_` played last
};

// Clip-based animation: plays one named clip at a time, cross-fading to the next. Each frame
// it poses the objects its clips move (its own object's children, usually).
class Animation : public Component {
    PATROL_COMPONENT(Animation)
    std::vector<AnimationClip> clips;  // the clips this object has
    std::string playing;               // current clip; empty = none

    // Fades to `clip` over `fadeSeconds`; an unknown clip name is logged and ignored. Fading
    // to the clip already playing changes nothing.
    void CrossFade(const std::string& clip, float fadeSeconds = kDefaultFade);
    void Play(const std::string& clip) { CrossFade(clip, 0.f); }
    bool IsPlaying(const std::string& clip) const { return playing == clip; }
    const AnimationClip* FindClip(std::string_view name) const;
    float fadeLeft = 0.f;  // s of the running cross-fade
    std::string previous;  // clip being faded out
    float time = 0.f;      // s the current clip has played

    static constexpr float kDefaultFade = 0.3f;  // s

    void OnFrame() override;

private:
    float fadeTotal_ = 0.f;
    float previousTime_ = 0.f;
    PosePlayer poses_;
};

// A state machine of named states driven by integer parameters. A transition fires when its
// parameter (if it names one) equals its value and, for an exit transition, once the state's
// clip has played through; it is taken from `from` (or from any state when empty). A state
// plays the clip of the same name from `clips`, if there is one.
class Animator : public Component {
    PATROL_COMPONENT(Animator)
    struct Transition {
        std::string from;
        std::string to;
        std::string parameter;
        int value = 0;
        bool atEnd = false;  // also waits until the current state's clip has played once
    };
    std::vector<std::string> states;
    std::vector<Transition> transitions;
    std::vector<AnimationClip> clips;
    std::string state;      // current state; the first state when enabled
    float stateTime = 0.f;  // s in the current state

    void SetInteger(const std::string& parameter, int value);
    int GetInteger(const std::string& parameter) const;
    void Play(const std::string& stateName);
    bool IsInState(std::string_view stateName) const { return state == stateName; }

    void OnEnabled() override;
    void OnFrame() override;

private:
    // Takes at most one transition; returns the clip of the state it leaves the machine in.
    const AnimationClip* Evaluate();
    void Enter(const std::string& stateName);
    const AnimationClip* ClipOf(std::string_view stateName) const;
    std::map<std::string, int> parameters_;
    mutable std::size_t lastClip_ = 0;  // where ClipOf found the last clip
    PosePlayer poses_;
};

}  // namespace patrol
