/*
 * Shows one-line alerts, sells Gems for missing resources or running work, and pays out rewards.
 * The static calls reach the scene's single alert through instance, which Awake sets. A message
 * passes through _showalert, which starts one routine to blink and another to wait, after which
 * Update fades the text and Clear resets everything. The Gem offers work out a price, open a
 * question box and act in its callback, where conditions are checked again because the town may
 * have changed meanwhile.
 */
#include "ui/alert.h"

#include <algorithm>
#include <cmath>

#include "definitions/PayDef.h"
#include "definitions/PrefKeys.h"
#include "definitions/TBDatabase.h"
#include "flow/audioManager.h"
#include "grid/BEWorkerManager.h"
#include "localisation/Localisation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/io/Culture.h"
#include "platform/io/UtcClock.h"
#include "platform/ui/Builders.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "town/BENumber.h"
#include "town/Building.h"
#include "town/JobCommon.h"
#include "ui/GameUI.h"
#include "ui/UIDialogBase.h"

namespace hw {

alert* alert::instance = nullptr;

void alert::Awake() {
    SetInstance(instance, this);
    if (!alerttext) alerttext = gameObject()->GetComponent<Text>();
    if (Text* t = alerttext.get()) {
        // The colour set up on the text is remembered as the one to return to, because blinking
        // and fading overwrite it.
        firstcolor = t->color;
        t->setText("");
        t->color = firstcolor.WithAlpha(0);
    }
}

void alert::Update() {
    Text* t = alerttext.get();
    // owned is needed beside owner: a destroyed dialog leaves owner empty, which alone would look
    // like an alert shown over no dialog.
    if (owned && !(owner && owner->isShowing())) Clear();
    if (!showing || !t) return;
    const Color target = firstcolor.WithAlpha(0);
    // A fixed share per frame: with fadespeed 2, k is 0.04 and the alpha shrinks to 0.96 of
    // itself. From 1 it drops below 0.01 after 113 frames, and Clear ends the fade.
    const float k = fadespeed * 0.02f;
    t->color =
        Color(t->color.r + (target.r - t->color.r) * k, t->color.g + (target.g - t->color.g) * k,
              t->color.b + (target.b - t->color.b) * k, t->color.a * (1 - k));
    if (t->color.a < 0.01f) Clear();
}

void alert::Clear() {
    StopAllRoutines();
    showing = false;
    owner.reset();
    owned = false;
    if (Text* t = alerttext.get()) {
        t->setText("");
        t->color = firstcolor.WithAlpha(0);
    }
}

// --- the passing alert -----------------------------------------------------------------------

void alert::showalert(const std::string& mess) {
    if (instance)
        instance->_showalert(mess);
    else
        Log::Info("alert: " + mess);
}

void alert::_showalert(const std::string& mess) {
    // showing means that the fade is running, not that text is visible. Clearing it stops Update
    // from fading the new message at once.
    showing = false;
    Text* t = alerttext.get();
    if (!t) return;
    t->setText(mess);
    t->color = firstcolor;
    owner = UIDialogBase::TopShown();
    owned = owner != nullptr;
    if (RectTransform* rt = ui::RectOf(gameObject()))
        rt->setAnchoredPosition(
            {rt->anchoredPosition().x, owner ? owner->alertY : UIDialogBase::kAlertY});
    // A newer alert replaces the one still blinking or waiting.
    StopAllRoutines();
    // The old routines must be stopped first, or an earlier FadeTimer would start the fade too
    // soon for this message.
    StartRoutine(Blink());
    StartRoutine(FadeTimer());
}

// Hidden, normal, white, then normal again. With the default times this is over well before
// FadeTimer starts the fade, so the two don't compete for the colour. The text is tested after
// each wait because it may be destroyed in between.
Routine alert::Blink() {
    auto wait = [](float s) { return WaitForSecondsRealtime(s * Time::timeScale()); };
    Ref<Text> t = alerttext;
    if (!t) co_return;
    t->color = firstcolor.WithAlpha(0);
    co_await wait(0.2f);
    if (t) t->color = firstcolor;
    co_await wait(blinkspeed);
    if (t) t->color = Color::White();
    co_await wait(blinkspeed);
    if (t) t->color = firstcolor;
}

Routine alert::FadeTimer() {
    co_await WaitForSecondsRealtime(waitforfade * Time::timeScale());
    showing = true;
}

// --- Gem offers ---------------------------------------------------------------------------------

int alert::GemsForMissing(int IType, int price) {
    PayDef* pd = TBDatabase::GetPayDef(IType);
    BENumber* n = pd ? pd->Number : nullptr;
    if (!n) return -1;
    const auto have = static_cast<std::int64_t>(n->Target());
    const std::int64_t need = price - have;
    const std::int64_t room = static_cast<std::int64_t>(n->Max()) - have;
    if (room == 0 || room < need) return -1;
    return TBDatabase::GetGemByRes(static_cast<float>(need));
}

void alert::GemResource(int IType, int price) {
    const int gems = GemsForMissing(IType, price);
    if (gems < 0) {
        showalert(Localisation::GetString("alarm_small_storage"));
        return;
    }
    BENumber* stock = jobs::Currency(IType);
    // Rounding the stock down matches GemsForMissing: with 300.7 in stock and a price of 1000, the
    // same 700 are priced and delivered.
    const double need = price - std::floor(stock ? stock->Target() : 0);
    ui::Ask({Localisation::GetString("gem_resource_desc"),
             Localisation::GetString("gem_resource_title"),
             culture::Thousands(static_cast<std::int64_t>(gems)), "Gem"},
            [IType, need, gems](int result) {
                audioManager::play("uiClick");
                BENumber* n = jobs::Currency(IType);
                // SpendGems comes last so that Gems are taken only once the answer is yes (0) and
                // the currency exists; the order of these tests matters.
                if (result != 0 || !n || !ui::SpendGems(gems)) return;
                n->ChangeDelta(need);
                jobs::SaveScene();
            });
}

// Walks the workers, skipping idle ones and those whose building is gone. With no work running it
// returns a null building and 0; GemDialog still asks then, but its answer does nothing.
std::pair<Building*, int> alert::CheapestWork() {
    Building* kept = nullptr;
    int keptCount = 0;
    bool first = true;
    if (BEWorkerManager* m = BEWorkerManager::instance)
        for (const auto& r : m->Workers) {
            BEWorker* w = r.get();
            Building* b = w ? w->WorkBuilding.get() : nullptr;
            if (!ui::Alive(b)) continue;
            const int c = b->GetAllFinishGemCount();
            if (first || keptCount == 0 || c < keptCount) {
                kept = b;
                keptCount = c;
                first = false;
            }
        }
    return {kept, keptCount};
}

void alert::GemLastWork() {
    auto [b, gems] = CheapestWork();
    GemDialog(gems, b);
}

void alert::GemDialog(int gem, Building* lastbuilding) {
    // The box can outlive the building, so the callback holds a Ref and tests it instead of
    // keeping the raw pointer.
    Ref<Building> target = lastbuilding;
    ui::Ask({Localisation::GetString("build_nodrone_desc"),
             Localisation::GetString("build_nodrone_title"),
             culture::Thousands(static_cast<std::int64_t>(gem)), "Gem"},
            [target, gem](int result) {
                audioManager::play("uiClick");
                Building* b = target.get();
                // Nothing to finish (the work ended while the box was open): nothing charged.
                if (result != 0 || !ui::Alive(b) || !b->IsWorking() || !ui::SpendGems(gem)) return;
                if (b->InUpgrade) {
                    b->UpgradeCompleted = true;
                } else if (b->InRemove) {
                    b->RemoveCompleted = true;
                    b->RemoveEnd();
                }
            });
}

// --- rewards ------------------------------------------------------------------------------------

void alert::AddRewards(int _gem, int _blue, int _green) {
    // Without an alert in the scene the rewards are dropped, not kept for later.
    if (!instance) return;
    instance->addgem = _gem;
    instance->addblue = _blue;
    instance->addgreen = _green;
    instance->addrewards();
}

// Seconds until the stored end time, 0 when none is stored or it has passed, and capped so that
// the result fits an int.
int alert::getSpeedlefttime() {
    auto end = prefs::speedtimeleft.Get();
    if (!end) return 0;
    const std::int64_t left = end->ToSeconds() - UtcClock::Now().ToSeconds();
    return left > 0 ? static_cast<int>(std::min<std::int64_t>(left, INT32_MAX)) : 0;
}

void alert::addrewards() {
    if (addgem > 0)
        if (BENumber* n = jobs::Currency(2)) n->ChangeDelta(addgem);
    // One positive amount is enough to apply both; the other is then usually a change of 0.
    if (addblue > 0 || addgreen > 0) {
        if (BENumber* n = jobs::Currency(1)) n->ChangeDelta(addblue);
        if (BENumber* n = jobs::Currency(0)) n->ChangeDelta(addgreen);
    }
    if (addspeed > 0) prefs::xtime.Set(addspeed);
    if (addtime > 0) {
        // New time is added to what is left: 100 s remaining and 3600 s granted end 3700 s from
        // now. An expired period counts as 0, so the grant starts now.
        const int left = prefs::speedtimeleft.Has() ? getSpeedlefttime() : 0;
        prefs::speedtimeleft.Set(
            DateTime::FromSeconds(UtcClock::Now().ToSeconds() + left + addtime));
    }
    // Reads the stored values back, so it has to follow the writes above.
    if (addspeed > 0 || addtime > 0)
        showalert(" " + std::to_string(prefs::xtime.Get(2)) +
                  Localisation::GetString("alarm_faster_speed") +
                  BENumber::SecToString(getSpeedlefttime()));
    // Zeroed so that a later call doesn't pay the same rewards again.
    addgem = addblue = addgreen = addspeed = addtime = 0;
    if (jobs::InTown()) jobs::SaveScene();
}

}  // namespace hw
