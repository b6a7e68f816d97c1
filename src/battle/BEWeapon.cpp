/*
 * Times and launches the shots of one weapon at the target AimWeapons gave it. Each fixed step
 * notices a changed target and fetches its health, opens a firing window when the period has
 * passed, and runs the countdown while the window is open. When the countdown ends, a pooled shot
 * is spawned at the muzzle and launched with its flight distance and damage.
 */
#include "battle/BEWeapon.h"

#include <cmath>

#include "battle/BEHealth.h"
#include "battle/BattleRandom.h"
#include "battle/myBullet.h"
#include "platform/core/BEObjectPool.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/MuzzlePoint.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"

namespace hw {

void AimWeapons(const std::vector<Ref<BEWeapon>>& weapons, GameObject* target) {
    // Most calls repeat the aim of the step before; a handle is only made for a change.
    for (const Ref<BEWeapon>& w : weapons)
        if (BEWeapon* weapon = w.get(); weapon && weapon->goTarget.get() != target)
            weapon->goTarget = target;
}

void BEWeapon::Configure(const Fields& f) {
    f.Get("bulletPrefab", bulletPrefab);
    f.Get("frequency", frequency);
    // Step counts waitToFire down, so the template's value is kept apart to restore it after each
    // countdown.
    if (f.Get("waitToFire", waitToFire)) firstWaitTofire = waitToFire;
    f.Get("damage", damage);
    f.Get("fireOnce", fireOnce);
    f.Get("minesdis", minesdis);
    f.Get("weponNumber", weponNumber);
}

void BEWeapon::Awake() {
    spawnScript = gameObject()->GetComponentInParent<MuzzlePoint>();
}

void BEWeapon::FixedUpdate() {
    Step(Time::deltaTime());
}

void BEWeapon::Step(float dt) {
    // The clock also runs without a target, so a weapon idle for longer than its period opens a
    // window on the first step with a new one.
    clock_ += dt;
    GameObject* target = goTarget.get();
    if (!IsAlive(target)) return;
    // 2. A new target.
    if (target != lasttarget.get()) {
        lasttarget = target;
        if (fireOnce) doFireOnce = true;
        thealth = target->GetComponent<BEHealth>();
    }
    if (!thealth) return;
    // 3. Firing window.
    if (frequency > 0 && clock_ > lastFireTime + 1.0 / frequency) {
        // Marks the opening of the window, not the shot. With frequency 2 a window opens after
        // more than 0.5 seconds; with waitToFire 0.25 and steps of 0.1 the shot leaves on the
        // third step, counting the opening one.
        lastFireTime = clock_;
        canFire = true;
    } else if (!canFire && !doFireOnce) {
        return;
    }
    // 4. Countdown.
    doFireOnce = false;
    waitToFire -= dt;
    if (waitToFire > 0) return;
    // 5. Fire.
    canFire = false;
    // Restored before the flame check, so a burning flame uses up the window without a shot.
    waitToFire = firstWaitTofire;
    // A flame burns on until its target changes; a second one would only pile up.
    if (myBullet* burning = flame.get();
        burning && !burning->isEnded && burning->gameObject()->activeInHierarchy())
        return;
    const GameObject* tmpl = Resources::Load(bulletPrefab);
    if (!tmpl) return;
    const Vec3 muzzle = spawnScript ? spawnScript->GetPoint(weponNumber) : transform().position();
    GameObject* shot = BEObjectPool::Get().Spawn(tmpl, muzzle, transform().rotation());
    ++shotsFired;
    myBullet* bullet = shot ? shot->GetComponent<myBullet>() : nullptr;
    if (!bullet) return;
    // 6. How far it flies.
    const Vec3 me = transform().position(), them = target->transform().position();
    if (me != lastMyPos || them != lastTarPos) {
        lastMyPos = me;
        lastTarPos = them;
        tdistance =
            std::sqrt((them.x - me.x) * (them.x - me.x) + (them.z - me.z) * (them.z - me.z));
    }
    // The random part only shortens the flight: at distance 6 with minesdis 1, dis falls between
    // 4.2 and 5.
    bullet->dis = tdistance + BattleRandom::rules.Range(-0.8f, 0.0f) - minesdis;
    // 7. What it is for.
    bullet->Launch(thealth.get(), &target->transform(), gameObject(), damage, target->tag());
    if (bullet->bulletType == bType::flame) flame = bullet;
}

}  // namespace hw
