/*
 * Holds the settings in static variables and copies them to and from the preference store. Waking
 * the component loads them; a changed variable lasts beyond this run only after Save.
 */
#include "ui/BESetting.h"

#include "definitions/PrefKeys.h"
#include "platform/core/SceneManager.h"

namespace hw {

BESetting* BESetting::instance = nullptr;
int BESetting::MusicVolume = 100;
int BESetting::SoundVolume = 100;
bool BESetting::bFirstRun = false;
int BESetting::StageRunCount = 0;
int BESetting::ShowInstruction = 100;

namespace {
void Defaults() {
    BESetting::MusicVolume = prefs::MusicVolume.defaultValue;
    BESetting::SoundVolume = prefs::SoundVolume.defaultValue;
    BESetting::StageRunCount = prefs::StageRunCount.defaultValue;
    BESetting::ShowInstruction = prefs::ShowInstruction.defaultValue;
}
}  // namespace

// Resets only the variables in memory; the stored preferences keep their values until the next
// Save.
void BESetting::ResetStatics() {
    instance = nullptr;
    bFirstRun = false;
    Defaults();
}

void BESetting::Awake() {
    SetInstance(instance, this);
    Load();
}

void BESetting::Load() {
    if (!prefs::MusicVolume.Has()) {
        // Defaults must come before Save, which stores whatever the variables hold at that moment.
        Defaults();
        Save();
        bFirstRun = true;
        return;
    }
    MusicVolume = prefs::MusicVolume.Get();
    SoundVolume = prefs::SoundVolume.Get();
    StageRunCount = prefs::StageRunCount.Get();
    ShowInstruction = prefs::ShowInstruction.Get();
}

void BESetting::Save() {
    prefs::MusicVolume.Set(MusicVolume);
    prefs::SoundVolume.Set(SoundVolume);
    prefs::StageRunCount.Set(StageRunCount);
    prefs::ShowInstruction.Set(ShowInstruction);
    prefs::Flush();
}

}  // namespace hw
