#pragma once
// Fades an effect out: every visual under the object keeps its colour for `fadeAfter` seconds
// after the object is switched on, then its opacity eases toward zero at `fadeSpeed` (a share
// per second of what is left). Each activation starts from the colours the visuals had when the
// object first woke, so a pooled effect fades anew every time. Fade() starts at once.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace hw {

class Renderer;

class FadeOut : public Component {
    HW_COMPONENT(FadeOut)
  public:
    float fadeAfter = 1;
    float fadeSpeed = 1;
    bool startfade = false;

    void Fade() { startfade = true; }
    // Opacity of the first visual, for checks (1 when there is none).
    float opacity() const;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void Configure(const Fields& f) override;  // fadeAfter, fadeSpeed

    void Advance(float dt);

  private:
    struct Kept {
        Ref<Renderer> renderer;
        Color start;
    };
    std::vector<Kept> kept_;
    float age_ = 0;
};

}  // namespace hw
