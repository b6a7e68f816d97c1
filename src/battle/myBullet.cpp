/*
 * Carries a weapon's damage to its target and then returns itself to the object pool. OnEnable
 * readies a bullet for another use, Launch gives it target, weapon and damage, and FixedUpdate
 * drives Step, which flies, fires at once or burns by bulletType. These paths lead to End, which
 * deals the hit and starts the fade-out; Step then counts down endWait_ before the bullet is
 * unspawned.
 */
#include "battle/myBullet.h"

#include <vector>

#include "battle/BEHealth.h"
#include "battle/BEWeapon.h"
#include "platform/core/BEObjectPool.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/FadeOut.h"
#include "platform/render/ParticleEmitter.h"

namespace hw {

namespace {
// An empty path means no effect, and a path that fails to load is passed over as well.
void SpawnEffect(const std::string& path, const Vec3& at, const Quat& rot) {
    if (path.empty()) return;
    if (const GameObject* fx = Resources::Load(path)) BEObjectPool::Get().Spawn(fx, at, rot);
}
}  // namespace

// An unknown bulletType is logged and leaves the current one in place; the comparison is
// case-sensitive.
void myBullet::Configure(const Fields& f) {
    std::string type;
    if (f.Get("bulletType", type)) {
        if (type == "projectile")
            bulletType = bType::projectile;
        else if (type == "lazer")
            bulletType = bType::lazer;
        else if (type == "flame")
            bulletType = bType::flame;
        else
            Log::Warning("myBullet: unknown bulletType '" + type + "' (projectile, lazer, flame)");
    }
    f.Get("speed", speed);
    f.Get("unspawnAfter", unspawnAfter);
    f.Get("muzzle", muzzle);
    f.Get("impact", impact);
    f.Get("rangeDamage", rangeDamage);
}

// Both children are optional: without Trail or Live the lists stay empty and the loops over them
// do nothing.
void myBullet::Awake() {
    delayedParticles.clear();
    disables.clear();
    if (GameObject* trail = gameObject()->FindChild("Trail"))
        for (ParticleEmitter* e : trail->GetComponentsInChildren<ParticleEmitter>(true))
            delayedParticles.push_back(e);
    if (GameObject* live = gameObject()->FindChild("Live")) disables.push_back(live);
    fadeOutAnim = gameObject()->GetComponent<FadeOut>();
}

// Undoes what End switched off, since a pooled bullet comes back in its ended state. The muzzle
// effect appears where the bullet stands now, so it must be placed before it is enabled.
void myBullet::OnEnable() {
    SpawnEffect(muzzle, transform().position(), transform().rotation());
    flameWait_ = 1;
    for (auto& e : delayedParticles)
        if (ParticleEmitter* p = e.get()) p->SetEmitting(true);
    for (auto& d : disables)
        if (GameObject* g = d.get()) g->SetActive(true);
    isEnded = false;
    endWait_ = 0;
}

// target decides whether a hit lands, while health receives it when there is no range damage.
// Without a target, End plays its effects but deals nothing.
void myBullet::Launch(BEHealth* health, Transform* targetTransform, GameObject* weapon, float dmg,
                      const std::string& tag) {
    thealth = health;
    target = targetTransform ? targetTransform->gameObject() : nullptr;
    parentWeapon = weapon;
    weapon_ = weapon ? weapon->GetComponent<BEWeapon>() : nullptr;
    damage = dmg;
    enemytag = tag;
}

void myBullet::FixedUpdate() {
    Step(Time::deltaTime());
}

void myBullet::Step(float dt) {
    if (isEnded) {
        endWait_ -= dt;
        if (endWait_ <= 0) BEObjectPool::Get().Unspawn(gameObject());
        return;
    }
    switch (bulletType) {
        case bType::projectile:
            // The flight is measured by distance and tests no collisions. At speed 20 and dt 0.02
            // a step is 0.4, so a dis of 1 goes to 0.6, 0.2 and -0.2, and the bullet ends on the
            // third step, slightly past the mark.
            if (dis > 0) {
                const float step = speed * dt;
                transform().setPosition(transform().position() + transform().forward() * step);
                dis -= step;
            }
            if (dis <= 0) End();
            break;
        case bType::lazer:
            End();
            break;
        case bType::flame: {
            GameObject* t = target.get();
            GameObject* w = parentWeapon.get();
            BEWeapon* weapon = LaunchingWeapon(w);
            // It dies with its target or its weapon, and when the weapon turns elsewhere.
            if (!IsAlive(t) || !IsAlive(w) || !weapon || weapon->goTarget.get() != t) {
                End();
                break;
            }
            flameWait_ -= dt;
            // The small tolerance keeps rounding from pushing a tick one step later. Adding 1
            // instead of setting it keeps the overshoot: with dt 0.3 the first tick comes at 1.2
            // seconds and the next wait is 0.8.
            if (flameWait_ <= 1e-6f) {
                flameWait_ += 1;
                applyDamage();
            }
            break;
        }
    }
}

BEWeapon* myBullet::LaunchingWeapon(GameObject* w) {
    // Components are only ever added behind the others, so the first weapon found at launch
    // stays the first while it lives; a flame asks every step, so it is not looked up again.
    BEWeapon* first = weapon_.get();
    // Looks again when the cached weapon is gone, being destroyed or on another object. A null w
    // yields null and clears the cache.
    if (!w || !first || first->isDestroying() || first->gameObject() != w) {
        first = w ? w->GetComponent<BEWeapon>() : nullptr;
        weapon_ = first;
    }
    return first;
}

void myBullet::End() {
    if (isEnded) return;
    // Set before any damage is dealt, so that a call back into End cannot hit twice.
    isEnded = true;
    SpawnEffect(impact, transform().position(), transform().rotation());
    if (IsAlive(target.get())) applyDamage();
    for (auto& e : delayedParticles)
        if (ParticleEmitter* p = e.get()) p->SetEmitting(false);
    for (auto& d : disables)
        if (GameObject* g = d.get()) g->SetActive(false);
    if (FadeOut* f = fadeOutAnim.get()) f->Fade();
    endWait_ = unspawnAfter;
    // Must stay last, as the bullet goes back to the pool here. Longer waits are left to Step.
    if (unspawnAfter <= 0.0001f) BEObjectPool::Get().Unspawn(gameObject());
}

// Without a range the hit goes to the launched health alone. With one, living objects in the
// sphere that carry enemytag and a BEHealth take the full damage, whatever their distance.
void myBullet::applyDamage() {
    if (rangeDamage <= 0) {
        if (BEHealth* h = thealth.get()) h->OnDamage(damage, Vec3(0, 0, 1));
        return;
    }
    const Vec3 here = transform().position();
    static std::vector<Collider*> hits;
    Physics::OverlapSphere(here, rangeDamage, kAllLayers, hits);
    // Copied: a death below can change the world the list came from.
    std::vector<Ref<Collider>> found(hits.begin(), hits.end());
    // The references are checked again on each turn, because an earlier hit may have destroyed a
    // later collider or its object.
    for (auto& r : found) {
        Collider* c = r.get();
        GameObject* go = c ? c->gameObject() : nullptr;
        if (!IsAlive(go) || go->tag() != enemytag) continue;
        if (BEHealth* h = go->GetComponent<BEHealth>()) {
            Vec3 dir = here - go->transform().position();
            // A victim right at the centre has no direction, and normalizing a zero vector would
            // give invalid numbers.
            if (glm::length(dir) > 1e-6f) dir = glm::normalize(dir);
            h->OnDamage(damage, dir);
        }
    }
}

}  // namespace hw
