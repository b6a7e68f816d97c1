#pragma once
// A defence's turret: it looks for troops inside its range, picks one by its target order,
// turns its head toward it and hands it to its weapons once it faces it within 5 degrees. It
// acts only in a battle, on the battle's fixed steps. Guard units are not made: troops carry no
// side yet, so a guard would attack its own town and be shot by it (UnitMax stays 0).
#include <string>
#include <vector>

#include "battle/BEUnit.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace hw {

class BEHealth;
class BEWeapon;
class Collider;

enum class TargetOrder { FirstIn = 0, Strongest = 1, Weakest = 2 };

class BETurret : public Component {
    HW_COMPONENT(BETurret)
  public:
    Ref<GameObject> goTarget;
    Ref<GameObject> Head;  // child named by the template's "Head" path
    Ref<GameObject> Range;
    std::vector<Ref<BEWeapon>> Weapon;
    TargetOrder Order = TargetOrder::FirstIn;
    float AttackRange = 4;
    bool PreviewMode = false;
    bool RangeShow = false;
    MovType eAttackable = MovType::Both;
    std::vector<Ref<BEUnit>> Units;
    float UnitGenAge = 0;
    float UnitGenPeriod = 15;
    std::string UnitPrefab;
    int UnitMax = 0;
    std::vector<Ref<BEHealth>> Enemies;
    std::vector<Ref<GameObject>> myenemys;

    void Configure(const Fields& f) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    bool MovTypeMatch(GameObject* go) const;
    void TargetReset();
    void UnitGen();
    void Step(float dt);

    // Turning speed of the head, radians per second, and how close it must face to fire.
    static constexpr float kTurnSpeed = 10;
    static constexpr float kFacingDegrees = 5;

  private:
    std::string headPath_ = "Head";
    std::vector<Collider*> found_;
};

}  // namespace hw
