#pragma once
// A player attached to a scene object: one clip with volume and loop, started now or after a
// delay, plus overlapping one-shots. Sounds play in real time: a delay counts unscaled seconds
// (pausing the game with the time scale does not hold back a jingle), and whether a sound is
// still playing follows the clip length on the engine's real-time clock, on any device.
#include <limits>
#include <optional>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Component.h"

namespace hw {

class AudioSource : public Component {
    HW_COMPONENT(AudioSource)
  public:
    const AudioClipPtr& clip() const { return clip_; }
    void setClip(AudioClipPtr clip) { clip_ = std::move(clip); }
    float volume() const { return volume_; }
    void setVolume(float volume);  // 0…1, applied to what is playing too
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }  // taken at the next Play
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool play) { playOnAwake_ = play; }

    // Starts the clip from the beginning, replacing what the player itself was playing.
    void Play();
    // Starts it after `seconds` of real (unscaled) time; until then it counts as playing.
    void PlayDelayed(float seconds);
    // Plays a clip once over whatever is playing, at volume × volumeScale.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
    // Stops the clip, a pending delayed start and every one-shot.
    void Stop();
    // The clip (or a delayed start of it) or any one-shot is still sounding.
    bool isPlaying() const;

    // Template fields: clip (a clip name), volume, loop, playOnAwake.
    void Configure(const Fields& fields) override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    struct Voice {
        AudioSystem::VoiceId device = 0;
        double end = 0;  // real time; infinity while looping
        float scale = 1;
    };
    // What is sounding belongs to this player alone: a copy (a clone of the object) starts
    // silent instead of sharing the original's voices.
    struct Playback {
        Playback() = default;
        Playback(const Playback&) {}
        Playback& operator=(const Playback&) { return *this; }
        std::optional<Voice> main;
        std::vector<Voice> shots;
        double pendingAt = -1;  // real time of a delayed start, -1 = none
    };

    Voice Start(const AudioClipPtr& clip, float volume, bool loop, double startedAt);
    static void Halt(const Voice& voice);
    bool CanPlay(const char* what) const;

    AudioClipPtr clip_;
    float volume_ = 1;
    bool loop_ = false;
    bool playOnAwake_ = false;
    Playback playback_;
};

// Makes AudioSource available to template files.
void RegisterAudioComponents();

}  // namespace hw
