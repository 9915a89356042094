#include "platform/Audio.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Scene.h"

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

void AudioSource::Play() {
    if (!IsActiveAndEnabled() || !clip) return;
    playing_ = true;
    position_ = 0.f;
}

void AudioSource::Stop() {
    playing_ = false;
    position_ = 0.f;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot) {
    if (!IsActiveAndEnabled() || !oneShot) return;
    oneShots_.push_back({std::move(oneShot), 0.f});
}

void AudioSource::OnEnabled() {
    Engine::Get().Audio().Register(*this);
    if (playOnAwake) Play();
}

void AudioSource::OnDisabled() {
    Stop();
    oneShots_.clear();
    Engine::Get().Audio().Unregister(*this);
}

void AudioSource::Advance(float dt) {
    const float step = dt * std::max(pitch, 0.f);
    if (playing_ && clip) {
        position_ += step;
        if (position_ >= clip->length) {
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
    std::erase_if(sources_, [&](const Ref<AudioSource>& r) { return r.Get() == &source || !r; });
}

void AudioSystem::Advance(float dt) {
    std::erase_if(sources_, [](const Ref<AudioSource>& r) { return !r; });
    if (paused) return;
    for (const auto& r : sources_)
        if (AudioSource* s = r.Get(); s && s->IsActiveAndEnabled()) s->Advance(dt);
}

void AudioSystem::SetPaused(bool paused) {
    Engine::Get().Audio().paused = paused;
}
bool AudioSystem::Paused() {
    return Engine::Get().Audio().paused;
}

}  // namespace patrol
