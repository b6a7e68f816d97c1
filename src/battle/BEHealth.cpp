/*
 * Keeps the hit points of a unit or building and carries out its death. OnDamage is the way in: it
 * takes a hit from the shield or from the health, moves loot, wakes the bar and, at zero, calls
 * Dead, which removes the object and tells the unit manager or the battle. Update only counts down
 * how long the bar stays up and goes idle in between. The dead flag is set before Dead runs, so
 * later hits on the same object are ignored.
 */
#include "battle/BEHealth.h"

#include <algorithm>
#include <cmath>

#include "battle/BEUnit.h"
#include "battle/BEUnitManager.h"
#include "battle/BattleCamera.h"
#include "battle/SceneBattle.h"
#include "definitions/BuildingType.h"
#include "grid/BEGround.h"
#include "platform/core/BEObjectPool.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/WorldBar.h"
#include "town/Building.h"

namespace hw {

namespace {
void Hide(Ref<GameObject>& go) {
    if (GameObject* g = go.get()) g->SetActive(false);
}

// A fallen object leaves the physics at once, not at the end of the frame: the steps left in a
// long frame must not see it, or a battle would play differently at another frame rate.
void LeavePhysics(GameObject* go) {
    if (!go) return;
    for (Collider* c : go->GetComponentsInChildren<Collider>(true)) c->setEnabled(false);
    for (Rigidbody* rb : go->GetComponentsInChildren<Rigidbody>(true)) rb->setEnabled(false);
}
}  // namespace

void BEHealth::Configure(const Fields& f) {
    f.Get("prefUI", prefUI);
    f.Get("maxShield", maxShield);
    f.Get("shield", shield);
    f.Get("maxHealth", maxHealth);
    f.Get("health", health);
    f.Get("invincible", invincible);
    f.Get("damagePrefab", damagePrefab);
    f.Get("damageEffectCentered", damageEffectCentered);
    f.Get("effectDead", effectDead);
    f.Get("DestroyEffect", DestroyEffect);
    f.Get("barHeight", barHeight);
}

void BEHealth::Start() {
    started_ = true;
    if (!damagePrefab.empty())
        if (const GameObject* tmpl = Resources::Load(damagePrefab)) {
            GameObject* fx =
                BEObjectPool::Get().Spawn(tmpl, gameObject(), Vec3(0), math::Identity());
            damageEffect = fx->GetComponentInChildren<ParticleEmitter>();
            if (ParticleEmitter* e = damageEffect.get()) e->SetEmitting(false);
            if (Collider* c = gameObject()->GetComponent<Collider>()) {
                const Vec3 ext = c->bounds().extents;
                // Half the footprint's half-diagonal: extents of 2 by 2 give about 1.41. OnDamage
                // shifts an uncentered effect toward the source of the hit by this times the
                // direction.
                colliderRadiusHeuristic = 0.5f * std::sqrt(ext.x * ext.x + ext.z * ext.z);
                damageEffectCenterYOffset = ext.y;
            }
        }
    if (!prefUI.empty() && !UIHealth)
        if (const GameObject* tmpl = Resources::Load(prefUI)) {
            GameObject* bar = GameObject::Instantiate(tmpl, gameObject());
            bar->transform().setLocalPosition(Vec3(0, barHeight, 0));
            bar->transform().setLocalRotation(math::Identity());
            UIHealth = bar->GetComponentInChildren<WorldBar>(true);
        }
    UpdateHealthUI();
    // A hit that came before Start has set UIShowPeriod but could not show the bar; this catches
    // up.
    ShowBar(UIShowPeriod > 0);
}

void BEHealth::ShowBar(bool show) {
    if (WorldBar* bar = UIHealth.get())
        if (bar->gameObject()->activeSelf() != show) bar->gameObject()->SetActive(show);
}

void BEHealth::Update() {
    // Nothing to count down until the next hit, which wakes it.
    if (UIShowPeriod <= 0) return SetIdleIn(FramePhase::Update, true);
    UIShowPeriod -= Time::deltaTime();
    // A damaged building keeps its bar, so a glance shows what the raiders have hurt.
    if (UIShowPeriod <= 0 && keepBarWhileDamaged && health < maxHealth && !dead) {
        // The small rest keeps the countdown running: a later frame uses it up and comes here
        // again, so the bar stays until health is back at maxHealth or the building falls.
        UIShowPeriod = 0.01f;
        return;
    }
    ShowBar(UIShowPeriod > 0);
}

void BEHealth::UpdateHealthUI() {
    WorldBar* bar = UIHealth.get();
    if (!bar) return;
    // A maximum of zero shows an empty bar instead of dividing by it; without a shield fill2 gets
    // -1.
    bar->fill = maxHealth > 0 ? health / maxHealth : 0;
    bar->fill2 = maxShield >= 0.01f ? shield / maxShield : -1;
}

void BEHealth::OnDamage(float amount, Vec3 fromDirection) {
    // A hit that is not a number (a broken template or a division by zero upstream) would
    // poison the hit points and the loot; it is dropped.
    if (!std::isfinite(amount)) return;
    if (invincible || amount <= 0 || dead) return;
    UIShowPeriod = kShowPeriod;
    SetIdleIn(FramePhase::Update, false);
    if (started_) ShowBar(true);

    // A shield above 0.01 takes the whole hit: with shield 5, a hit of 20 leaves shield 0 and
    // health unchanged.
    if (shield > 0.01f) {
        shield -= amount;
        if (shield < 0) {
            shield = 0;
            Hide(goShield);
        }
    } else {
        Building* b = BEGround::BuildingFromObject(gameObject());
        SceneBattle* battle = SceneBattle::instance;
        // Without a maximum the share of the hit is unknown: no loot moves.
        if (b && battle && maxHealth > 0) {
            // Only the health still there counts, and it must be read before the subtraction
            // below: 30 of 100 left and a hit of 50 give f 0.3, not 0.5. So the fractions of a
            // building that starts full add up to 1, and no more than its Capacity moves.
            const float f = std::min(amount, health) / maxHealth;
            for (int i = 0; i < 2; ++i) {
                const float share = b->Capacity[static_cast<std::size_t>(i)];
                if (share > 0.001f) battle->MoveLoot(i, f * share);
            }
        }
        health -= amount;
        Hide(goShield);
    }

    if (ParticleEmitter* fx = damageEffect.get()) {
        Transform& t = fx->transform();
        // A hit without direction keeps the effect's last rotation.
        if (glm::length(fromDirection) > 1e-6f) t.setRotation(math::LookRotation(fromDirection));
        if (!damageEffectCentered)
            t.setPosition(transform().position() + Vec3(0, damageEffectCenterYOffset, 0) +
                          colliderRadiusHeuristic * Vec3(fromDirection.x, 0, fromDirection.z));
        fx->SetEmitting(true);
    }

    if (health <= 0) {
        if (!effectDead.empty())
            if (const GameObject* tmpl = Resources::Load(effectDead)) {
                GameObject* fx = GameObject::Instantiate(
                    tmpl, transform().position() + Vec3(0, 0.5f, 0), math::Identity());
                // Lives one second.
                fx->AddComponent<BEHealth>()->prefUI.clear();
                GameObject::Destroy(fx);
            }
        health = 0;
        dead = true;
        setEnabled(false);
        Dead();
    }
    UpdateHealthUI();
}

void BEHealth::Dead() {
    GameObject* go = gameObject();
    // Place and building are read first, since the object goes back to the pool below and both are
    // needed after that.
    const Vec3 where = transform().position();
    Building* b = BEGround::BuildingFromObject(go);
    // The bar goes with the object (a pooled object keeps it for its next life).
    if (WorldBar* bar = UIHealth.get()) bar->gameObject()->SetActive(false);
    if (BEUnit* unit = go->GetComponent<BEUnit>())
        if (BEUnitManager* units = BEUnitManager::instance) units->UnitDestroyed(unit);
    LeavePhysics(go);
    BEObjectPool::Get().Unspawn(go);
    if (b) {
        // Has to come before the parts are reset: CheckwallSides returns at once when goXInc or
        // goZInc is gone.
        CheckwallSides(b);
        for (Ref<GameObject>* part : {&b->goCenter, &b->goXInc, &b->goZInc}) {
            LeavePhysics(part->get());
            if (GameObject* g = part->get()) GameObject::Destroy(g);
            part->reset();
        }
        if (GameObject* ruins = b->goRuins.get()) ruins->SetActive(true);
        if (b->Type == Building::kWall)
            battlecamera::Shake(0.2f, 0.3f);
        else
            battlecamera::Shake(0.4f, 0.5f);
        if (SceneBattle* battle = SceneBattle::instance) battle->BuildingDestroyed(b);
    } else {
        battlecamera::Shake(0.2f, 0.3f);
    }
    if (!DestroyEffect.empty())
        if (const GameObject* tmpl = Resources::Load(DestroyEffect))
            BEObjectPool::Get().Spawn(tmpl, where, math::Identity());
}

// A wall's joints reach toward greater x and greater y, so the ones touching this tile belong to
// the neighbours at x - 1 and y - 1. For a wall at (5, 3), the one at (4, 3) hides goXInc and the
// one at (5, 2) hides goZInc; the fallen wall's own parts are destroyed in Dead.
void BEHealth::CheckwallSides(Building* bd) {
    if (!bd || !bd->goXInc || !bd->goZInc || !bd->ground) return;
    const int x = static_cast<int>(bd->tilePos.x), y = static_cast<int>(bd->tilePos.y);
    // Dead resets these parts, so a neighbour that has already fallen does not pass.
    auto standingWall = [](Building* n) {
        return n && n->Type == Building::kWall && n->goXInc && n->goZInc;
    };
    if (Building* left = bd->ground->GetBuilding(x - 1, y); standingWall(left))
        left->goXInc->SetActive(false);
    if (Building* below = bd->ground->GetBuilding(x, y - 1); standingWall(below))
        below->goZInc->SetActive(false);
}

}  // namespace hw
