/*
 * Fades the renderers found at Awake by lowering their alpha on each update. Awake stores their
 * colours, OnEnable restores them and restarts the clock, and Advance waits for the delay or an
 * early Fade() before easing. Renderers that no longer exist are skipped through their Ref.
 */
#include "platform/render/FadeOut.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Renderer.h"

namespace hw {

void FadeOut::Awake() {
    kept_.clear();
    for (Renderer* r : gameObject()->GetComponentsInChildren<Renderer>(true))
        kept_.push_back({r, r->color()});
}

void FadeOut::OnEnable() {
    startfade = false;
    age_ = 0;
    for (Kept& k : kept_)
        if (Renderer* r = k.renderer.get()) r->setColor(k.start);
}

void FadeOut::Update() {
    Advance(Time::deltaTime());
}

void FadeOut::Advance(float dt) {
    age_ += dt;
    if (!startfade && age_ >= fadeAfter) startfade = true;
    if (!startfade || fadeSpeed == 0) return;
    // At speed 2 and a step of 0.1 s, t is 0.2, so opacity goes 1, 0.8, 0.64.
    const float t = math::Clamp01(fadeSpeed * dt);
    for (Kept& k : kept_)
        if (Renderer* r = k.renderer.get()) {
            Color c = r->color();
            if (c.a <= 0) continue;
            c.a = math::Lerp(c.a, 0, t);
            // Easing alone would only approach zero, so a remainder below about 1/255 is cut off.
            if (c.a < 0.004f) c.a = 0;
            r->setColor(c);
        }
}

float FadeOut::opacity() const {
    for (const Kept& k : kept_)
        if (Renderer* r = k.renderer.get()) return r->color().a;
    return 1;
}

void FadeOut::Configure(const Fields& f) {
    f.Get("fadeAfter", fadeAfter);
    f.Get("fadeSpeed", fadeSpeed);
}

}  // namespace hw
