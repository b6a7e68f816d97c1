/*
 * Flies a missile in fixed steps and turns its arrival into damage. Init arms one flight, Step
 * moves the object and keeps dist, the way still to go, until distance, height or age ends it, and
 * End deals the damage, plays the burst and hands the object back to the pool. Initialized and
 * Live gate Step, so a missile that was not armed, or has ended, stays still.
 */
#include "battle/BEBullet.h"

#include <vector>

#include "battle/BEHealth.h"
#include "platform/core/BEObjectPool.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleEmitter.h"

namespace hw {

void BEBullet::Configure(const Fields& f) {
    std::string type;
    if (f.Get("bulletType", type)) {
        if (type == "Simple")
            bulletType = BulletType::Simple;
        else if (type == "Homing")
            bulletType = BulletType::Homing;
        else if (type == "Projectile")
            bulletType = BulletType::Projectile;
        else if (type == "Laser")
            bulletType = BulletType::Laser;
        else
            Log::Warning("BEBullet: unknown bulletType '" + type + "'");
    }
    f.Get("damage", damage);
    f.Get("hitRange", hitRange);
    f.Get("broadAttackEnabled", broadAttackEnabled);
    f.Get("broadAttackRange", broadAttackRange);
    f.Get("speed", speed);
    f.Get("turnSpeed", turnSpeed);
    f.Get("lifeTime", lifeTime);
    f.Get("lifeTimeEnabled", lifeTimeEnabled);
    f.Get("distMax", distMax);
    f.Get("HitCheck", HitCheck);
    f.Get("DestroyEffect", DestroyEffect);
}

// End stops the emitters before the object goes back to the pool, so the next use has to start
// them again.
void BEBullet::OnEnable() {
    fAge = 0;
    for (ParticleEmitter* e : gameObject()->GetComponentsInChildren<ParticleEmitter>())
        e->SetEmitting(true);
}

void BEBullet::Init(GameObject* t) {
    target = t;
    if (bulletType != BulletType::Homing) dist = distMax;
    fAge = 0;
    Initialized = Live = true;
}

void BEBullet::FixedUpdate() {
    Step(Time::deltaTime());
}

void BEBullet::Step(float dt) {
    if (!Initialized || !Live) return;
    fAge += dt;
    Transform& t = transform();
    if (bulletType == BulletType::Homing) {
        GameObject* tg = target.get();
        if (IsAlive(tg)) {
            const Vec3 aim = tg->transform().position() + Vec3(0, 0.5f, 0);
            const Vec3 to = aim - t.position();
            // On the aim point itself there is no direction to normalize, so the turn is skipped.
            // Otherwise each step closes a share of the remaining angle: turnSpeed 1.3 with dt
            // 0.02 closes 2.6 percent.
            if (glm::length(to) > 1e-6f)
                t.setRotation(math::Slerp(t.rotation(), math::LookRotation(glm::normalize(to)),
                                          dt * turnSpeed));
        }
        t.setPosition(t.position() + t.forward() * speed * dt);
        if (IsAlive(tg)) {
            dist = glm::length(tg->transform().position() + Vec3(0, 0.5f, 0) - t.position());
            // Beyond 100 units the target is given up; the missile flies straight on with dist no
            // longer updated.
            if (dist > 100) target.reset();
        }
    } else {
        // Simple; the projectile and laser kinds the items never launch fly the same way.
        t.setPosition(t.position() + t.forward() * speed * dt);
        // With dist 10, speed 10 and dt 0.02 each step takes off 0.2, so a hitRange of 0.05 is met
        // at step 50.
        dist -= speed * dt;
        if (dist < hitRange || (!target && t.position().y < 1)) {
            End();
            return;
        }
    }
    if ((lifeTimeEnabled && fAge > lifeTime) || (HitCheck && dist < hitRange)) End();
}

void BEBullet::End() {
    if (!Live) return;
    Initialized = Live = false;
    const Vec3 here = transform().position();
    GameObject* tg = target.get();
    if (broadAttackEnabled) {
        static std::vector<Collider*> hits;
        Physics::OverlapSphere(here, broadAttackRange, kAllLayers, hits);
        // Damage can kill or destroy objects later in the list, so the raw pointers become Refs
        // first and each is tested again before its hit.
        std::vector<Ref<Collider>> found(hits.begin(), hits.end());
        for (auto& r : found)
            if (Collider* c = r.get())
                if (GameObject* go = c->gameObject(); IsAlive(go) && go->tag() == EnemyTag)
                    DamageApply(go, go->transform().position() - here);
    } else if (IsAlive(tg)) {
        DamageApply(tg, transform().forward());
    }
    for (ParticleEmitter* e : gameObject()->GetComponentsInChildren<ParticleEmitter>())
        e->SetEmitting(false);
    // The burst shows where the missile came down (at its target when it had one).
    if (!DestroyEffect.empty())
        if (const GameObject* fx = Resources::Load(DestroyEffect))
            BEObjectPool::Get().Spawn(
                fx, IsAlive(tg) ? tg->transform().position() : Vec3(here.x, 0, here.z),
                transform().rotation());
    BEObjectPool::Get().Unspawn(gameObject());
}

// HitDir is the way the hit travels; OnDamage wants the way back to its source, hence the minus.
void BEBullet::DamageApply(GameObject* go, Vec3 HitDir) {
    if (damage < 0.01f) return;
    if (BEHealth* h = go ? go->GetComponent<BEHealth>() : nullptr) h->OnDamage(damage, -HitDir);
}

}  // namespace hw
