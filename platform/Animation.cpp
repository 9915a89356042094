#include "platform/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(Animation, Component) {
    b.Field("playing", &Animation::playing).Field("time", &Animation::time);
}
PATROL_DEFINE_COMPONENT(Animator, Component) {
    b.Field("state", &Animator::state).Field("stateTime", &Animator::stateTime);
}

namespace {

// Normalised linear blend along the shorter arc: for the small steps between keys of a pose it
// is indistinguishable from a spherical blend and much cheaper. Inlined: every animated part
// blends every frame, and a call passes each quaternion in two halves.
[[gnu::always_inline]] inline Quaternion Blend(Quaternion a, Quaternion b, float t) {
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (dot < 0.f) b = {-b.x, -b.y, -b.z, -b.w};
    Quaternion q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                 a.w + (b.w - a.w) * t};
    const float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (len <= 1e-6f) return a;
    const float inv = 1.f / len;  // one division, not four: every animated part, every frame
    return {q.x * inv, q.y * inv, q.z * inv, q.w * inv};
}

const AnimationTrack* TrackOf(const AnimationClip* clip, const std::string& path) {
    if (!clip) return nullptr;
    for (const auto& t : clip->tracks)
        if (t.path == path) return &t;
    return nullptr;
}

// Equal strings, compared in place: state names are a few letters, shorter than a call to
// compare them, and most of one machine's already differ in length or first letter.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

const AnimationClip* Find(const std::vector<AnimationClip>& clips, std::string_view name) {
    for (const auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

}  // namespace

// ---------------- PosePlayer ----------------

namespace {
// Whether `next` is the first key at or after `time`, searching from the second key on.
bool FirstAtOrAfter(const std::vector<AnimationKey>& keys, float time, std::size_t next) {
    return next >= 1 && next < keys.size() && !(keys[next].time < time) &&
           (next == 1 || keys[next - 1].time < time);
}

// The keys' pose at `time`, inlined into the state machines' per-frame loop.
[[gnu::always_inline]] inline void SampleKeys(const AnimationTrack& track, float time,
                                              Vector3& position, Quaternion& rotation,
                                              std::size_t& next) {
    const auto& keys = track.keys;
    if (keys.empty()) return;
    if (time <= keys.front().time || keys.size() == 1) {
        position = keys.front().position;
        rotation = keys.front().rotation;
        return;
    }
    // The first key at or after `time` (keys are in time order). A clip plays forward a frame
    // at a time, so it is nearly always the one found last or the one after; else a binary
    // search (a wing's flaps have a hundred keys).
    if (!FirstAtOrAfter(keys, time, next) && !FirstAtOrAfter(keys, time, ++next))
        next = static_cast<std::size_t>(
            std::partition_point(keys.begin() + 1, keys.end(),
                                 [time](const AnimationKey& k) { return k.time < time; }) -
            keys.begin());
    if (next == keys.size()) {
        position = keys.back().position;
        rotation = keys.back().rotation;
        return;
    }
    const AnimationKey& a = keys[next - 1];
    const AnimationKey& b = keys[next];
    const float span = b.time - a.time;
    const float t = span > 0.f ? (time - a.time) / span : 1.f;
    position = Vector3::Lerp(a.position, b.position, t);
    rotation = Blend(a.rotation, b.rotation, t);
}
}  // namespace

void PosePlayer::Sample(const AnimationTrack& track, float time, Vector3& position,
                        Quaternion& rotation, std::size_t& next) {
    SampleKeys(track, time, position, rotation, next);
}

void PosePlayer::Sample(const AnimationTrack& track, float time, Vector3& position,
                        Quaternion& rotation) {
    std::size_t next = 1;
    Sample(track, time, position, rotation, next);
}

PosePlayer::Target& PosePlayer::Resolve(SceneObject& root, const std::string& path) {
    return Find(root, path).second;
}

std::pair<const std::string, PosePlayer::Target>& PosePlayer::Find(SceneObject& root,
                                                                   const std::string& path) {
    auto it = targets_.find(path);
    if (it == targets_.end()) {
        SceneObject* o = path.empty() ? &root : root.FindChild(path);
        Target t;
        if (o) t = {o, o->transform().localPosition(), o->transform().localRotation()};
        it = targets_.emplace(path, t).first;
    }
    return *it;
}

PosePlayer::BoundClip& PosePlayer::Bind(const AnimationClip& clip) {
    // A state machine plays one clip for many frames: the one bound last is tried first.
    if (lastBound_ >= clips_.size() || clips_[lastBound_].clip != &clip)
        for (lastBound_ = 0; lastBound_ < clips_.size(); ++lastBound_)
            if (clips_[lastBound_].clip == &clip) break;
    if (lastBound_ == clips_.size()) {
        // Clips replaced again and again leave entries no clip matches: start afresh at times.
        if (clips_.size() >= kBoundClips) clips_.clear();
        lastBound_ = clips_.size();
        clips_.push_back({&clip, clip.tracks.data(), std::vector<Bound>(clip.tracks.size())});
    }
    BoundClip& b = clips_[lastBound_];
    if (b.tracks != clip.tracks.data() || b.bound.size() != clip.tracks.size()) {
        b.tracks = clip.tracks.data();
        b.bound.assign(clip.tracks.size(), Bound{});
    }
    return b;
}

PosePlayer::Bound& PosePlayer::BoundOf(SceneObject& root, BoundClip& clip, std::size_t track) {
    Bound& b = clip.bound[track];
    const std::string& path = clip.clip->tracks[track].path;
    if (!b.path || *b.path != path) {
        auto& found = Find(root, path);
        b = {&found.first, &found.second, 1};
    }
    return b;
}

void PosePlayer::Pose(SceneObject& root, const AnimationClip& clip, float time) {
    // A state that only waits moves nothing: nothing to bind.
    if (clip.tracks.empty()) return;
    // The clip played last frame, still bound as it stands, is taken without a call.
    BoundClip* last = lastBound_ < clips_.size() ? &clips_[lastBound_] : nullptr;
    BoundClip& bound = last && last->clip == &clip && last->tracks == clip.tracks.data() &&
                               last->bound.size() == clip.tracks.size()
                           ? *last
                           : Bind(clip);
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        const AnimationTrack& track = clip.tracks[i];
        Bound* b = &bound.bound[i];
        if (!b->path || *b->path != track.path) b = &BoundOf(root, bound, i);
        SceneObject* o = b->target->object.Get();
        if (!o) continue;
        Vector3 p = b->target->restPosition;
        Quaternion q = b->target->restRotation;
        SampleKeys(track, time, p, q, b->next);
        Transform& t = o->transform();
        if (!(t.localPosition() == p)) t.SetLocalPosition(p);
        if (!(t.localRotation() == q)) t.SetLocalRotation(q);
    }
}

void PosePlayer::Apply(SceneObject& root, const AnimationClip* from, float fromTime,
                       const AnimationClip* to, float toTime, float weight) {
    // At full weight the `from` pose counts for nothing, so it is neither looked up nor
    // sampled: the state machines play their clips that way every frame.
    const bool blend = weight < 1.f;
    if (to && !blend) {
        Pose(root, *to, toTime);
        if (!from) return;
    }
    auto pose = [&](Target& target, const std::string& path, const AnimationTrack* toTrack,
                    std::size_t* next) {
        if (!target.object) return;
        Vector3 p0 = target.restPosition, p1 = target.restPosition;
        Quaternion q0 = target.restRotation, q1 = target.restRotation;
        if (blend)
            if (const AnimationTrack* a = TrackOf(from, path)) Sample(*a, fromTime, p0, q0);
        if (toTrack) Sample(*toTrack, toTime, p1, q1, *next);
        const Vector3 p = blend ? Vector3::Lerp(p0, p1, weight) : p1;
        const Quaternion q = blend ? Blend(q0, q1, weight) : q1;
        Transform& t = target.object->transform();
        if (!(t.localPosition() == p)) t.SetLocalPosition(p);
        if (!(t.localRotation() == q)) t.SetLocalRotation(q);
    };
    if (to && blend) {
        BoundClip& bound = Bind(*to);
        for (std::size_t i = 0; i < to->tracks.size(); ++i) {
            Bound& b = BoundOf(root, bound, i);
            pose(*b.target, *b.path, &to->tracks[i], &b.next);
        }
    }
    if (from)
        for (const auto& track : from->tracks)
            if (!TrackOf(to, track.path))
                pose(Resolve(root, track.path), track.path, nullptr, nullptr);
}

// ---------------- Animation ----------------

const AnimationClip* Animation::FindClip(std::string_view name) const {
    return Find(clips, name);
}

void Animation::CrossFade(const std::string& clip, float fadeSeconds) {
    if (!FindClip(clip)) {
        Log::Error("The animation state " + clip +
                   " could not be played because it couldn't be found!");
        return;
    }
    if (playing == clip) return;
    // Only one outgoing clip is kept: going from A to B and on to C in mid-fade blends B with C
    // and drops A. The old clip keeps its clock, so it plays on while fading.
    previous = playing;
    previousTime_ = time;
    playing = clip;
    time = 0.f;
    fadeTotal_ = std::max(fadeSeconds, 0.f);
    fadeLeft = fadeTotal_;
}

void Animation::OnFrame() {
    const float dt = Time::deltaTime();
    time += dt;
    const AnimationClip* to = FindClip(playing);
    const AnimationClip* from = nullptr;
    float weight = 1.f;
    if (fadeLeft > 0.f) {
        // The clamp makes the end exactly 0, which the test below relies on. With a 0.3 s fade,
        // 0.1 s in leaves 0.2 s and gives a weight of about 0.33.
        fadeLeft = std::max(0.f, fadeLeft - dt);
        previousTime_ += dt;
        weight = fadeTotal_ > 0.f ? 1.f - fadeLeft / fadeTotal_ : 1.f;
        // Posed once more at the end of the fade, so what only it moved comes to rest.
        from = FindClip(previous);
        // The clip pointer refers to the entry in clips, not to this name, so it is still valid
        // for the Apply below.
        if (fadeLeft == 0.f) previous.clear();
    }
    if (!to) return;
    poses_.Apply(Owner(), from, from ? PosePlayer::ClipTime(*from, previousTime_) : 0.f, to,
                 PosePlayer::ClipTime(*to, time), weight);
}

// ---------------- Animator ----------------

const AnimationClip* Animator::ClipOf(std::string_view stateName) const {
    // Asked several times a frame for the same state: try where the last one was first.
    if (lastClip_ < clips.size() && SameName(clips[lastClip_].name, stateName))
        return &clips[lastClip_];
    const AnimationClip* clip = Find(clips, stateName);
    if (clip) lastClip_ = static_cast<std::size_t>(clip - clips.data());
    return clip;
}

void Animator::SetInteger(const std::string& parameter, int value) {
    parameters_[parameter] = value;
    // Evaluated at once, so a transition may fire inside this call instead of at the next frame.
    Evaluate();
}

int Animator::GetInteger(const std::string& parameter) const {
    auto it = parameters_.find(parameter);
    // A parameter never set reads as 0, so a transition waiting for 0 can fire before any
    // SetInteger.
    return it != parameters_.end() ? it->second : 0;
}

void Animator::Enter(const std::string& stateName) {
    state = stateName;
    stateTime = 0.f;
}

void Animator::Play(const std::string& stateName) {
    // Unknown names are ignored; naming the current state restarts it.
    if (std::find(states.begin(), states.end(), stateName) != states.end()) Enter(stateName);
}

void Animator::OnEnabled() {
    // A state already entered survives disabling and is resumed with its time.
    if (state.empty() && !states.empty()) Enter(states.front());
}

void Animator::OnFrame() {
    // An animator switched on before it was given its states takes up the first one now.
    if (state.empty() && !states.empty()) Enter(states.front());
    stateTime += Time::deltaTime();
    if (const AnimationClip* clip = Evaluate())
        poses_.Pose(Owner(), *clip, PosePlayer::ClipTime(*clip, stateTime));
}

const AnimationClip* Animator::Evaluate() {
    if (!Enabled()) return ClipOf(state);
    // At most one transition per evaluation, like a frame of a state machine. The state's clip
    // is looked up once (it is the answer when nothing fires), and a transition still waiting
    // for that clip's end is passed before its names or its parameter are read: most frames
    // of a clip, that is every transition.
    const AnimationClip* clip = ClipOf(state);
    const bool playing = clip && !(stateTime >= clip->length);
    for (const auto& t : transitions) {
        if (t.atEnd && playing) continue;
        if ((!t.from.empty() && !SameName(t.from, state)) || SameName(t.to, state)) continue;
        if (!t.parameter.empty() && GetInteger(t.parameter) != t.value) continue;
        Enter(t.to);
        return ClipOf(state);
    }
    return clip;
}

}  // namespace patrol
