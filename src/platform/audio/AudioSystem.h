#pragma once
// The sound device. SDL_mixer plays the clips when an audio output opens; otherwise (no device,
// or SDL's dummy driver in tests) a silent null device stands in and nothing ever fails or
// blocks. Whether a sound is still playing is tracked by AudioSource from the clip length and
// engine time, so it reads the same on both devices.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"

struct Mix_Chunk;

namespace hw {

class AudioSystem : public EngineSystem {
  public:
    enum class Device {
        Auto,  // the mixer on a real output, else null (SDL's dummy and disk drivers count as none)
        Null,  // always silent
        Mixer,  // the mixer on whatever driver SDL picks, dummy included; null if it cannot open
    };
    struct Options {
        Device device = Device::Auto;
        int frequency = 44100;
        int mixChannels = 64;  // voices that can sound at once; grows when all are busy
        int bufferFrames = 1024;
    };
    using VoiceId = std::uint64_t;

    AudioSystem();
    explicit AudioSystem(Options options);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The live system, if any (the last one made).
    static AudioSystem* current();

    bool hasDevice() const { return open_; }

    // One sounding instance of a clip; volume 0…1. The id is never reused (0 = none).
    VoiceId StartVoice(const AudioClipPtr& clip, float volume, bool loop);
    void StopVoice(VoiceId id);
    void SetVoiceVolume(VoiceId id, float volume);
    void StopAll();

    // Starts of each clip name since this system was made (either device); for tests and tools.
    int playCount(const std::string& clipName) const;
    int totalPlays() const { return totalPlays_; }

    void OnFrameBegin() override;

  private:
    Mix_Chunk* ChunkFor(const AudioClipPtr& clip);
    int FreeChannel();

    struct CachedChunk {
        AudioClipPtr clip;  // keeps the clip, so its address cannot be reused by another
        Mix_Chunk* chunk = nullptr;
    };
    Options options_;
    bool open_ = false;
    bool subsystemUp_ = false;
    int channels_ = 0;
    std::map<const AudioClip*, CachedChunk> chunks_;
    std::map<VoiceId, int> voiceChannel_;
    std::vector<VoiceId> channelOwner_;
    std::map<std::string, int> plays_;
    int totalPlays_ = 0;
};

}  // namespace hw
