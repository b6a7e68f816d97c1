#pragma once
// What the building jobs ask of the interface: the passing alert, the message box, the Gem offer
// for a missing resource, the training dialog and the command bar. The interface installs these
// when it exists; until then each request is logged, and tests capture them.
#include <functional>
#include <string>

namespace hw {

class Building;

struct JobHooks {
    // A passing one-line notice ("You found 3 Gems!").
    static std::function<void(const std::string& text)> showalert;
    // The message box: text, buttons joined by ",", title.
    static std::function<void(const std::string& text, const std::string& buttons,
                              const std::string& title)>
        messageBox;
    // Offer Gems for `amount` of currency `payType` that a job lacks.
    static std::function<void(int payType, int amount)> GemResource;
    // A training queue entry of `building` ran out (the training dialog drops its row).
    static std::function<void(Building* building, int unitID)> UnitGenRemoveByBuilding;
    // The selected building's job finished while the command bar shows it.
    static std::function<void(Building* building)> commandBarRefresh;
    // A sound by name.
    static std::function<void(const std::string& name)> play;

    // Each of the above, falling back to a log line (or, for sounds, the scene's audioManager).
    static void Alert(const std::string& text);
    static void Message(const std::string& text, const std::string& buttons,
                        const std::string& title);
    static void OfferGems(int payType, int amount);
    static void QueueEntryGone(Building* building, int unitID);
    static void CommandBarRefresh(Building* building);
    static void Play(const std::string& name);

    // Back to the defaults (tests).
    static void Reset();
};

}  // namespace hw
