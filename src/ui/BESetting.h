#pragma once
// The player's settings for the whole run: music and sound volumes (0 off, 100 on) and two
// counters, kept in the preference store under "MusicVolume", "SoundVolume", "StageRunCount"
// and "ShowInstruction". The sound manager reads the same keys at every request.
//
//   BESetting::MusicVolume = 0; BESetting::Save();   // music off, stored at once
//
// Load() on a first run (no "MusicVolume" stored) saves the defaults and sets bFirstRun;
// otherwise it reads the four values, and a key that is missing reads as its default (100 for
// the volumes: a lost key never silences the game).
#include "platform/core/Component.h"

namespace hw {

class BESetting : public Component {
    HW_COMPONENT(BESetting)
  public:
    static BESetting* instance;
    static int MusicVolume;
    static int SoundVolume;
    static bool bFirstRun;
    static int StageRunCount;
    static int ShowInstruction;

    static void Load();
    // Writes the four values and flushes the store, so a switch survives a crash too.
    static void Save();
    // Back to the defaults (a fresh program run, and tests).
    static void ResetStatics();

    void Awake() override;
};

}  // namespace hw
