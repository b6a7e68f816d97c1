#pragma once
// One troop figure. In the town it walks to its place in an army camp and stands there; in a
// battle it drops in, picks a building by its preference and distance, walks to it, attacks a
// wall that stands in its way (or a building it runs into), and lets its weapons fire until the
// target falls.
#include <string>
#include <vector>

#include "definitions/DefinitionEnums.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/ContactListener.h"

namespace hw {

class ArmyDef;
class ArmyType;
class BEHealth;
class BEWeapon;
class GameObject;
class Rigidbody;

// How a unit moves (and, for turrets, which units they may attack).
enum class MovType { Ground = 0, Air = 1, Both = 2 };
// What a unit is doing: walking to its target, starting an attack, attacking (in the town:
// standing at its place).
enum class uState { chase = 0, doattack = 1, attacking = 2 };

class BEUnit : public Component, public ContactListener {
    HW_COMPONENT(BEUnit)
  public:
    int GroupID = 0;
    int Type = 0;
    int Level = 1;
    ArmyType* at = nullptr;
    ArmyDef* def = nullptr;
    std::vector<Ref<BEWeapon>> Weapon;  // template: found on the figure when it wakes
    Ref<BEHealth> Health;
    // What it walks to or attacks: its camp place in the town.
    Ref<GameObject> goTarget;
    TargetType ePreferType = TargetType::Building;  // template; Resource or Tower give a preference
    float AttackRange = 3;
    float moveSpeed = 5;
    MovType eMovType = MovType::Ground;  // template
    bool isunitReady = false;
    std::string instanceEffect;  // template path of the landing effect
    float firstpos = 0;
    Ref<Rigidbody> rb;  // battles only
    uState currState = uState::chase;
    bool isSceneBattle = false;
    bool tarIsWall = false;  // the target stood in the way: a wall, or a building it ran into
    int slowDownFrame = 0;

    // Fields: ePreferType, eMovType ("Ground" | "Air"), instanceEffect.
    void Configure(const Fields& fields) override;
    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void OnContactBegin(Collider* other) override;

    void Init(int groupID, int type, int level);
    // Gives every weapon the target (none stops them).
    void setweapon(GameObject* targ);

    // Height a battle unit drops in from, and how fast it falls.
    static constexpr float kDropHeight = 10;
    static constexpr float kDropSpeed = 40;
    // Size of a figure on the battle field against its size in the town.
    static constexpr float kFieldScale = 1.6f;

  private:
    void TownMove(float dt);
    void DropIn(float dt);
    void BattleMove();
    void SetVelocity(const Vec3& v);
    bool firstStep_ = true;
};

}  // namespace hw
