/*
 * Tracks which sounds are playing and how far each has got; nothing here produces samples. A
 * source registers with the audio system while enabled, and the system's Advance moves the
 * registered sources on by the frame's time. EngineSound and ImpactSound sit on top: one sets
 * pitch and volume of its object's sources from the vehicle's motion each frame, the other adds a
 * one-shot per hard collision.
 */
#include "platform/Audio.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Scene.h"
#include "platform/Vehicle.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(AudioSource, Component) {
    b.Op("Play", &AudioSource::Play);
    b.Op("Stop", &AudioSource::Stop);
    b.Field("loop", &AudioSource::loop);
    b.Field("volume", &AudioSource::volume);
    b.Field("pitch", &AudioSource::pitch);
    b.Field("mute", &AudioSource::mute);
    b.Field("playOnAwake", &AudioSource::playOnAwake);
}

PATROL_DEFINE_COMPONENT(EngineSound, Component) {
    b.Field("idlePitch", &EngineSound::idlePitch);
    b.Field("topPitch", &EngineSound::topPitch);
}
PATROL_DEFINE_COMPONENT(ImpactSound, Component) {
    b.Field("minSpeed", &ImpactSound::minSpeed);
}

void EngineSound::OnEnabled() {
    if (auto* engine = Owner().GetComponent<AudioSource>(); engine && !engine->isPlaying()) {
        engine->loop = true;
        engine->Play();
    }
}

namespace {
// Whether `c` is a `T` (or derives from it), by its type table: a failed dynamic_cast at every
// component of a vehicle every frame cost more than the sound itself. Both types read here
// keep their own table.
template <class T>
T* AsType(Component& c) {
    const TypeInfo* want = &T::StaticType();
    for (const TypeInfo* t = &c.GetType(); t; t = t->Base())
        if (t == want) return static_cast<T*>(&c);
    return nullptr;
}
}  // namespace

void EngineSound::OnFrame() {
    // One look through the object's components a frame, and no list built: the controller and
    // the first two sources are all it reads.
    VehicleController* vehicle = nullptr;
    // Component order matters: the first source found is the engine, the second the tyres.
    std::array<AudioSource*, 2> sources{};
    std::size_t found = 0;
    for (const auto& c : Owner().Components()) {
        if (c->DestroyQueued()) continue;
        if (!vehicle) vehicle = AsType<VehicleController>(*c);
        if (found < sources.size())
            if (auto* s = AsType<AudioSource>(*c)) sources[found++] = s;
        if (vehicle && found == sources.size()) break;
    }
    if (!vehicle || found == 0) return;
    // The floor of 1 km/h keeps the division valid when no top speed is set. Reversing counts like
    // driving forward, and `speed` stays within 0..1.
    const float top = std::max(vehicle->maxSpeedKmh, 1.f);
    const float speed = std::min(std::abs(vehicle->SpeedKmh()) / top, 1.f);
    const float throttle = std::min(std::abs(vehicle->Throttle()), 1.f);
    AudioSource& engine = *sources.front();
    // With idlePitch 0.8 and topPitch 1.6, half the top speed at full throttle gives 0.8 + 0.4 +
    // 0.12 = 1.32.
    engine.pitch = idlePitch + (topPitch - idlePitch) * speed + 0.12f * throttle;
    // Rolling with no pedal, the engine is still turned by the wheels: it keeps sounding with
    // the speed rather than dropping to the idle's level at once.
    engine.volume = idleVolume + (fullVolume - idleVolume) * std::max(throttle, speed);
    if (!engine.isPlaying() && engine.clip) engine.Play();
    if (found < 2) return;
    AudioSource& tyres = *sources[1];
    const float kmh = std::abs(vehicle->SpeedKmh());
    const bool skidding =
        kmh > 15.f && (vehicle->Brake() > 0.6f || std::abs(vehicle->Steer()) > 0.8f);
    // Play rewinds to the start, so it is called only when a skid begins, not on each frame of it.
    if (skidding && !tyres.isPlaying()) {
        tyres.loop = true;
        tyres.Play();
    } else if (!skidding && tyres.isPlaying()) {
        tyres.Stop();
    }
    tyres.volume = std::min(kmh / 60.f, 1.f);
}

void ImpactSound::OnCollisionEntered(const Collision& collision) {
    const float hit = collision.relativeVelocity.Length();
    AudioSource* on = source ? source.Get() : Owner().GetComponent<AudioSource>();
    if (!on || !clip || hit < minSpeed) return;
    // With minSpeed 2 and fullSpeed 10, a hit at 6 plays at 0.5. A hit just at minSpeed still gets
    // 0.15, and the divisor's floor covers equal speeds.
    const float loud =
        std::clamp((hit - minSpeed) / std::max(fullSpeed - minSpeed, 0.1f), 0.15f, 1.f);
    on->PlayOneShot(clip, loud);
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled() || !clip) return;
    playing_ = true;
    position_ = 0.f;
}

void AudioSource::Stop() {
    playing_ = false;
    position_ = 0.f;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    // One-shots run beside the main clip and don't disturb its position; several may overlap.
    if (!IsActiveAndEnabled() || !oneShot) return;
    oneShots_.push_back(
        {std::move(oneShot), 0.f, volumeScale, Engine::Get().Audio().NextOneShot()});
}

void AudioSource::OnEnabled() {
    Engine::Get().Audio().Register(*this);
    if (playOnAwake) Play();
}

// A source enabled again starts from silence unless playOnAwake is set, since neither the position
// nor the one-shots survive.
void AudioSource::OnDisabled() {
    Stop();
    oneShots_.clear();
    Engine::Get().Audio().Unregister(*this);
}

void AudioSource::Advance(float dt) {
    // Pitch scales how fast a clip is used up: at pitch 2, a frame of 0.02 s moves it 0.04 s. A
    // negative pitch counts as 0 and holds the position.
    const float step = dt * std::max(pitch, 0.f);
    if (playing_ && clip) {
        position_ += step;
        if (position_ >= clip->length) {
            // The overshoot carries into the next round: in a 2 s clip, 2.2 becomes 0.2. A clip of
            // zero length stops instead, as fmod by zero gives NaN.
            if (loop && clip->length > 0.f)
                position_ = std::fmod(position_, clip->length);
            else
                Stop();
        }
    }
    for (auto& v : oneShots_) v.position += step;
    std::erase_if(oneShots_, [](const Voice& v) { return v.position >= v.clip->length; });
}

void AudioSystem::Register(AudioSource& source) {
    sources_.emplace_back(source);
}

void AudioSystem::Unregister(const AudioSource& source) {
    // References whose source is already gone are dropped in the same pass.
    std::erase_if(sources_, [&](const Ref<AudioSource>& r) { return r.Get() == &source || !r; });
}

void AudioSystem::Advance(float dt) {
    // Cleared out first, so that destroyed sources don't pile up in the list, even while paused.
    std::erase_if(sources_, [](const Ref<AudioSource>& r) { return !r; });
    for (const auto& r : sources_)
        if (AudioSource* s = r.Get();
            s && s->IsActiveAndEnabled() && (!paused || s->ignoreListenerPause))
            s->Advance(dt);
}

void AudioSystem::SetPaused(bool paused) {
    Engine::Get().Audio().paused = paused;
}
bool AudioSystem::Paused() {
    return Engine::Get().Audio().paused;
}

}  // namespace patrol
