#include "app/desktop/AudioMixer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/Audio.h"

namespace patrol {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kLoopSeam = 0.015;  // s faded out and in again at a music loop's seam

float Noise(std::uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 8388608.f - 1.f;
}

// Attack and release in s, so nothing starts or stops with a click.
float Envelope(double t, double length, double attack, double release) {
    const double a = attack > 0.0 ? std::min(t / attack, 1.0) : 1.0;
    const double r = release > 0.0 ? std::clamp((length - t) / release, 0.0, 1.0) : 1.0;
    return static_cast<float>(a * r);
}

float Sine(double cycles) {
    return static_cast<float>(std::sin(kTwoPi * cycles));
}

// A plucked note: a sine with its octave, decaying.
float Pluck(double t, double hz, double decay) {
    if (t < 0.0) return 0.f;
    return static_cast<float>((std::sin(kTwoPi * hz * t) + 0.3 * std::sin(kTwoPi * hz * 2.0 * t)) *
                              std::exp(-t / decay) * std::min(t / 0.004, 1.0));
}

// Semitones over a root.
double Note(double root, int semitones) {
    return root * std::pow(2.0, semitones / 12.0);
}

}  // namespace

float AudioMixer::Sample(const AudioClip& clip, double t, double step, float pitch,
                         Oscillator& osc) {
    const double f = clip.frequency * static_cast<double>(pitch);
    const double length = clip.length;
    switch (clip.voice) {
        case AudioClip::Voice::Tone:
            osc.phase += clip.frequency * step;
            return Sine(osc.phase) * 0.6f;
        case AudioClip::Voice::Noise: {
            // Rain and wind: noise through two soft low-passes, with a slow swell.
            const float n = Noise(osc.noise);
            osc.lowpass += (n - osc.lowpass) * 0.25f;
            osc.lowpass2 += (osc.lowpass - osc.lowpass2) * 0.3f;
            const float swell = 0.8f + 0.2f * Sine(t * 0.23);
            return (osc.lowpass2 * 1.6f + n * 0.08f) * swell;
        }
        case AudioClip::Voice::Engine: {
            // Firing pulses at the idle frequency times the pitch, with the half-order rumble
            // and a breath of intake noise; the tone rises with the pitch the source sets.
            osc.phase += clip.frequency * step;
            osc.sub += clip.frequency * 0.5 * step;
            const double p = osc.phase - std::floor(osc.phase);
            const float saw = static_cast<float>(p * 2.0 - 1.0);
            const float pulse = p < 0.35 ? 1.f : -0.5f;
            // Each firing rings the exhaust, six times its rate, dying away before the next: at a
            // low idle that ring is most of what a small speaker can play, the pulses' own tone
            // lying under its range.
            const auto fade = static_cast<float>((1.0 - p) * (1.0 - p));
            const float ring = Sine(p * 6.0) * fade;
            const float raw = saw * 0.45f + pulse * 0.3f + Sine(osc.sub) * 0.35f + ring * 0.4f +
                              Noise(osc.noise) * 0.06f;
            osc.lowpass += (raw - osc.lowpass) * 0.35f;
            return osc.lowpass * 0.8f;
        }
        case AudioClip::Voice::Chord: {
            // A loop in the key of the clip's frequency: four chords of two beats, a bass on
            // each beat and a plucked arpeggio in eighths. The clip holds four rounds (32
            // beats), so its loop point falls on a bar line.
            static constexpr std::array<std::array<int, 3>, 4> kChords{
                {{0, 4, 7}, {-5, -1, 2}, {-3, 0, 4}, {-7, -3, 0}}};
            const double beat = std::max(length / 32.0, 0.2);
            const double bar = std::fmod(t, beat * 8.0);
            const auto chord = static_cast<std::size_t>(bar / (beat * 2.0)) % 4;
            const auto& notes = kChords[chord];
            float pad = 0.f;
            for (int n : notes) pad += Sine(Note(clip.frequency, n) * t) * 0.12f;
            // The held chord dips for a moment where the next takes over: its tones start out
            // of phase with the last ones, a click without it.
            pad *= Envelope(std::fmod(t, beat * 2.0), beat * 2.0, kLoopSeam, kLoopSeam);
            // Each pluck's tail dies out before the next pluck of its part starts, not cut off.
            const double inBeat = std::fmod(t, beat);
            const float bass = Pluck(inBeat, Note(clip.frequency, notes[0] - 12), 0.25) * 0.45f *
                               Envelope(inBeat, beat, 0.0, kLoopSeam);
            const double eighth = beat / 2.0;
            const double inEighth = std::fmod(t, eighth);
            const auto step8 = static_cast<std::size_t>(std::fmod(t, beat * 2.0) / eighth);
            const float arp = Pluck(inEighth, Note(clip.frequency, notes[step8 % 3] + 12), 0.12) *
                              0.22f * Envelope(inEighth, eighth, 0.0, kLoopSeam);
            // It swells in once, when it starts; at its loop point it dips for a few hundredths
            // of a second rather than jumping, the pad's tones not being in phase there.
            const auto swell = static_cast<float>(std::min(osc.elapsed / 0.5, 1.0));
            osc.elapsed += step;
            return (pad + bass + arp) * swell * Envelope(t, length, kLoopSeam, kLoopSeam);
        }
        case AudioClip::Voice::Click: {
            const double tick = std::fmod(t, 0.085);
            if (tick > 0.02) return 0.f;
            const float body = Sine(clip.frequency * tick) * 0.6f + Noise(osc.noise) * 0.4f;
            return body * static_cast<float>(std::exp(-tick / 0.004));
        }
        case AudioClip::Voice::Alarm: {
            // Two tones, 0.25 s each, with a gap: an urgent but not shrill beep.
            const double cycle = std::fmod(t, 0.5);
            const bool high = cycle < 0.25;
            const double within = high ? cycle : cycle - 0.25;
            if (within > 0.18) return 0.f;
            osc.phase += (high ? clip.frequency : clip.frequency * 0.75) * step;
            const double p = osc.phase - std::floor(osc.phase);
            return static_cast<float>((p < 0.5 ? 0.5 : -0.5) + 0.3 * std::sin(kTwoPi * p)) *
                   Envelope(within, 0.18, 0.005, 0.02);
        }
        case AudioClip::Voice::Impact: {
            const float n = Noise(osc.noise);
            osc.lowpass += (n - osc.lowpass) * 0.2f;
            const float thump =
                Sine(f * t * (1.0 - t * 1.5)) * static_cast<float>(std::exp(-t / 0.08));
            return (osc.lowpass * 1.4f * static_cast<float>(std::exp(-t / 0.12)) + thump) *
                   Envelope(t, length, 0.002, 0.03);
        }
        case AudioClip::Voice::Skid: {
            // A squeal: narrow noise around the clip's frequency, wavering.
            const float n = Noise(osc.noise);
            osc.phase += f * (1.0 + 0.03 * std::sin(kTwoPi * 7.0 * t)) * step;
            osc.lowpass += (n - osc.lowpass) * 0.1f;
            return (Sine(osc.phase) * 0.4f + osc.lowpass * 0.6f) * Envelope(t, 1e9, 0.05, 0.0);
        }
        case AudioClip::Voice::Footstep: {
            // A soft thud at the start and the middle of the clip: two steps per walk cycle.
            const double inStep = std::fmod(t, std::max(length * 0.5, 0.05));
            const float n = Noise(osc.noise);
            osc.lowpass += (n - osc.lowpass) * 0.08f;
            return (osc.lowpass * 2.f + Sine(f * inStep) * 0.5f) *
                   static_cast<float>(std::exp(-inStep / 0.035));
        }
        case AudioClip::Voice::Coin:
            return (Pluck(t, f, 0.08) + Pluck(t - 0.08, f * 1.335, 0.25)) * 0.5f;
        case AudioClip::Voice::Win: {
            float s = 0.f;
            const int notes[] = {0, 4, 7, 12, 16};
            for (int i = 0; i < 5; ++i) s += Pluck(t - i * 0.12, Note(f, notes[i]), 0.35) * 0.35f;
            return s * Envelope(t, length, 0.0, 0.2);
        }
        case AudioClip::Voice::Lose: {
            float s = 0.f;
            const int notes[] = {7, 6, 5, 0};
            for (int i = 0; i < 4; ++i) s += Pluck(t - i * 0.22, Note(f, notes[i]), 0.4) * 0.35f;
            return s * Envelope(t, length, 0.0, 0.2);
        }
    }
    return 0.f;
}

double AudioMixer::Continue(const Oscillator& osc, const AudioClip& clip, double position,
                            bool loop) {
    if (osc.clip == &clip && osc.cursor >= 0.0) {
        double gap = std::abs(osc.cursor - position);
        const double length = clip.length;
        if (loop && length > 0.0) gap = std::min(gap, length - gap);  // across the loop point
        if (gap <= kResyncSeconds) return osc.cursor;
    }
    // Just started (or started again): from its beginning, as a one-shot is. The game has moved
    // it a frame on before this call sees it, and joining there cuts into its attack: the result
    // jingle began with a click.
    return position <= kResyncSeconds ? 0.0 : position;
}

void AudioMixer::Render(const AudioSystem& audio, std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.f);
    ++calls_;
    // The pause and the result panels fade the game's sound out over a few hundredths of a
    // second rather than cutting it in one sample, which clicks.
    const float fadeStep = 1.f / (kPauseFadeSeconds * static_cast<float>(rate_));
    const float gainFrom = pauseGain_;
    const float gainTo = audio.paused ? 0.f : 1.f;
    const bool gameHeard = gainFrom > 0.f || gainTo > 0.f;
    {
        const double dt = 1.0 / rate_;
        // Renders `clip` from `start` s into it; returns where it ended (wrapped when looping).
        auto voice = [&](Oscillator& osc, const AudioClip& clip, double start, float pitch,
                         float volume, bool loop, bool faded) {
            osc.lastCall = calls_;
            const double step = dt * std::max(pitch, 0.f);
            float gain = gainFrom;
            for (std::size_t i = 0; i < out.size(); ++i) {
                if (faded) {
                    gain += std::clamp(gainTo - gain, -fadeStep, fadeStep);
                    if (gain <= 0.f) continue;
                }
                double t = start + static_cast<double>(i) * step;
                if (t >= clip.length) {
                    if (!loop || clip.length <= 0.f) break;
                    t = std::fmod(t, static_cast<double>(clip.length));
                }
                out[i] +=
                    Sample(clip, t, step, pitch, osc) * clip.volume * volume * (faded ? gain : 1.f);
            }
            const double end = start + static_cast<double>(out.size()) * step;
            return loop && clip.length > 0.f ? std::fmod(end, static_cast<double>(clip.length))
                                             : end;
        };
        std::uint64_t newest = lastShot_;
        std::vector<std::uint64_t> listed;  // the one-shots the game has now
        for (const Ref<AudioSource>& ref : audio.Sources()) {
            const AudioSource* s = ref.Get();
            if (!s || s->mute || !s->IsActiveAndEnabled()) continue;
            const bool faded = !s->ignoreListenerPause;
            if (faded && !gameHeard) continue;
            const bool music = s->loop && s->clip && s->clip->voice == AudioClip::Voice::Chord;
            const float volume =
                std::clamp(s->volume, 0.f, 1.f) * 0.5f * (music ? music_ : effects_);
            if (volume <= 0.f) continue;
            if (s->isPlaying() && s->clip) {
                Oscillator& osc = oscillators_[s];
                const double start = Continue(osc, *s->clip, s->playbackTime(), s->loop);
                // A voice that swells in does so again when its clip starts again.
                if (osc.clip != s->clip.get() || start != osc.cursor) osc.elapsed = start;
                osc.cursor = voice(osc, *s->clip, start, s->pitch, volume, s->loop, faded);
                osc.clip = s->clip.get();
            }
            for (const auto& shot : s->OneShots()) {
                if (!shot.clip) continue;
                listed.push_back(shot.serial);
                if (shot.serial <= lastShot_) continue;
                newest = std::max(newest, shot.serial);
                shots_[shot.serial] = {shot.clip, 0.0, s->pitch, volume * shot.volume, faded, {}};
            }
        }
        lastShot_ = newest;
        // Done, or no longer sounding in the game (its source stopped or went away).
        std::erase_if(shots_, [&](const auto& e) {
            return e.second.cursor >= e.second.clip->length ||
                   std::find(listed.begin(), listed.end(), e.first) == listed.end();
        });
        for (auto& [serial, shot] : shots_) {
            if (shot.faded && !gameHeard) continue;
            shot.cursor = voice(shot.osc, *shot.clip, shot.cursor, shot.pitch, shot.volume, false,
                                shot.faded);
        }
    }
    const float samples = static_cast<float>(out.size()) * fadeStep;
    pauseGain_ = gainFrom + std::clamp(gainTo - gainFrom, -samples, samples);
    // A soft limiter instead of a hard clip when many sounds pile up.
    for (float& v : out) v = std::tanh(v);
    std::erase_if(oscillators_, [&](const auto& e) { return e.second.lastCall + 120 < calls_; });
}

}  // namespace patrol
