#pragma once

#include <cstdint>
#include <map>
#include <span>

namespace patrol {

class AudioSystem;
struct AudioClip;

// Synthesizes and mixes the playing sources of the audio model into mono float samples. No
// device: the sound output feeds it, and the tests render a mix offline. Each source keeps its
// oscillator phases between calls, so a pitch that changes from one call to the next glides
// instead of clicking.
class AudioMixer {
public:
    explicit AudioMixer(int sampleRate = 48000) : rate_(sampleRate) {}

    // Fills `out` with the next out.size() samples of the current state: every enabled,
    // unmuted source's playing clip (from its play position, at its pitch and volume) and its
    // one-shots. Silence while the audio system is paused.
    void Render(const AudioSystem& audio, std::span<float> out);
    int SampleRate() const { return rate_; }

private:
    struct Oscillator {
        double phase = 0.0;   // cycles of the voice's fundamental
        double sub = 0.0;     // cycles of a second oscillator
        float lowpass = 0.f;  // filter state
        float lowpass2 = 0.f;
        std::uint32_t noise = 0x9e3779b9u;
        std::uint64_t lastCall = 0;  // Render call that last used it
    };
    // One sample of `clip` at `t` s into it (the clip's own time, already pitched); `step` is
    // the time one output sample covers there.
    float Sample(const AudioClip& clip, double t, double step, float pitch, Oscillator& osc);

    int rate_;
    std::uint64_t calls_ = 0;
    std::map<const void*, Oscillator> oscillators_;  // by source or one-shot
};

}  // namespace patrol
