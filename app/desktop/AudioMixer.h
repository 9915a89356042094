#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>

namespace patrol {

class AudioSystem;
struct AudioClip;

// Synthesizes and mixes the playing sources of the audio model into mono float samples. No
// device: the sound output feeds it, and the tests render a mix offline. Each source keeps its
// oscillator phases and its place in the clip between calls, so a pitch that changes from one
// call to the next glides instead of clicking, and the calls need not match the game's frames.
class AudioMixer {
public:
    explicit AudioMixer(int sampleRate = 48000) : rate_(sampleRate) {}

    // Fills `out` with the next out.size() samples of the current state: every enabled,
    // unmuted source's playing clip (from its play position, at its pitch and volume) and its
    // one-shots. Silence while the audio system is paused.
    void Render(const AudioSystem& audio, std::span<float> out);
    // The player's volumes, 0 to 1: looping chords are the music, every other sound an effect.
    void SetVolumes(float music, float effects) {
        music_ = music;
        effects_ = effects;
    }
    int SampleRate() const { return rate_; }

private:
    struct Oscillator {
        double phase = 0.0;   // cycles of the voice's fundamental
        double sub = 0.0;     // cycles of a second oscillator
        float lowpass = 0.f;  // filter state
        float lowpass2 = 0.f;
        std::uint32_t noise = 0x9e3779b9u;
        double elapsed = 0.0;        // s of the voice's own time heard so far
        std::uint64_t lastCall = 0;  // Render call that last used it
        // Where the previous call left the source's clip (s into it; < 0 = not yet), and which
        // clip that was.
        double cursor = -1.0;
        const AudioClip* clip = nullptr;
    };
    // Where a source's clip goes on from in this call: where the previous call ended, so that
    // calls of any length join into one unbroken sound; the source's own position when that is
    // more than kResyncSeconds away (played again, a new clip, the game ran ahead), and the
    // clip's start when that position lies within its first kResyncSeconds.
    static double Continue(const Oscillator& osc, const AudioClip& clip, double position,
                           bool loop);
    static constexpr double kResyncSeconds = 0.25;
    // One sample of `clip` at `t` s into it (the clip's own time, already pitched); `step` is
    // the time one output sample covers there.
    float Sample(const AudioClip& clip, double t, double step, float pitch, Oscillator& osc);

    int rate_;
    float music_ = 1.f;
    float effects_ = 1.f;
    std::uint64_t calls_ = 0;
    float pauseGain_ = 1.f;  // 0 to 1; eases to 0 over kPauseFadeSeconds when the pause falls
    static constexpr float kPauseFadeSeconds = 0.04f;
    std::map<const void*, Oscillator> oscillators_;  // by source
    // One-shots play from their start in the mixer's own time, for as long as the game keeps
    // them: the game has moved one on by a frame before the first call sees it (a 30 ms tick
    // was all but lost, starting 17 ms in).
    struct Shot {
        std::shared_ptr<AudioClip> clip;
        double cursor = 0.0;  // s into the clip
        float pitch = 1.f;
        float volume = 1.f;
        bool faded = true;  // follows the pause
        Oscillator osc;
    };
    std::map<std::uint64_t, Shot> shots_;  // by serial
    std::uint64_t lastShot_ = 0;           // the highest serial taken up
};

}  // namespace patrol
