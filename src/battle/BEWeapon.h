#pragma once
// A weapon of a troop or a defence: it fires shots at whatever target it was given. At most one
// shot leaves per window of 1/frequency seconds, waitToFire seconds of open-window time after
// the window opens; with fireOnce a new target earns one countdown step at once. The shot
// leaves from the figure's muzzle point and flies the distance measured to the target.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace hw {

class BEHealth;
class MuzzlePoint;
class myBullet;

class BEWeapon : public Component {
    HW_COMPONENT(BEWeapon)
  public:
    std::string bulletPrefab;  // template path of the shot
    float frequency = 10;
    float waitToFire = 0;
    float firstWaitTofire = 0;  // the template's waitToFire
    float damage = 20;
    Ref<GameObject> goTarget;
    double lastFireTime = -1;
    bool canFire = false;
    bool fireOnce = false, doFireOnce = false;
    Ref<GameObject> lasttarget;
    Ref<BEHealth> thealth;
    float tdistance = 0;
    Vec3 lastMyPos{0}, lastTarPos{0};
    float minesdis = 0;
    int weponNumber = 0;
    Ref<MuzzlePoint> spawnScript;
    Ref<myBullet> flame;  // the one flame this weapon keeps burning
    int shotsFired = 0;

    void Configure(const Fields& f) override;
    void Awake() override;
    void FixedUpdate() override;

    // One step of dt seconds (FixedUpdate does it on the battle's step).
    void Step(float dt);

  private:
    double clock_ = 0;
};

// Gives every weapon of the list the target (none stops them).
void AimWeapons(const std::vector<Ref<BEWeapon>>& weapons, GameObject* target);

}  // namespace hw
