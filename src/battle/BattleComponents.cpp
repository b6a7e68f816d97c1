/*
 * Connects the battle's weapons and turrets to the town and troop definitions: it fills the damage
 * and range callbacks of Building and ArmyType, then registers the component classes by name. It
 * has to run before those figures are asked for or a template naming one of these components is
 * built.
 */
#include "battle/BattleComponents.h"

#include "battle/BEBullet.h"
#include "battle/BEHealth.h"
#include "battle/BETurret.h"
#include "battle/BEWeapon.h"
#include "battle/BattleEffects.h"
#include "battle/myBullet.h"
#include "definitions/ArmyType.h"
#include "platform/core/GameObject.h"
#include "platform/core/MuzzlePoint.h"
#include "platform/core/Resources.h"
#include "platform/physics/PhysicsComponents.h"
#include "town/Building.h"

namespace hw {

namespace {
// Weapons add up over the whole figure: two of 10 damage each give 20, and a figure without
// weapons gives 0.
float WeaponDamage(const GameObject& figure) {
    float sum = 0;
    for (const BEWeapon* w : figure.GetComponentsInChildren<BEWeapon>(true)) sum += w->damage;
    return sum;
}
}  // namespace

void RegisterBattleComponents() {
    // What the dialogs show of a defence or a troop comes from its template's weapons.
    Building::TurretDamage = WeaponDamage;
    ArmyType::TemplateDamage = WeaponDamage;
    // A model without a BETurret answers 0, so callers need no check.
    Building::TurretRange = [](const GameObject& model) {
        const BETurret* t = model.GetComponent<BETurret>();
        return t ? t->AttackRange : 0.0f;
    };
    RegisterPhysicsComponents();
    ComponentRegistry::Register<BEHealth>("BEHealth");
    ComponentRegistry::Register<BETurret>("BETurret");
    ComponentRegistry::Register<BEWeapon>("BEWeapon");
    ComponentRegistry::Register<myBullet>("myBullet");
    ComponentRegistry::Register<BEBullet>("BEBullet");
    ComponentRegistry::Register<BELaser>("BELaser");
    ComponentRegistry::Register<BEMuzzleFlash>("BEMuzzleFlash");
    ComponentRegistry::Register<unspawnAfter>("unspawnAfter");
    ComponentRegistry::Register<MuzzlePoint>("MuzzlePoint");
}

}  // namespace hw
