#pragma once
// Hit points of whatever a battle can destroy: every troop figure carries one from its
// template, every building but scenery gets one when the battle sets the town up. Damage to a
// building hands its share of the stored loot to the raiders in proportion to the hit points
// taken; at zero a unit is removed, and a building loses its model, shows its ruins, lets its
// wall neighbours drop their joints, shakes the camera and is reported to the battle.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace hw {

class Building;
class ParticleEmitter;
class WorldBar;

class BEHealth : public Component {
    HW_COMPONENT(BEHealth)
  public:
    std::string prefUI = "Prefabs/Battle/HealthBar";  // health bar template; empty: none
    Ref<WorldBar> UIHealth;
    float maxShield = 0;
    float shield = 0;
    float maxHealth = 100;
    float health = 100;
    bool invincible = false;
    bool dead = false;
    Ref<GameObject> goShield;
    std::string damagePrefab;  // effect shown where hits land
    bool damageEffectCentered = true;
    Ref<ParticleEmitter> damageEffect;
    float damageEffectCenterYOffset = 0;
    float colliderRadiusHeuristic = 1;
    std::string effectDead;  // effect created at death
    float UIShowPeriod = 0;  // seconds the bar stays up after a hit (set through OnDamage)
    std::string DestroyEffect = "Prefabs/Battle/Effects/Explosion";  // pooled effect at death
    float barHeight = 1.5f;            // where the bar floats above the object
    bool keepBarWhileDamaged = false;  // buildings: the bar stays up until they fall

    void Configure(const Fields& f) override;
    void Start() override;
    void Update() override;

    void OnDamage(float amount, Vec3 fromDirection);
    void Dead();
    void UpdateHealthUI();
    static void CheckwallSides(Building* bd);

    // Seconds the bar stays up after a hit.
    static constexpr float kShowPeriod = 10;

  private:
    bool started_ = false;
    void ShowBar(bool show);
};

}  // namespace hw
