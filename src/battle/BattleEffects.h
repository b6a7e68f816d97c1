#pragma once
// The small visual parts of shots and effects: the fading beam, the flickering muzzle flash, and
// the timer that gives a spent effect back to the pool. None of them changes what happens in a
// battle; their randomness comes from the battle's visual stream.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace hw {

class LineRenderer;

// A beam from the object along its forward axis to the first thing it meets (or distMax),
// fading out over a quarter second, then back to the pool. Its lines are the children "Line"
// and "Line2".
class BELaser : public Component {
    HW_COMPONENT(BELaser)
  public:
    float distMax = 200;
    Color laserColor{1, 0.2f, 0.2f, 1};
    Vec2 uvAnimationRate{1, 0};
    Vec2 uvOffset{0, 0};

    void Configure(const Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;

  private:
    Ref<LineRenderer> line_, line2_;
    float t_ = 0;
};

// Scale 0.5 … 1.5 and a turn of 0 … 90° about its forward axis every frame.
class BEMuzzleFlash : public Component {
    HW_COMPONENT(BEMuzzleFlash)
  public:
    void Update() override;
};

// Gives its object back to the pool `aftertime` seconds after each activation.
class unspawnAfter : public Component {
    HW_COMPONENT(unspawnAfter)
  public:
    float aftertime = 2;
    void Configure(const Fields& f) override;
    void OnEnable() override { left_ = aftertime; }
    void FixedUpdate() override;

  private:
    float left_ = 0;
};

}  // namespace hw
