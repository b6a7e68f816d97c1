#include "battle/BEUnit.h"

#include <algorithm>
#include <cmath>

#include "battle/BEUnitManager.h"
#include "definitions/TBDatabase.h"
#include "grid/BEGround.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "town/SceneBase.h"

namespace hw {

namespace {
// Closer than this (horizontally) a town unit has reached its place.
constexpr float kArrived = 0.1f;
}  // namespace

void BEUnit::Configure(const Fields& fields) {
    std::string text;
    if (fields.Get("ePreferType", text)) {
        if (auto t = ParseTargetType(text))
            ePreferType = *t;
        else
            Log::Warning("BEUnit: unknown ePreferType '" + text + "'");
    }
    if (fields.Get("eMovType", text)) {
        if (text == "Ground")
            eMovType = MovType::Ground;
        else if (text == "Air")
            eMovType = MovType::Air;
        else
            Log::Warning("BEUnit: unknown eMovType '" + text + "' (Ground, Air)");
    }
    fields.Get("instanceEffect", instanceEffect);
}

void BEUnit::Awake() {
    isSceneBattle = BEGround::scene && BEGround::scene->sceneType == SceneType::Battle;
    rb = gameObject()->GetComponent<Rigidbody>();
    // Town troops only walk to their places: no physics body.
    if (!isSceneBattle && rb) {
        GameObject::Destroy(rb.get());
        rb.reset();
    }
}

void BEUnit::Init(int groupID, int type, int level) {
    GroupID = groupID;
    Type = type;
    Level = level;
    at = TBDatabase::GetArmyType(type);
    def = TBDatabase::GetArmyDef(type, level);
    if (!at) return;
    AttackRange = at->AttackRange;
    moveSpeed = at->MoveSpeed;
}

void BEUnit::setweapon(GameObject* /*targ*/) {}

void BEUnit::FixedUpdate() {
    if (firstStep_) {
        firstStep_ = false;
        firstpos = transform().position().y;
        // A battle unit drops in first (with the battle); elsewhere it is ready at once.
        if (!isSceneBattle) isunitReady = true;
    }
    if (slowDownFrame > 0) --slowDownFrame;
    if (!isunitReady || isSceneBattle) return;
    TownMove(Time::deltaTime());
}

void BEUnit::TownMove(float dt) {
    GameObject* target = goTarget.get();
    if (currState != uState::chase || !target) return;
    Vec3 here = transform().position();
    Vec3 there = target->transform().position();
    Vec2 d(there.x - here.x, there.z - here.z);
    float distance = std::sqrt(d.x * d.x + d.y * d.y);
    if (distance <= kArrived) {
        currState = uState::attacking;  // arrived
        return;
    }
    Vec3 dir(d.x / distance, 0, d.y / distance);
    transform().setRotation(math::LookRotation(dir));
    float step = std::min(moveSpeed * dt, distance);
    transform().setPosition(Vec3(here.x + dir.x * step, 0, here.z + dir.z * step));
}

void BEUnit::OnDestroy() {
    if (BEUnitManager::instance) BEUnitManager::instance->UnitDestroyed(this);
}

}  // namespace hw
