#pragma once
// The missile of the battle items: dropped from high above and beside a spot, it flies there
// and bursts, damaging everything of its enemy tag ("Building") around it. A homing missile
// turns toward a target instead. Moves on the battle's fixed steps.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace hw {

enum class BulletType { Simple = 0, Homing = 1, Projectile = 2, Laser = 3 };

class BEBullet : public Component {
    HW_COMPONENT(BEBullet)
  public:
    BulletType bulletType = BulletType::Simple;
    Ref<GameObject> target;
    float damage = 2;
    float hitRange = 0.05f;
    bool broadAttackEnabled = false;
    float broadAttackRange = 1;
    float speed = 10;
    float turnSpeed = 1.3f;
    float lifeTime = 1;
    bool lifeTimeEnabled = true;
    float distMax = 10000;
    std::string EnemyTag;
    bool HitCheck = true;
    float dist = 0;
    float fAge = 0;
    bool Initialized = false, Live = false;
    std::string DestroyEffect;

    void Configure(const Fields& f) override;
    void OnEnable() override;
    void FixedUpdate() override;

    void Init(GameObject* t);
    void End();
    void DamageApply(GameObject* go, Vec3 HitDir);
    void Step(float dt);
};

}  // namespace hw
