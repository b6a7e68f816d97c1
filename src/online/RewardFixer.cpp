#include "online/RewardFixer.h"

#include <limits>
#include <string>

#include "definitions/PrefKeys.h"
#include "online/CheatManager.h"
#include "platform/core/Log.h"
#include "platform/io/PlayerPrefs.h"
#include "town/SceneTown.h"
#include "ui/alert.h"

namespace hw {

int RewardFixer::StoredBonus() {
    if (!prefs::AddGem.Has()) return 0;
    // A whole number reads the same whatever default is asked for; anything else kept under
    // the name (text, a fraction) reads as the default.
    const int g = prefs::AddGem.Get(0);
    if (g != prefs::AddGem.Get(1)) {
        Log::Warning("RewardFixer: the stored battle Gem bonus does not read; it is dropped");
        return -1;
    }
    if (g < 0) {
        Log::Warning("RewardFixer: the stored battle Gem bonus " + std::to_string(g) +
                     " is negative; it is dropped");
        return -1;
    }
    return g;
}

void RewardFixer::Clear() {
    prefs::AddGem.Set(0);
    prefs::AddGemPayout.Delete();
    PlayerPrefs::Save();
}

void RewardFixer::Start() {
    const int g = StoredBonus();
    const SceneTown* town = SceneTown::instance;
    const int pending = prefs::AddGemPayout.Get(0);
    // Nothing to pay, or this payout is in the town's file already (a kill before the keys
    // were cleared): only the keys are left to tidy.
    if (g <= 0 || (pending != 0 && town && pending == town->gemPayout)) {
        if (g != 0 || prefs::AddGemPayout.Has()) Clear();
        return;
    }
    gems_ = g;
    Invoke([this] { Payout(); }, kDelay);
}

bool RewardFixer::Payout() {
    SceneTown* town = SceneTown::instance;
    if (gems_ <= 0) return false;
    if (!town || !alert::instance) {
        Log::Warning("RewardFixer: no town to pay the battle's Gems into; they wait for the next");
        return false;
    }
    const int pending = prefs::AddGemPayout.Get(0);
    if (pending != 0 && pending == town->gemPayout) {
        Clear();
        return false;
    }
    const int number = pending != 0                                        ? pending
                       : town->gemPayout < std::numeric_limits<int>::max() ? town->gemPayout + 1
                                                                           : 1;
    if (pending == 0) {
        prefs::AddGemPayout.Set(number);
        if (!PlayerPrefs::Save()) {
            // Without the number on disk a kill after the town's save would pay twice.
            prefs::AddGemPayout.Delete();
            Log::Warning("RewardFixer: the preferences could not be written; the Gems wait");
            return false;
        }
    }
    if (steps < 2) return false;
    town->gemPayout = number;
    CheatManager::AddResource(gems_, 0, 0);
    const int paid = gems_;
    gems_ = 0;
    Log::Info("RewardFixer: " + std::to_string(paid) + " Gems from the battle paid");
    // Written now rather than at the end of the frame, so the keys can go right after it.
    if (!town->SaveNow()) {
        // The Gems and their mark go with the next save that works; the keys stay until then,
        // and a start before it finds no mark and pays again, as the file has no Gems.
        return true;
    }
    if (steps < 3) return true;
    Clear();
    return true;
}

}  // namespace hw
