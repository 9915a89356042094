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
    if (playOnAwake) Play();
}

void AudioSource::OnDisabled() {
    Stop();
    oneShots_.clear();
}

void AudioSource::Advance(float dt) {
    const float step = dt * std::max(pitch, 0.f);
    if (playing_ && clip) {
        position_ += step;
        if (position_ >= clip->length) {
            if (loop && clip->length > 0.f) position_ = std::fmod(position_, clip->length);
            else Stop();
        }
    }
    for (auto& v : oneShots_) v.position += step;
    std::erase_if(oneShots_, [](const Voice& v) { return v.position >= v.clip->length; });
}

void AudioSystem::Advance(float dt) {
    if (paused) return;
    Scene* scene = Engine::Get().Scenes().Active();
    if (!scene) return;
    for (AudioSource* s : scene->FindAll<AudioSource>()) s->Advance(dt);
}

void AudioSystem::SetPaused(bool paused) { Engine::Get().Audio().paused = paused; }
bool AudioSystem::Paused() { return Engine::Get().Audio().paused; }

}  // namespace patrol
