#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace patrol {

// A sound. Clips are synthesized by the desktop mixer from these few parameters; headless only
// their length matters. Voices: Tone (a soft sine), Noise (rain, wind), Engine (a combustion
// engine or rotor at `frequency` Hz idle), Chord (a music loop in the key of `frequency`),
// Click (a click every 85 ms: keys, buttons), Alarm (a two-tone beep), Impact (a crash),
// Skid (tyres), Footstep (two steps per clip length), Coin, Win and Lose (short jingles).
struct AudioClip {
    enum class Voice {
        Tone,
        Noise,
        Engine,
        Chord,
        Click,
        Alarm,
        Impact,
        Skid,
        Footstep,
        Coin,
        Win,
        Lose
    };
    std::string name;
    float length = 1.f;  // s
    Voice voice = Voice::Tone;
    float frequency = 440.f;  // Hz, base pitch of the voice
    float volume = 0.5f;      // 0 to 1
};

class AudioSource : public Component {
    PATROL_COMPONENT(AudioSource)
    std::shared_ptr<AudioClip> clip;
    float volume = 1.f;
    float pitch = 1.f;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;
    bool ignoreListenerPause = false;  // plays on through the global pause (a result's jingle)

    void Play();
    void Stop();
    // Sounds the clip once over whatever plays, at `volumeScale` times the source's volume.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.f);
    bool isPlaying() const { return playing_; }
    float playbackTime() const { return position_; }

    void OnEnabled() override;
    void OnDisabled() override;

    // One-shots currently sounding (for the mixer), with their play positions.
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        float position = 0.f;
        float volume = 1.f;        // times the source's volume
        std::uint64_t serial = 0;  // one per PlayOneShot of the engine, rising: a mixer
                                   // follows the one-shot by it from one call to the next
    };
    const std::vector<Voice>& OneShots() const { return oneShots_; }
    // Moves playback on by dt seconds; called by the audio system unless paused.
    void Advance(float dt);

private:
    bool playing_ = false;
    float position_ = 0.f;  // s into the clip
    std::vector<Voice> oneShots_;
};

// The global audio state: the pause every source obeys.
class AudioSystem {
public:
    bool paused = false;
    void Advance(float dt);
    // Enabled sources register themselves, so a frame touches only those.
    void Register(AudioSource& source);
    void Unregister(const AudioSource& source);
    // The enabled sources, for the mixer; an entry may have been destroyed since (empty Ref).
    const std::vector<Ref<AudioSource>>& Sources() const { return sources_; }
    static void SetPaused(bool paused);
    static bool Paused();
    // The serial of the next one-shot.
    std::uint64_t NextOneShot() { return ++oneShots_; }

private:
    std::vector<Ref<AudioSource>> sources_;
    std::uint64_t oneShots_ = 0;
};

// Drives its object's audio source from the vehicle controller beside it: the engine's pitch
// rises with speed, its loudness with the throttle. A second source, when present, carries
// the tyres: it plays while the vehicle brakes hard or turns sharply at speed.
class EngineSound : public Component {
    PATROL_COMPONENT(EngineSound)
    float idlePitch = 0.8f;   // pitch at rest
    float topPitch = 2.2f;    // pitch at the controller's top speed
    float idleVolume = 0.6f;  // at rest: still heard over the music
    float fullVolume = 1.f;   // at full throttle, or at top speed

    void OnEnabled() override;
    void OnFrame() override;
};

// Plays its clip once on a solid collision, louder the harder the hit (from 2 m/s up), on
// `source` or, left empty, on the object's first sound source.
class ImpactSound : public Component {
    PATROL_COMPONENT(ImpactSound)
    std::shared_ptr<AudioClip> clip;
    Ref<AudioSource> source;
    float minSpeed = 2.f;    // m/s of relative speed below which nothing sounds
    float fullSpeed = 14.f;  // m/s for full volume

    void OnCollisionEntered(const Collision& collision) override;
};

}  // namespace patrol
