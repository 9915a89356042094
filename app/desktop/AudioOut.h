#pragma once

#include <cstdint>
#include <vector>

#include "app/desktop/AudioMixer.h"

namespace patrol {

class AudioSystem;

// Mixes the playing audio sources of the scene into the sound device. Samples are made on the
// main thread once per frame and queued, so the game's audio state needs no lock.
class AudioOut {
public:
    AudioOut();
    ~AudioOut();
    AudioOut(const AudioOut&) = delete;
    AudioOut& operator=(const AudioOut&) = delete;

    bool Open() const { return device_ != 0; }
    void Mix(const AudioSystem& audio, float seconds);
    void SetVolumes(float music, float effects) { mixer_.SetVolumes(music, effects); }

private:
    std::uint32_t device_ = 0;
    int rate_ = 48000;
    AudioMixer mixer_{48000};
    std::vector<float> buffer_;
};

}  // namespace patrol
