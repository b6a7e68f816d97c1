#include "battle/BEUnit.h"

#include <algorithm>
#include <cmath>

#include "battle/BEHealth.h"
#include "battle/BEUnitManager.h"
#include "battle/BEWeapon.h"
#include "battle/BattleCamera.h"
#include "battle/BattleTown.h"
#include "definitions/ArmyDef.h"
#include "definitions/ArmyType.h"
#include "definitions/BuildingType.h"
#include "definitions/TBDatabase.h"
#include "grid/BEGround.h"
#include "platform/core/BEObjectPool.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "town/Building.h"
#include "town/SceneBase.h"

namespace hw {

namespace {
// Closer than this (horizontally) a town unit has reached its place.
constexpr float kArrived = 0.1f;
// A battle unit whose centre is this near a building ahead of it is pressed against it (the
// widest troop is 0.4 across the middle).
constexpr float kPressed = 0.6f;

// The model of the building whose collider is `hit`, when it is one a unit may attack.
GameObject* AttackableBuilding(GameObject* hit) {
    Building* b = BEGround::BuildingFromObject(hit);
    if (!b || !b->bt || !b->bt->IsTarget()) return nullptr;
    GameObject* model = b->goCenter.get();
    return IsAlive(model) && model->GetComponent<BEHealth>() ? model : nullptr;
}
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
    Health = gameObject()->GetComponent<BEHealth>();
    Weapon.clear();
    for (BEWeapon* w : gameObject()->GetComponentsInChildren<BEWeapon>(true)) Weapon.push_back(w);
    // Town troops only walk to their places: no physics body.
    if (!isSceneBattle && rb) {
        GameObject::Destroy(rb.get());
        rb.reset();
    }
    // On the field the figures stand larger than in the camps, so a glance finds them.
    if (isSceneBattle)
        if (GameObject* figure = gameObject()->FindChild("Figure"))
            figure->transform().setLocalScale(Vec3(kFieldScale));
    // Nor anything for shots to find.
    if (!isSceneBattle)
        if (Collider* c = gameObject()->GetComponent<Collider>()) c->setEnabled(false);
}

void BEUnit::Init(int groupID, int type, int level) {
    GroupID = groupID;
    Type = type;
    Level = level;
    at = TBDatabase::GetArmyType(type);
    def = TBDatabase::GetArmyDef(type, level);
    if (def)
        if (BEHealth* h = Health.get())
            h->health = h->maxHealth = static_cast<float>(def->HitPoint);
    if (!at) return;
    AttackRange = at->AttackRange;
    moveSpeed = at->MoveSpeed;
}

void BEUnit::setweapon(GameObject* targ) {
    AimWeapons(Weapon, targ);
}

void BEUnit::FixedUpdate() {
    const float dt = Time::deltaTime();
    if (firstStep_) {
        firstStep_ = false;
        firstpos = transform().position().y;
        // A battle unit drops in first; elsewhere it is ready at once.
        if (isSceneBattle) {
            Vec3 p = transform().position();
            transform().setPosition(Vec3(p.x, kDropHeight, p.z));
        } else {
            isunitReady = true;
        }
    }
    if (!isunitReady) {
        DropIn(dt);
        return;
    }
    if (slowDownFrame > 0) {
        --slowDownFrame;
        SetVelocity(Vec3(0));
    }
    if (isSceneBattle)
        BattleMove();
    else
        TownMove(dt);
}

void BEUnit::SetVelocity(const Vec3& v) {
    if (Rigidbody* body = rb.get()) body->setVelocity(v);
}

void BEUnit::DropIn(float dt) {
    SetVelocity(Vec3(0));
    Vec3 p = transform().position();
    if (std::abs(p.y - firstpos) > 0.1f) {
        const float step = std::min(kDropSpeed * dt, std::abs(p.y - firstpos));
        p.y += p.y > firstpos ? -step : step;
        transform().setPosition(p);
        return;
    }
    transform().setPosition(Vec3(p.x, firstpos, p.z));
    if (!instanceEffect.empty())
        if (const GameObject* fx = Resources::Load(instanceEffect))
            BEObjectPool::Get().Spawn(fx, transform().position(), math::Identity());
    battlecamera::Shake(0.1f, 0.2f);
    isunitReady = true;
}

void BEUnit::BattleMove() {
    GameObject* target = goTarget.get();
    // 1. No target, or it fell: choose again.
    if (!IsAlive(target)) {
        setweapon(nullptr);
        goTarget.reset();
        if (BEUnitManager* m = BEUnitManager::instance) goTarget = m->TargetFind(this);
        currState = uState::chase;
        tarIsWall = false;
        SetVelocity(Vec3(0));
        return;
    }
    if (currState == uState::chase) {
        // 2. Walk toward it; a wall in the way becomes the target.
        const Vec3 here = transform().position();
        const Vec3 there = target->transform().position();
        const Vec2 d2(there.x - here.x, there.z - here.z);
        const float d = std::sqrt(d2.x * d2.x + d2.y * d2.y);
        const Vec3 n = d > 1e-6f ? Vec3(d2.x / d, 0, d2.y / d) : transform().forward();
        transform().setRotation(math::LookRotation(n));
        if (!tarIsWall && eMovType == MovType::Ground) {
            RaycastHit hit;
            if (Physics::Raycast(Vec3(here.x, 0, here.z), n, AttackRange,
                                 LayerBit(battletown::kWallLayer), hit) &&
                hit.distance < d) {
                if (GameObject* wall = hit.gameObject(); IsAlive(wall)) {
                    goTarget = wall;
                    tarIsWall = true;
                }
            } else if (Physics::Raycast(Vec3(here.x, 0, here.z), n, std::min(AttackRange, kPressed),
                                        LayerBit(battletown::kBuildingLayer), hit) &&
                       hit.distance < d) {
                // Walking head-on into another building the body stops for good, nothing turns
                // it aside, and it would stand there until someone else razed the building.
                // It attacks what holds it, as it would a wall.
                if (GameObject* block = AttackableBuilding(hit.gameObject());
                    block && block != target) {
                    goTarget = block;
                    tarIsWall = true;
                }
            }
        }
        if (d > AttackRange) {
            SetVelocity(n * moveSpeed);
            return;
        }
        currState = uState::doattack;
    }
    if (currState == uState::doattack) {
        // 3. In reach: stand and let the weapons work.
        currState = uState::attacking;
        SetVelocity(Vec3(0));
        setweapon(goTarget.get());
    }
}

void BEUnit::OnContactBegin(Collider* other) {
    GameObject* go = other ? other->gameObject() : nullptr;
    if (!go) return;
    if (Rigidbody* body = other->attachedRigidbody()) go = body->gameObject();
    if (!go->CompareTag("Unit")) return;
    if (BEUnit* unit = go->GetComponent<BEUnit>()) unit->slowDownFrame = 100;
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
