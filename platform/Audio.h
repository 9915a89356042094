#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace patrol {

// A sound. Clips are synthesized by the desktop mixer from these few parameters; headless only
// their length matters.
struct AudioClip {
    enum class Voice { Tone, Noise, Engine, Chord, Click };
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

    void Play();
    void Stop();
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot);
    bool isPlaying() const { return playing_; }
    float playbackTime() const { return position_; }

    void OnEnabled() override;
    void OnDisabled() override;

    // One-shots currently sounding (for the mixer), with their play positions.
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        float position = 0.f;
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

private:
    std::vector<Ref<AudioSource>> sources_;
};

}  // namespace patrol
