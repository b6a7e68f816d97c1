/*
 * Keeps two records of every sound: an end time on the real-time clock, which decides isPlaying,
 * and a voice id in the current AudioSystem, which makes it heard. Without a system the timing
 * still runs. Play and PlayDelayed replace the main voice, PlayOneShot adds to the shots, and
 * Update turns a due delay into a voice. Disabling or destroying the component stops all of it.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"

namespace hw {
namespace {
constexpr double kForever = std::numeric_limits<double>::infinity();
double Now() {
    return Time::realtimeSinceStartup();
}
}  // namespace

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    AudioSystem* sys = AudioSystem::current();
    if (!sys) return;
    if (playback_.main) sys->SetVoiceVolume(playback_.main->device, volume_);
    // Each one-shot keeps its own scale, so its loudness relative to the player survives a volume
    // change.
    for (const Voice& v : playback_.shots) sys->SetVoiceVolume(v.device, volume_ * v.scale);
}

// The clip must not be null; callers check first. With no system the device id stays 0, which no
// real voice has, so halting it later does nothing.
AudioSource::Voice AudioSource::Start(const AudioClipPtr& clip, float volume, bool loop,
                                      double startedAt) {
    Voice v;
    v.end = loop ? kForever : startedAt + clip->length();
    if (AudioSystem* sys = AudioSystem::current()) v.device = sys->StartVoice(clip, volume, loop);
    return v;
}

void AudioSource::Halt(const Voice& voice) {
    if (AudioSystem* sys = AudioSystem::current()) sys->StopVoice(voice.device);
}

bool AudioSource::CanPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    const std::string name = gameObject() ? gameObject()->name() : std::string("?");
    Log::Warning(std::string("AudioSource: ") + what + " on an inactive player (" + name + ")");
    return false;
}

// A refused call leaves the current sound alone, but an active player without a clip still stops
// what it was playing and drops any delayed start.
void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    if (playback_.main) Halt(*playback_.main);
    playback_.main.reset();
    playback_.pendingAt = -1;
    if (!clip_) return;
    playback_.main = Start(clip_, volume_, loop_, Now());
}

void AudioSource::PlayDelayed(float seconds) {
    if (seconds <= 0) {
        Play();
        return;
    }
    if (!CanPlay("PlayDelayed")) return;
    if (playback_.main) Halt(*playback_.main);
    playback_.main.reset();
    // The clip, volume and loop are read when the delay runs out, so changes made meanwhile apply.
    playback_.pendingAt = clip_ ? Now() + seconds : -1;
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!clip || !CanPlay("PlayOneShot")) return;
    const float scale = std::max(0.0f, volumeScale);
    Voice v = Start(clip, std::min(1.0f, volume_ * scale), false, Now());
    // The unclamped scale is kept: at volume 0.5 and scale 3 the shot starts at 1.0, and lowering
    // the volume to 0.2 later gives 0.6.
    v.scale = scale;
    // Finished shots are cleared out here, so the list does not grow with every shot ever played.
    std::erase_if(playback_.shots, [now = Now()](const Voice& s) { return s.end <= now; });
    playback_.shots.push_back(v);
}

void AudioSource::Stop() {
    if (playback_.main) Halt(*playback_.main);
    for (const Voice& v : playback_.shots) Halt(v);
    playback_.main.reset();
    playback_.shots.clear();
    playback_.pendingAt = -1;
}

// A looping voice ends at infinity, so it counts as playing until it is stopped or replaced.
bool AudioSource::isPlaying() const {
    if (playback_.pendingAt >= 0) return true;
    const double now = Now();
    if (playback_.main && now < playback_.main->end) return true;
    return std::any_of(playback_.shots.begin(), playback_.shots.end(),
                       [now](const Voice& v) { return now < v.end; });
}

void AudioSource::Configure(const Fields& fields) {
    std::string name;
    if (fields.Get("clip", name)) {
        // An empty name clears the clip, and so does an unknown one, because Get returns null for
        // it.
        clip_ = name.empty() ? nullptr : AudioClips::Get(name);
    }
    float v = volume_;
    if (fields.Get("volume", v)) volume_ = std::clamp(v, 0.0f, 1.0f);
    fields.Get("loop", loop_);
    fields.Get("playOnAwake", playOnAwake_);
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::Update() {
    if (playback_.pendingAt < 0) return;
    const double due = playback_.pendingAt;
    if (Now() < due) return;
    // Cleared before starting, so a delayed start fires once and is dropped if the clip was
    // removed in the meantime.
    playback_.pendingAt = -1;
    if (!clip_) return;
    // Timed from when it was due, so a long frame does not stretch the sound's end.
    playback_.main = Start(clip_, volume_, loop_, due);
}

void AudioSource::OnDisable() {
    Stop();
}

// Stopping again after OnDisable is harmless, as the records are already empty.
void AudioSource::OnDestroy() {
    Stop();
}

void RegisterAudioComponents() {
    ComponentRegistry::Register<AudioSource>("AudioSource");
}

}  // namespace hw
