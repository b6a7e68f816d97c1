/*
 * Keeps the moment of the next raid on the town and counts down to it. The moment is stored in the
 * preferences, so it outlasts the scene; Start reads it back and adjusts it for attacks made
 * since. A tick each second refreshes the text and, once time is up, opens the warning, whose
 * answer 0 leads to the attack.
 */
#include "opponents/aideftimer.h"

#include <algorithm>

#include "definitions/PrefKeys.h"
#include "localisation/Localisation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Builders.h"
#include "platform/ui/Text.h"
#include "town/BENumber.h"
#include "town/BETime.h"
#include "town/SceneTown.h"
#include "ui/ReadingSide.h"
#include "ui/UIDialogMessage.h"

namespace hw {

Text* aideftimer::MakeCountdown() {
    GameObject* overlay = GameObject::Find("PanelOverlay");
    // Null tells the caller that there is no overlay to put a countdown on.
    if (!overlay) return nullptr;
    Image* panel =
        ui::MakePanel(overlay, "RaidTimer", ui::At(ui::Anchor::TopLeft, {16, -100}, {250, 30}));
    const std::string caption = Localisation::GetString("vorgan_invasion");
    ui::MakeReadingText(panel->gameObject(), "Caption", caption, 14, ui::Fill(10, 0, 100, 0),
                        TextAnchor::MiddleLeft, ui::theme::kTextDim);
    return ui::MakeReadingText(panel->gameObject(), "Text", "", 16, ui::Fill(100, 0, 10, 0),
                               TextAnchor::MiddleRight, ui::theme::kText, caption);
}

void aideftimer::Start() {
    // A stored moment that does not read starts a new timer rather than stopping the town.
    if (std::optional<DateTime> stored = prefs::deftimer.Get())
        nextdefTime = *stored;
    else
        setNextdeftime();
    // Needs nextdefTime to be set already, since it moves that moment forward by kSoonerBy. The
    // flag is cleared first so that one attack counts once.
    if (prefs::heattacked.Get() == 1) {
        prefs::heattacked.Set(0);
        minesattacktime();
    }
    // Comes second on purpose of effect: a full new wait replaces any shortening made just above.
    if (prefs::aiattacked.Get() == 1) {
        prefs::aiattacked.Set(0);
        setNextdeftime();
    }
    InvokeRepeating([this] { showdeftime(); }, 0.5f, 1.0f);
}

void aideftimer::setNextdeftime() {
    nextdefTime = DateTime::FromSeconds(BETime::getrealtime().ToSeconds() + kRaidEvery);
    prefs::deftimer.Set(nextdefTime);
}

void aideftimer::minesattacktime() {
    nextdefTime = DateTime::FromSeconds(nextdefTime.ToSeconds() - kSoonerBy);
    prefs::deftimer.Set(nextdefTime);
}

std::int64_t aideftimer::getlefttime() const {
    // Taken from two absolute times, so missed ticks do no harm; it turns negative once the moment
    // has passed.
    return nextdefTime.ToSeconds() - BETime::getrealtime().ToSeconds();
}

void aideftimer::showdeftime() {
    // Stops later ticks from opening a second message or resetting vorgan_attack to 0 while the
    // raid is pending.
    if (isShowingMessage) return;
    prefs::vorgan_attack.Set(0);
    const std::int64_t s = getlefttime();
    if (s <= 0) {
        isShowingMessage = true;
        // VorganAttackSkip reads this at the battle's start to recognise the announced raid.
        prefs::vorgan_attack.Set(1);
        UIDialogMessage::Show(
            Localisation::GetString("vorgan_attack_msg"),
            Localisation::GetString("vorgan_attack_view"),
            Localisation::GetString("vorgan_invasion"), nullptr,
            [this](int result) { onvorgansAttack(result); }, true);
    }
    // An overdue raid shows zero rather than a negative time.
    if (Text* t = deftimer.get()) t->setText(BENumber::SecToString(std::max<std::int64_t>(s, 0)));
}

void aideftimer::onvorgansAttack(int result) {
    if (result == 0) {
        testattack();
        return;
    }
    showdeftime();
}

void aideftimer::testattack() {
    if (SceneTown* town = SceneTown::instance) town->OnButtonAttack(0);
}

}  // namespace hw
