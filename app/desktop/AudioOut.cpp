#include "app/desktop/AudioOut.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/Audio.h"

namespace patrol {

AudioOut::AudioOut() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{};
    want.freq = rate_;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_) SDL_PauseAudioDevice(device_, 0);
}

AudioOut::~AudioOut() {
    if (device_) SDL_CloseAudioDevice(device_);
}

namespace {
// One sample of a synthesized voice at time t (s) into the clip.
float Voice(const AudioClip& clip, double t, float pitch, std::uint32_t& noise) {
    const double f = clip.frequency * pitch;
    const double twoPi = 6.283185307179586;
    switch (clip.voice) {
        case AudioClip::Voice::Tone:
            return static_cast<float>(std::sin(twoPi * f * t));
        case AudioClip::Voice::Chord:
            return static_cast<float>((std::sin(twoPi * f * t) + std::sin(twoPi * f * 1.25 * t) +
                                       std::sin(twoPi * f * 1.5 * t)) /
                                      3.0);
        case AudioClip::Voice::Engine: {
            double saw = std::fmod(f * t, 1.0) * 2.0 - 1.0;
            return static_cast<float>(saw * 0.6);
        }
        case AudioClip::Voice::Noise:
            noise = noise * 1664525u + 1013904223u;
            return static_cast<float>(noise >> 8) / 8388608.f - 1.f;
        case AudioClip::Voice::Click:
            return t < 0.02 ? static_cast<float>(std::sin(twoPi * f * t)) : 0.f;
    }
    return 0.f;
}
}  // namespace

void AudioOut::Mix(const AudioSystem& audio, float seconds) {
    if (!device_) return;
    // Keep about 60 ms queued: enough against hiccups, short enough to follow the game.
    const Uint32 queued = SDL_GetQueuedAudioSize(device_) / sizeof(float);
    const int wanted = static_cast<int>(static_cast<float>(rate_) * std::min(seconds, 0.1f));
    if (queued > static_cast<Uint32>(rate_ * 0.06)) return;
    buffer_.assign(static_cast<std::size_t>(wanted), 0.f);
    if (!audio.paused) {
        for (const Ref<AudioSource>& source : audio.Sources()) {
            AudioSource* s = source.Get();
            if (!s || s->mute || !s->IsActiveAndEnabled()) continue;
            auto voice = [&](const AudioClip& clip, float start) {
                for (int i = 0; i < wanted; ++i) {
                    double t = start + static_cast<double>(i) / rate_ * s->pitch;
                    if (!s->loop && t >= clip.length) break;
                    buffer_[static_cast<std::size_t>(i)] +=
                        Voice(clip, t, s->pitch, noise_) * clip.volume * s->volume * 0.25f;
                }
            };
            if (s->isPlaying() && s->clip) voice(*s->clip, s->playbackTime());
            for (const auto& shot : s->OneShots()) voice(*shot.clip, shot.position);
        }
    }
    for (float& v : buffer_) v = std::clamp(v, -1.f, 1.f);
    SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(buffer_.size() * sizeof(float)));
}

}  // namespace patrol
