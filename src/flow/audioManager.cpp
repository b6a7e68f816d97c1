/*
 * Turns requests by name into playback on one AudioSource per entry. GameSounds() sorts the
 * built-in clips into loops, tunes and one-shots, CreateInScene() hands that list to a manager
 * before it wakes, and Awake() makes the sources. The static play() and stop() then go through
 * `ins` to the private Play() and Stop(), which look the entry up and branch on playOneShot.
 */
#include "flow/audioManager.h"

#include <set>

#include "definitions/PrefKeys.h"
#include "flow/PlayAudioOnEnable.h"
#include "flow/backmusic.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace hw {

audioManager* audioManager::ins = nullptr;

namespace {
// Volumes of the entries: music sits under the effects.
constexpr float kMusicVolume = 0.7f;
constexpr float kTuneVolume = 0.9f;
}  // namespace

bool audioManager::MusicOn() {
    return prefs::MusicVolume.Get() != 0;
}
bool audioManager::SoundOn() {
    return prefs::SoundVolume.Get() != 0;
}

std::vector<audioData> audioManager::GameSounds() {
    static const std::set<std::string> loops = {"musicTown", "musicBattle"};
    static const std::set<std::string> tunes = {"musicVictory", "musicDefeat"};
    std::vector<audioData> out;
    for (const std::string& name : AudioClips::BuiltInNames()) {
        audioData entry;
        entry.clip = AudioClips::Get(name);
        if (loops.count(name)) {
            entry.loop = true;
            entry.volume = kMusicVolume;
        } else if (tunes.count(name)) {
            entry.volume = kTuneVolume;
        } else {
            // Any clip in neither set lands here, so a new piece of music has to be added to one
            // of them or it will be throttled and obey the sound switch.
            entry.playOneShot = true;
        }
        out.push_back(std::move(entry));
    }
    return out;
}

audioManager* audioManager::CreateInScene() {
    if (ins) return ins;
    GameObject* go = GameObject::Create("audioManager");
    go->SetActive(false);  // filled before it wakes
    audioManager* manager = go->AddComponent<audioManager>();
    manager->sounds = GameSounds();
    go->SetActive(true);
    return ins;
}

void audioManager::Awake() {
    // A manager already on its way out does not count as the first one, so its successor can take
    // over.
    if (ins && ins != this && !ins->isDestroying()) {
        // One manager per scene: the first one keeps playing.
        GameObject::Destroy(gameObject());
        return;
    }
    SetInstance(ins, this);
    for (audioData& entry : sounds) {
        AudioSource* source = gameObject()->AddComponent<AudioSource>();
        source->setClip(entry.clip);
        source->setVolume(entry.volume);
        source->setLoop(entry.loop);
        entry.source = source;
    }
}

void audioManager::OnDestroy() {
    // A duplicate that removes itself also gets here, and must not clear the pointer to the
    // manager that stays.
    if (ins == this) ins = nullptr;
}

audioData* audioManager::Find(const std::string& name) {
    for (audioData& entry : sounds)
        if (entry.clip && entry.clip->name() == name) return &entry;
    return nullptr;
}

void audioManager::play(const std::string& name, float delay) {
    if (ins && !ins->isDestroying()) ins->Play(name, delay);
}

void audioManager::stop(const std::string& name) {
    if (ins && !ins->isDestroying()) ins->Stop(name);
}

void audioManager::Play(const std::string& name, float delay) {
    audioData* entry = Find(name);
    if (!entry) {
        Log::Debug("audioManager: no sound named '" + name + "'");
        return;
    }
    AudioSource* source = entry->source.get();
    if (!source) return;
    if (entry->playOneShot) {
        if (!SoundOn()) return;
        // Real time, not game time: behind the battle's result the game runs at a hundredth of
        // its speed, and its buttons must still click each time.
        const double now = Time::unscaledTime();
        // Measured from the last play, not the last request: after a play at 10.00 s, a request at
        // 10.03 is dropped and one at 10.06 is heard, so steady requests cannot silence an effect.
        if (now - entry->lastplaytime <= kOneShotGap) return;
        source->PlayOneShot(entry->clip);
        entry->lastplaytime = now;
        return;
    }
    if (!MusicOn()) return;
    source->PlayDelayed(delay);  // no delay plays at once
}

void audioManager::Stop(const std::string& name) {
    audioData* entry = Find(name);
    // One-shots are left to ring out.
    if (!entry || entry->playOneShot) return;
    AudioSource* source = entry->source.get();
    if (source && source->isPlaying()) source->Stop();
}

void RegisterSoundComponents() {
    ComponentRegistry::Register<PlayAudioOnEnable>("PlayAudioOnEnable");
    ComponentRegistry::Register<backmusic>("backmusic");
}

}  // namespace hw
