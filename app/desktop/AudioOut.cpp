#include "app/desktop/AudioOut.h"

#include <SDL.h>

#include <algorithm>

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

void AudioOut::Mix(const AudioSystem& audio, float seconds) {
    if (!device_) return;
    // Keep about 60 ms queued: enough against hiccups, short enough to follow the game. Each
    // frame tops the queue up to that plus the frame's own share, so the sound is made as fast
    // as the device plays it; the mixer joins the pieces into one unbroken sound.
    const auto queued = static_cast<Uint32>(SDL_GetQueuedAudioSize(device_) / sizeof(float));
    const auto target = static_cast<Uint32>(static_cast<float>(rate_) * 0.06f);
    const auto frame = static_cast<Uint32>(static_cast<float>(rate_) * std::min(seconds, 0.1f));
    if (queued >= target + frame) return;
    const Uint32 wanted = target + frame - queued;
    buffer_.resize(wanted);
    mixer_.Render(audio, buffer_);
    SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(buffer_.size() * sizeof(float)));
}

}  // namespace patrol
