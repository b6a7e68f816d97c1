// Building jobs: upgrades (the first construction of a bought building is the upgrade from level
// 0 to 1) and the removal of scenery, with their payment, timers on the game clock, completion,
// cancelling with half refund and the Gem price of finishing at once.
#include <cmath>

#include "localisation/Lang.h"
#include "localisation/Localisation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/TextLabel3D.h"
#include "town/BETime.h"
#include "town/Building.h"
#include "town/JobCommon.h"
#include "town/JobHooks.h"
#include "town/JobLabel.h"

namespace hw {

namespace {

constexpr float kProgressFadeIn = 0.3f;

// The progress group with the remaining time and how much of the job is done.
void ShowProgress(Building& b, bool completed, float total, float left, bool fadeIn) {
    joblabel::ProgressParts parts = joblabel::Progress(b);
    if (parts.time)
        parts.time->text = completed ? Localisation::GetString("completed")
                                     : BENumber::SecToString(static_cast<std::int64_t>(
                                           std::ceil(static_cast<double>(left))));
    if (parts.bar) parts.bar->fill = total > 0 ? (total - left) / total : 1;
    if (fadeIn)
        joblabel::FadeIn(parts.group, kProgressFadeIn);
    else
        joblabel::ShowNow(parts.group);
}

void HideProgress(Building& b) {
    if (GameObject* label = b.uiInfo.get()) joblabel::Hide(label->FindChild("Progress"));
}

int FinishGems(float secondsLeft) {
    return std::max(1, TBDatabase::GetGemBySec(static_cast<int>(secondsLeft)));
}

}  // namespace

// --- the frame step ---------------------------------------------------------------------------

void Building::JobsUpdate() {
    const float dt = BETime::deltaTime;
    jobs::ProductionStep(*this, dt);
    jobs::UpgradeStep(*this, dt);
    if (!jobs::RemoveStep(*this, dt)) return;
    UnitGenUpdate(dt);
}

namespace jobs {

void UpgradeStep(Building& b, float dt) {
    const bool wasUpgrading = b.InUpgrade;
    if (b.InUpgrade) {
        if (!b.UpgradeCompleted) {
            b.UpgradeTimeLeft -= dt;
            if (b.UpgradeTimeLeft < 0) {
                b.UpgradeTimeLeft = 0;
                b.UpgradeCompleted = true;
                if (BEGround::buildingSelected.get() == &b && InTown())
                    JobHooks::CommandBarRefresh(&b);
            }
        }
        ShowProgress(b, b.UpgradeCompleted, b.UpgradeTimeTotal, b.UpgradeTimeLeft, false);
        if (b.UpgradeCompleted) b.UpgradeEnd();
    }
    if (GameObject* marker = b.construction.get()) marker->SetActive(wasUpgrading);
}

bool RemoveStep(Building& b, float dt) {
    if (!b.InRemove) return true;
    if (!b.RemoveCompleted) {
        b.RemoveTimeLeft -= dt;
        if (b.RemoveTimeLeft < 0) {
            b.RemoveTimeLeft = 0;
            b.RemoveCompleted = true;
        }
    }
    // A finished removal ends now, also one that was read back finished from the town file
    // (nothing else would ever end it).
    if (b.RemoveCompleted) {
        b.RemoveEnd();
        return false;
    }
    ShowProgress(b, false, b.RemoveTimeTotal, b.RemoveTimeLeft, false);
    return true;
}

}  // namespace jobs

// --- paying -----------------------------------------------------------------------------------

int Building::PayforBuild(const BuildingDef* _bd) {
    if (!_bd) return -1;
    for (int i = 0; i < 3; ++i) {
        int price = _bd->BuildPrice[static_cast<std::size_t>(i)];
        if (price != 0 && price > jobs::Amount(i)) return i;
    }
    for (int i = 0; i < 3; ++i) {
        int price = _bd->BuildPrice[static_cast<std::size_t>(i)];
        if (price == 0) continue;
        if (BENumber* n = jobs::Currency(i)) n->ChangeDelta(-price);
    }
    if (ground) ground->CapacityCheck();
    return -1;
}

void Building::RefundBuild(const BuildingDef* _bd) {
    if (!_bd) return;
    for (int i = 0; i < 3; ++i) {
        int price = _bd->BuildPrice[static_cast<std::size_t>(i)];
        if (price == 0) continue;
        // Half, truncated; the currency's maximum caps it and the excess is lost.
        if (BENumber* n = jobs::Currency(i)) n->ChangeTo(n->Target() + price / 2);
    }
}

// --- upgrades ---------------------------------------------------------------------------------

bool Building::Upgrade() {
    if (InUpgrade) return false;
    if (!bt || Level >= static_cast<int>(bt->Defs.size()) || !defNext) return false;
    // The first construction was paid when the building was bought.
    if (Level >= 1) {
        int shortOf = PayforBuild(defNext);
        if (shortOf != -1) {
            PayDef* pd = TBDatabase::GetPayDef(shortOf);
            JobHooks::Message(Lang::showtext("there is not enough " + (pd ? pd->Name : "")), "ok",
                              "not enough resources");
            return false;
        }
    }
    UpgradeCompleted = false;
    InUpgrade = true;
    if (UpgradeTimeTotal > 0) {
        UpgradeTimeLeft = UpgradeTimeTotal;
        ShowProgress(*this, false, UpgradeTimeTotal, UpgradeTimeLeft, true);
    } else {
        UpgradeEnd();
    }
    return true;
}

void Building::UpgradeEnd() {
    if (ground) ground->BuildingLandUnselect();
    // Never past the top level: that level has no model or record, and a town holding it would
    // not read back.
    const int top = bt ? static_cast<int>(bt->Defs.size()) : Level;
    if (Level >= top) {
        Log::Warning("Building::UpgradeEnd: type " + std::to_string(Type) +
                     " is at its top level already; the upgrade ends without a level");
        UpgradeCompleted = false;
        InUpgrade = false;
        HideProgress(*this);
        jobs::SaveScene();
        return;
    }
    Init(Type, Level + 1);
    UpgradeCompleted = false;
    InUpgrade = false;
    if (BEGround::scene) BEGround::scene->GainExp(def ? def->RewardExp : 0);
    if (def && def->HasCapacity() && ground) ground->CapacityCheck();
    // The new model brings new places: the camp's troops walk to them.
    if (Type == kArmyCamp) PlaceTroops();
    jobs::SaveScene();
}

void Building::UpgradeCancel() {
    UpgradeCompleted = false;
    InUpgrade = false;
    HideProgress(*this);
    const BuildingDef* paid = defNext;
    if (Level == 0 && ground) ground->BuildingDelete(this);
    RefundBuild(paid);
    if (ground) ground->setAllAttackGrid(false);
    jobs::SaveScene();
}

// --- removals ---------------------------------------------------------------------------------

bool Building::Remove() {
    if (InRemove) return false;
    if (Level == 0 || PayforBuild(def) == -1) {
        RemoveCompleted = false;
        InRemove = true;
        if (RemoveTimeTotal > 0) {
            RemoveTimeLeft = RemoveTimeTotal;
            ShowProgress(*this, false, RemoveTimeTotal, RemoveTimeLeft, true);
        } else {
            RemoveEnd();
        }
        return true;
    }
    int payType = GetBuildingIType();
    JobHooks::OfferGems(payType, def ? def->BuildPrice[static_cast<std::size_t>(payType)] : 0);
    return false;
}

void Building::RemoveEnd() {
    RemoveCompleted = false;
    InRemove = false;
    if (BEGround::buildingSelected.get() == this) BEGround::buildingSelected.reset();
    Land(false, false);
    if (ground) ground->BuildingRemove(this);
    // Gone at the end of the frame; the save below already leaves it out.
    GameObject::Destroy(gameObject());
    if (ground) ground->setAllAttackGrid(false);

    // A find: about half the time 1 … 4 Gems, else 10 … 999 Elixir or Gold.
    const float x = 100 * Random::value();
    int n = 0;
    int payType = 0;
    std::string key;
    if (x < 50) {
        n = Random::Range(1, 5);
        payType = 2;
        key = "alarm_found_gem";
    } else {
        n = Random::Range(10, 1000);
        payType = x <= 75 ? 1 : 0;
        key = x <= 75 ? "alarm_found_blue_crystal" : "alarm_found_green_crystal";
    }
    if (BENumber* number = jobs::Currency(payType)) number->ChangeDelta(n);
    JobHooks::Alert(Localisation::GetStringWithValues(key, n));
    jobs::SaveScene();
}

void Building::RemoveCancel() {
    RemoveCompleted = false;
    InRemove = false;
    HideProgress(*this);
    RefundBuild(def);
    jobs::SaveScene();
}

// --- questions ----------------------------------------------------------------------------------

int Building::GetUpgradeFinishGemCount() const {
    if (!InUpgrade || UpgradeCompleted) return 0;
    return FinishGems(UpgradeTimeLeft);
}

int Building::GetRemoveFinishGemCount() const {
    if (!InRemove || RemoveCompleted) return 0;
    return FinishGems(RemoveTimeLeft);
}

int Building::GetAllFinishGemCount() const {
    if (IsScenery()) return GetRemoveFinishGemCount();
    return GetUpgradeFinishGemCount();
}

bool Building::HasCompletedWork() {
    if (UpgradeCompleted) {
        UpgradeEnd();
        return true;
    }
    if (Collectable) {
        Collect();
        return true;
    }
    return false;
}

bool Building::IsWorking() const {
    return (InUpgrade && !UpgradeCompleted) || (InRemove && !RemoveCompleted);
}

bool Building::InUpgrading() const {
    return InUpgrade && !UpgradeCompleted;
}

bool Building::IsUpgradeEnable() const {
    if (!bt || Level >= static_cast<int>(bt->Defs.size()) || !defNext) return false;
    for (int i = 0; i < 3; ++i) {
        int price = defNext->BuildPrice[static_cast<std::size_t>(i)];
        if (price != 0 && jobs::Amount(i) < price) return false;
    }
    return true;
}

int Building::GetBuildingIType() const {
    return def ? def->GetPriceType() : 0;
}

}  // namespace hw
