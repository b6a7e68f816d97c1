/*
 * Runs the short-lived looks of a battle. The beam and the timer advance their clocks in
 * FixedUpdate and hand their object to BEObjectPool when time is up, so OnEnable has to set the
 * clock anew each time the object is used again. The muzzle flash has no end of its own and just
 * changes its shape at random.
 */
#include "battle/BattleEffects.h"

#include <algorithm>

#include "battle/BattleRandom.h"
#include "battle/BattleTown.h"
#include "platform/core/BEObjectPool.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/render/LineRenderer.h"

namespace hw {

void BELaser::Configure(const Fields& f) {
    f.Get("distMax", distMax);
    f.Get("laserColor", laserColor);
    f.Get("uvAnimationRate", uvAnimationRate);
}

void BELaser::Awake() {
    if (GameObject* g = gameObject()->FindChild("Line")) line_ = g->GetComponent<LineRenderer>();
    if (GameObject* g = gameObject()->FindChild("Line2")) line2_ = g->GetComponent<LineRenderer>();
}

void BELaser::OnEnable() {
    t_ = 0;
}

void BELaser::FixedUpdate() {
    const float dt = Time::deltaTime();
    const Vec3 from = transform().position();
    const Vec3 fwd = transform().forward();
    constexpr std::uint32_t kTargets =
        LayerBit(battletown::kBuildingLayer) | LayerBit(battletown::kWallLayer) |
        LayerBit(battletown::kGroundUnitLayer) | LayerBit(battletown::kAirUnitLayer);
    RaycastHit hit;
    float length = distMax;
    // Without a hit the beam keeps its full distMax.
    if (Physics::Raycast(from, fwd, distMax, kTargets, hit)) length = hit.distance;
    uvOffset -= uvAnimationRate * dt;
    // Rises by 4 a second, so it reaches 1 after 0.25 s while alpha falls from 0.5 to 0.
    t_ = std::min(1.0f, t_ + 4 * Time::fixedDeltaTime());
    const float alpha = 0.5f * (1 - t_);
    int i = 0;
    // `i` counts only the lines that exist: the first found takes laserColor, the second white, so
    // a lone Line2 is drawn in laserColor.
    for (LineRenderer* l : {line_.get(), line2_.get()}) {
        if (!l) continue;
        l->useWorldSpace = true;
        l->SetPositions({from, from + fwd * length});
        l->SetTextureScale("_MainTex", Vec2(0.01f * length, 1));
        l->SetTextureOffset("_MainTex", uvOffset);
        const Color base = i++ == 0 ? laserColor : Color::White();
        l->SetColor("_TintColor", base.WithAlpha(alpha));
    }
    if (t_ >= 1) BEObjectPool::Get().Unspawn(gameObject());
}

void BEMuzzleFlash::Update() {
    // While time stands still the flash keeps its shape and draws nothing from the visual stream.
    if (Time::timeScale() <= 0.01f) return;
    RandomStream& r = BattleRandom::visual;
    transform().setLocalScale(Vec3(r.Range(0.5f, 1.5f)));
    transform().setLocalRotation(math::Euler(0, 0, r.Range(0.0f, 90.0f)));
}

void unspawnAfter::Configure(const Fields& f) {
    f.Get("aftertime", aftertime);
}

void unspawnAfter::FixedUpdate() {
    left_ -= Time::deltaTime();
    if (left_ <= 0) BEObjectPool::Get().Unspawn(gameObject());
}

}  // namespace hw
