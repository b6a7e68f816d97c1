#pragma once
// Every sound of the game, by name, through one entry point:
//
//   hw::audioManager::play("uiClick");          // a short effect (throttled, see below)
//   hw::audioManager::play("musicVictory", 1);  // music or a long sound, started 1 s later
//   hw::audioManager::stop("musicTown");        // stops a music or long sound
//
// Both calls are safe at any time: without a manager in the running scene, or for a name no
// entry has, they do nothing. A scene makes its manager with audioManager::CreateInScene(),
// which lists every built-in clip (GameSounds()); a second manager in the same scene removes
// itself, so the first one stays the one that plays.
//
// The player's switches (stored as "MusicVolume" and "SoundVolume", 0 = off) are read at each
// request:
//   - one-shot entries (effects) are silent while sound is off; a burst of requests for the
//     same effect within 0.05 s plays it once (ten troops landing in a frame make one thump);
//   - every other entry (music, long sounds) starts only while music is on, with a delay or
//     without: a player who switched music off hears no victory or defeat tune either.
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace hw {

// One sound entry: the clip (its name is the sound's name) and how it plays.
struct audioData {
    AudioClipPtr clip;
    float volume = 1;
    Ref<AudioSource> source;   // made for the entry when the manager wakes
    bool loop = false;         // music
    bool playOneShot = false;  // a short effect that may overlap itself
    // Time of the last one-shot play; never played yet at first, so the very first request of
    // a run is heard too.
    double lastplaytime = -1e9;
};

class audioManager : public Component {
    HW_COMPONENT(audioManager)
  public:
    // The live manager of the running scene, or none.
    static audioManager* ins;

    std::vector<audioData> sounds;

    static void play(const std::string& name, float delay = 0);
    static void stop(const std::string& name);

    // The first entry of that name, or none.
    audioData* Find(const std::string& name);

    // Seconds one-shot requests of the same entry are merged over.
    static constexpr double kOneShotGap = 0.05;

    // Every built-in clip: music loops ("musicTown", "musicBattle"), the end-of-battle tunes as
    // single plays, every other clip a one-shot effect.
    static std::vector<audioData> GameSounds();
    // An object "audioManager" in the running scene with GameSounds(); answers the manager
    // that plays (an existing one, if the scene has one already).
    static audioManager* CreateInScene();

    static bool MusicOn();
    static bool SoundOn();

    void Awake() override;
    void OnDestroy() override;

  private:
    void Play(const std::string& name, float delay);
    void Stop(const std::string& name);
};

// Makes PlayAudioOnEnable and backmusic available to template files.
void RegisterSoundComponents();

}  // namespace hw
