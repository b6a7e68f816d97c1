/*
 * Lets a defence building find, follow and fire at units during a battle. Awake gathers the head,
 * range marker and weapons; Step then runs the whole cycle: search when there is no live target,
 * drop one that left the range, turn the head, and give the weapons the target once the head faces
 * it. The target is held between steps, so a better candidate does not draw the turret away from a
 * live one in range. Without a head it neither searches nor aims.
 */
#include "battle/BETurret.h"

#include <limits>

#include "battle/BEHealth.h"
#include "battle/BEWeapon.h"
#include "battle/BattleTown.h"
#include "grid/BEGround.h"
#include "platform/core/BEObjectPool.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/TurnTowards.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "town/SceneBase.h"

namespace hw {

namespace {
bool InBattle() {
    return BEGround::scene && BEGround::scene->sceneType == SceneType::Battle;
}
// The search takes both layers; MovTypeMatch then sorts out the units this turret cannot attack.
constexpr std::uint32_t kUnitLayers =
    LayerBit(battletown::kGroundUnitLayer) | LayerBit(battletown::kAirUnitLayer);
}  // namespace

void BETurret::Configure(const Fields& f) {
    f.Get("Head", headPath_);
    std::string text;
    if (f.Get("Order", text)) {
        if (text == "FirstIn")
            Order = TargetOrder::FirstIn;
        else if (text == "Strongest")
            Order = TargetOrder::Strongest;
        else if (text == "Weakest")
            Order = TargetOrder::Weakest;
        else
            Log::Warning("BETurret: unknown Order '" + text + "' (FirstIn, Strongest, Weakest)");
    }
    if (f.Get("eAttackable", text)) {
        if (text == "Ground")
            eAttackable = MovType::Ground;
        else if (text == "Air")
            eAttackable = MovType::Air;
        else if (text == "Both")
            eAttackable = MovType::Both;
        else
            Log::Warning("BETurret: unknown eAttackable '" + text + "' (Ground, Air, Both)");
    }
    f.Get("AttackRange", AttackRange);
    f.Get("PreviewMode", PreviewMode);
    f.Get("RangeShow", RangeShow);
    f.Get("UnitPrefab", UnitPrefab);
    f.Get("UnitGenPeriod", UnitGenPeriod);
}

void BETurret::Awake() {
    // Looks up headPath_, so Configure has to have run by now.
    Head = gameObject()->FindChild(headPath_);
    Range = gameObject()->FindChild("Range");
    Weapon.clear();
    for (BEWeapon* w : gameObject()->GetComponentsInChildren<BEWeapon>(true)) Weapon.push_back(w);
}

void BETurret::Start() {
    if (GameObject* r = Range.get()) {
        // AttackRange is a radius and the scale a width, so a range of 7 gives 14 across, for a
        // marker one unit wide.
        r->transform().setLocalScale(Vec3(2 * AttackRange, 1, 2 * AttackRange));
        r->SetActive(RangeShow);
    }
}

bool BETurret::MovTypeMatch(GameObject* go) const {
    BEUnit* unit = go ? go->GetComponent<BEUnit>() : nullptr;
    if (!unit) return false;
    return eAttackable == MovType::Both || unit->eMovType == eAttackable;
}

// Clears the weapons too, so they do not go on holding a target the turret has let go.
void BETurret::TargetReset() {
    goTarget.reset();
    AimWeapons(Weapon, nullptr);
}

void BETurret::FixedUpdate() {
    Step(Time::deltaTime());
}

void BETurret::Step(float dt) {
    if (!InBattle() || PreviewMode) return;
    GameObject* head = Head.get();
    // 1. Look for candidates.
    if (!IsAlive(goTarget.get()) && head) {
        goTarget.reset();
        myenemys.clear();
        Enemies.clear();
        const Vec3 eye = head->transform().position();
        // Centred on the ground below the head, so the head's height takes nothing from the reach.
        Physics::OverlapSphere(Vec3(eye.x, 0, eye.z), AttackRange, kUnitLayers, found_);
        for (Collider* c : found_) {
            GameObject* go = c->gameObject();
            if (!IsAlive(go) || !go->CompareTag("Unit") || !MovTypeMatch(go)) continue;
            // Both lists grow together: index i in one is the same unit in the other.
            myenemys.push_back(go);
            Enemies.push_back(go->GetComponent<BEHealth>());
        }
        // 2. Choose one; the first is the default and ties keep the earlier.
        if (!myenemys.empty()) {
            std::size_t best = 0;
            float bestValue = std::numeric_limits<float>::max();
            for (std::size_t i = 0; i < myenemys.size(); ++i) {
                GameObject* go = myenemys[i].get();
                BEHealth* h = Enemies[i].get();
                const float hp = h ? h->health : 0;
                // FirstIn takes the unit nearest the head; squared distances order the same as
                // distances, so no root is needed.
                if (Order == TargetOrder::FirstIn) {
                    const Vec3 d = go->transform().position() - eye;
                    const float sq = glm::dot(d, d);
                    if (sq < bestValue) {
                        bestValue = sq;
                        best = i;
                    }
                } else if (i == 0) {
                    // The first unit sets the mark, because no health would exceed the starting
                    // maximum for Strongest. Healths of 40, 90 and 90 then pick index 1: the third
                    // is not greater.
                    bestValue = hp;
                } else if ((Order == TargetOrder::Strongest && hp > bestValue) ||
                           (Order == TargetOrder::Weakest && hp < bestValue)) {
                    bestValue = hp;
                    best = i;
                }
            }
            goTarget = myenemys[best];
        }
    }
    // 3. Out of range: let go.
    GameObject* target = goTarget.get();
    if (IsAlive(target) && head) {
        const Vec3 a = head->transform().position(), b = target->transform().position();
        // Flat distance, so an air unit's height does not count. At range 5, an offset of 3 and 4
        // gives 25, which is not above 25, and the target stays.
        const float dx = b.x - a.x, dz = b.z - a.z;
        if (dx * dx + dz * dz > AttackRange * AttackRange) TargetReset();
    }
    // 4. Aim, and fire once facing it.
    target = goTarget.get();
    if (IsAlive(target) && head) {
        Transform& h = head->transform();
        const Vec3 tp = target->transform().position();
        const Vec3 to = Vec3(tp.x, 0, tp.z) - h.position();
        const Vec3 turned = math::TurnTowards(h.forward(), to, kTurnSpeed * dt);
        if (glm::length(turned) > 1e-6f) h.setRotation(math::LookRotation(turned));
        if (math::AngleBetween(h.forward(), to) < kFacingDegrees) AimWeapons(Weapon, target);
    } else {
        AimWeapons(Weapon, nullptr);
    }
    // 5.
    if (GameObject* r = Range.get())
        if (r->activeSelf() != RangeShow) r->SetActive(RangeShow);
    // 6. Guard units (none are shipped; see the top of the header).
    if (UnitMax > 0) {
        // The age runs on while the guard is full, so a lost unit is replaced at once if the
        // period has already passed.
        UnitGenAge += dt;
        std::size_t alive = 0;
        for (auto& u : Units)
            if (u) ++alive;
        if (UnitGenAge > UnitGenPeriod && static_cast<int>(alive) < UnitMax) UnitGen();
    }
}

void BETurret::UnitGen() {
    const GameObject* tmpl = Resources::Load(UnitPrefab);
    if (!tmpl) return;
    // Spawned under the turret's own parent, where the turret's local position means the same
    // place.
    GameObject* go = BEObjectPool::Get().Spawn(tmpl, gameObject()->parent(),
                                               transform().localPosition(), math::Identity());
    if (BEUnit* u = go ? go->GetComponent<BEUnit>() : nullptr) Units.push_back(u);
    UnitGenAge = 0;
}

}  // namespace hw
