#pragma once
// The shot of every weapon, troop or defence: a projectile that flies the distance its weapon
// measured and then hits the target it was fired at (if that still stands), a beam that hits
// at once, or a flame that burns its target once a second while its weapon keeps aiming at it.
// With rangeDamage above zero the hit splashes over everything of the target's tag around the
// shot. A spent shot shows its impact, lets its trails and fade play out, and goes back to the
// pool. It moves on the battle's fixed steps, like everything that decides a battle.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace hw {

class BEHealth;
class BEWeapon;
class FadeOut;
class ParticleEmitter;

enum class bType { projectile = 0, lazer = 1, flame = 2 };

class myBullet : public Component {
    HW_COMPONENT(myBullet)
  public:
    bType bulletType = bType::projectile;
    float speed = 10;
    float dis = 1;
    Ref<GameObject> target;
    Ref<BEHealth> thealth;
    float unspawnAfter = 2;
    std::string muzzle;  // effect template where the shot starts
    std::string impact;  // effect template where it ends
    bool isEnded = false;
    std::vector<Ref<ParticleEmitter>> delayedParticles;  // trails: emitters under "Trail"
    std::vector<Ref<GameObject>> disables;               // parts under "Live"
    Ref<FadeOut> fadeOutAnim;
    float damage = 0;
    float rangeDamage = 0;
    std::string enemytag;
    Ref<GameObject> parentWeapon;

    void Configure(const Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;

    // Set by the weapon as the shot leaves.
    void Launch(BEHealth* health, Transform* targetTransform, GameObject* weapon, float dmg,
                const std::string& tag);
    void applyDamage();
    void End();
    void Step(float dt);

  private:
    BEWeapon* LaunchingWeapon(GameObject* w);
    Ref<BEWeapon> weapon_;  // the weapon the launching object had first, found at launch
    float flameWait_ = 1;
    float endWait_ = 0;
};

}  // namespace hw
