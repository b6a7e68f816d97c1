// Building jobs: production over game time up to the producer's own capacity, the collect
// icon, and collection into the town's stock as far as storage allows.
#include <cmath>

#include "localisation/Localisation.h"
#include "platform/core/GameObject.h"
#include "platform/io/Culture.h"
#include "town/Building.h"
#include "town/JobCommon.h"
#include "town/JobHooks.h"
#include "town/JobLabel.h"
#include "town/UICollect.h"

namespace hw {

namespace {

constexpr int kCollectFrom = 10;  // units waiting before the icon shows
constexpr float kIconFadeIn = 0.2f;
constexpr float kIconFadeOut = 0.3f;
constexpr float kFullStorageBlock = 5;  // seconds

// The currency a building produces (Gold or Elixir), or -1.
int ProducedCurrency(const Building& b) {
    if (!b.def) return -1;
    PayType t = b.def->eProductionType;
    return (t == PayType::Gold || t == PayType::Elixir) ? Index(t) : -1;
}

// Room left in a currency's storage, whole units.
double Room(const BENumber& n) {
    return std::trunc(n.Max()) - std::trunc(n.Target());
}

}  // namespace

float Building::GetProductionRate() const {
    return def ? def->GetProductionRate() : 0;
}

namespace jobs {

void ProductionStep(Building& b, float dt) {
    if (!b.Landed || b.InUpgrade) return;
    const int currency = ProducedCurrency(b);
    if (currency < 0) return;
    b.Production += dt * b.GetProductionRate();
    const float cap = static_cast<float>(b.def->Capacity[static_cast<std::size_t>(currency)]);
    if (std::trunc(b.Production) >= cap) b.Production = cap;

    joblabel::CollectParts parts = joblabel::Collect(b);
    const bool shown = parts.group && parts.group->activeSelf();
    if (std::trunc(b.Production) >= kCollectFrom && !shown && b.itscancollect) {
        b.Collectable = true;
        if (parts.dialog) parts.dialog->icon = TBDatabase::GetPayDefIcon(currency);
        joblabel::FadeIn(parts.group, kIconFadeIn);
        joblabel::Hide(parts.info);
    }
    if (b.Collectable && parts.dialog) {
        BENumber* n = Currency(currency);
        bool full = n && Room(*n) <= 0;
        Color tint = full ? Color(1, 0.3f, 0.3f) : Color::White();
        parts.dialog->setColor(tint.WithAlpha(parts.dialog->color().a));
    }
}

}  // namespace jobs

void Building::Collect() {
    const int currency = ProducedCurrency(*this);
    PayDef* pd = currency >= 0 ? TBDatabase::GetPayDef(currency) : nullptr;
    GameObject* group = uiInfo ? uiInfo->FindChild("Collect") : nullptr;
    double amount = 0;
    if (pd && pd->Number) {
        BENumber& n = *pd->Number;
        const double room = Room(n);
        if (room <= 0) {
            // Full storage: nothing moves; the icon comes back once the block is over. The
            // player is told why the tap took nothing.
            JobHooks::Alert(Localisation::GetString("alarm_storage_full"));
            joblabel::FadeOut(group, kIconFadeOut);
            Collectable = false;
            itscancollect = false;
            StartRoutine(WaitSomeTime());
            return;
        }
        if (Production > room) {
            amount = room;
            Production = static_cast<float>(std::trunc(Production) - room);
        } else {
            amount = Production;
            Production = 0;
        }
        n.ChangeDelta(amount);
        Collectable = false;
        JobHooks::Play("collect");
    }
    std::string text = culture::Thousands(static_cast<std::int64_t>(std::trunc(amount)));
    if (pd) text = pd->textColor + text + "</color>";
    UICollect::Show(prefUICollect, gameObject(), text);
    joblabel::FadeOut(group, kIconFadeOut);
    jobs::SaveScene();
}

Routine Building::WaitSomeTime() {
    co_await WaitForSeconds(kFullStorageBlock);
    Collectable = true;
    itscancollect = true;
}

}  // namespace hw
