/*
 * Passes requests from the building jobs to whichever callbacks sit in the static std::function
 * slots. Each wrapper tests its slot first, because calling an empty std::function throws. With an
 * empty slot, texts and Gem offers go to the log, sounds go to audioManager, and the queue and
 * command bar requests do nothing.
 */
#include "town/JobHooks.h"

#include "flow/audioManager.h"
#include "platform/core/Log.h"

namespace hw {

std::function<void(const std::string&)> JobHooks::showalert;
std::function<void(const std::string&, const std::string&, const std::string&)>
    JobHooks::messageBox;
std::function<void(int, int)> JobHooks::GemResource;
std::function<void(Building*, int)> JobHooks::UnitGenRemoveByBuilding;
std::function<void(Building*)> JobHooks::commandBarRefresh;
std::function<void(const std::string&)> JobHooks::play;

void JobHooks::Alert(const std::string& text) {
    if (showalert)
        showalert(text);
    else
        Log::Info("alert: " + text);
}

void JobHooks::Message(const std::string& text, const std::string& buttons,
                       const std::string& title) {
    if (messageBox)
        messageBox(text, buttons, title);
    else
        Log::Info("message: " + title + ": " + text);
}

void JobHooks::OfferGems(int payType, int amount) {
    if (GemResource)
        GemResource(payType, amount);
    else
        Log::Info("Gem offer for " + std::to_string(amount) + " of currency " +
                  std::to_string(payType));
}

// The training queue erases its entry before calling this, so the hook gets the unit id and not
// the entry.
void JobHooks::QueueEntryGone(Building* building, int unitID) {
    if (UnitGenRemoveByBuilding) UnitGenRemoveByBuilding(building, unitID);
}

void JobHooks::CommandBarRefresh(Building* building) {
    if (commandBarRefresh) commandBarRefresh(building);
}

void JobHooks::Play(const std::string& name) {
    if (play)
        play(name);
    else
        audioManager::play(name);
}

// Assigning nullptr empties a slot, so the wrappers take their fallbacks again.
void JobHooks::Reset() {
    showalert = nullptr;
    messageBox = nullptr;
    GemResource = nullptr;
    UnitGenRemoveByBuilding = nullptr;
    commandBarRefresh = nullptr;
    play = nullptr;
}

}  // namespace hw
