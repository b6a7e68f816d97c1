/*
 * Plays clips through SDL_mixer and maps voice ids to mixer channels. StartVoice converts a clip
 * once, finds a channel and records the link both ways: voiceChannel_ from id to channel,
 * channelOwner_ from channel to id. Channels are reused, so an id controls its channel only while
 * both tables agree. When no device opens, the system still hands out ids and counts plays, so
 * callers need no special case. OnFrameBegin clears away ended voices.
 */
#include "platform/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include "platform/core/Log.h"

namespace hw {
namespace {
std::vector<AudioSystem*>& Live() {
    static std::vector<AudioSystem*> live;
    return live;
}
// Starts at 1 because 0 means no voice and marks a free channel.
AudioSystem::VoiceId g_nextVoice = 1;  // shared by every system, so a stale id never matches

// Clamps, then rounds to the mixer's 0 to 128 scale: 0.3 gives 38.4 and becomes 38.
int MixVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

bool SilentDriver(const char* driver) {
    return !driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0;
}
}  // namespace

AudioSystem::AudioSystem() : AudioSystem(Options{}) {}

AudioSystem::AudioSystem(Options options) : options_(options) {
    // Registered before any device work, so a system that stays silent is still found by
    // current().
    Live().push_back(this);
    if (options_.device == Device::Null) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("AudioSystem: no audio device (") + SDL_GetError() +
                  "), sound is off");
        return;
    }
    // Tracked apart from open_, because the subsystem can be up while the mixer is not, and the
    // destructor must undo just the steps that succeeded.
    subsystemUp_ = true;
    if (options_.device == Device::Auto && SilentDriver(SDL_GetCurrentAudioDriver())) {
        Log::Info("AudioSystem: no audio output, sound is off");
        return;
    }
    if (Mix_OpenAudio(options_.frequency, MIX_DEFAULT_FORMAT, 2, options_.bufferFrames) != 0) {
        Log::Info(std::string("AudioSystem: the mixer did not open (") + Mix_GetError() +
                  "), sound is off");
        return;
    }
    open_ = true;
    channels_ = Mix_AllocateChannels(std::max(8, options_.mixChannels));
    // One owner entry per channel; it must grow whenever the channels do.
    channelOwner_.assign(static_cast<std::size_t>(channels_), 0);
}

AudioSystem::~AudioSystem() {
    if (open_) {
        // Playback stops before the chunks are freed, and the chunks go before the mixer that made
        // them closes.
        Mix_HaltChannel(-1);
        for (auto& [key, cached] : chunks_) Mix_FreeChunk(cached.chunk);
        chunks_.clear();
        Mix_CloseAudio();
    }
    if (subsystemUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    auto& live = Live();
    // Removed by value, so systems may be destroyed in any order and current() falls back to the
    // newest one left.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

AudioSystem* AudioSystem::current() {
    return Live().empty() ? nullptr : Live().back();
}

// Keyed by the clip object rather than its name, so a replacement clip under the same name gets
// its own chunk. A failed load is not remembered and is tried again at the next play.
Mix_Chunk* AudioSystem::ChunkFor(const AudioClipPtr& clip) {
    if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return it->second.chunk;
    std::vector<std::uint8_t> wav = clip->ToWav();
    SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    // The 1 makes the loader close rw. The chunk has its own sample memory, so the local wav
    // buffer may go afterwards.
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;  // converts to the device format
    if (!chunk) {
        Log::Warning("AudioSystem: clip \"" + clip->name() + "\" did not load: " + Mix_GetError());
        return nullptr;
    }
    chunks_[clip.get()] = CachedChunk{clip, chunk};
    return chunk;
}

// Doubles the channel count when all are busy, for example 32 to 64, until it has reached 512;
// after that it can return -1.
int AudioSystem::FreeChannel() {
    int channel = Mix_GroupAvailable(-1);
    if (channel >= 0 || channels_ >= 512) return channel;
    // Every voice is busy: make room rather than drop the sound.
    channels_ = Mix_AllocateChannels(channels_ * 2);
    channelOwner_.resize(static_cast<std::size_t>(channels_), 0);
    return Mix_GroupAvailable(-1);
}

AudioSystem::VoiceId AudioSystem::StartVoice(const AudioClipPtr& clip, float volume, bool loop) {
    if (!clip) return 0;
    VoiceId id = g_nextVoice++;
    // Counted before the device checks, so play counts are the same with and without sound. From
    // here on a valid id is returned even if nothing is heard, and stopping it does nothing.
    plays_[clip->name()] += 1;
    totalPlays_ += 1;
    if (!open_ || clip->sampleCount() == 0) return id;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return id;
    int channel = FreeChannel();
    if (channel < 0) {
        Log::Warning("AudioSystem: every channel is busy, \"" + clip->name() + "\" is dropped");
        return id;
    }
    // Set before playing, so the sound does not begin at the volume left by the channel's previous
    // voice.
    Mix_Volume(channel, MixVolume(volume));
    channel = Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
    if (channel < 0) {
        Log::Warning("AudioSystem: \"" + clip->name() + "\" did not play: " + Mix_GetError());
        return id;
    }
    // Overwrites any ended voice that used this channel, which cuts that older id off from it.
    channelOwner_[static_cast<std::size_t>(channel)] = id;
    voiceChannel_[id] = channel;
    return id;
}

void AudioSystem::StopVoice(VoiceId id) {
    auto it = voiceChannel_.find(id);
    if (it == voiceChannel_.end()) return;
    // The channel may have finished and been given to another voice since.
    if (channelOwner_[static_cast<std::size_t>(it->second)] == id) {
        Mix_HaltChannel(it->second);
        channelOwner_[static_cast<std::size_t>(it->second)] = 0;
    }
    voiceChannel_.erase(it);
}

void AudioSystem::SetVoiceVolume(VoiceId id, float volume) {
    auto it = voiceChannel_.find(id);
    if (it == voiceChannel_.end()) return;
    // Without the owner check, an ended voice's id could change the volume of the sound now on its
    // channel.
    if (channelOwner_[static_cast<std::size_t>(it->second)] == id)
        Mix_Volume(it->second, MixVolume(volume));
}

// Play counts and converted chunks are kept; just the running voices are forgotten.
void AudioSystem::StopAll() {
    if (open_) Mix_HaltChannel(-1);
    std::fill(channelOwner_.begin(), channelOwner_.end(), 0);
    voiceChannel_.clear();
}

int AudioSystem::playCount(const std::string& clipName) const {
    auto it = plays_.find(clipName);
    return it == plays_.end() ? 0 : it->second;
}

void AudioSystem::OnFrameBegin() {
    if (!open_) return;
    // Forget voices whose sound has ended, so the table stays small.
    for (auto it = voiceChannel_.begin(); it != voiceChannel_.end();) {
        const int channel = it->second;
        if (channelOwner_[static_cast<std::size_t>(channel)] != it->first ||
            !Mix_Playing(channel)) {
            // The channel is released only if this voice still owns it; a newer owner must keep
            // its entry.
            if (channelOwner_[static_cast<std::size_t>(channel)] == it->first)
                channelOwner_[static_cast<std::size_t>(channel)] = 0;
            it = voiceChannel_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace hw
