/*
 * Runs tweens as components of one shared holder object, each driving one property of a target
 * from a start to an end value. The static calls create a tween through add and fill in its ends;
 * the caller may then set easing, delay, loops and callbacks. Each frame Update turns elapsed time
 * into a pass ratio, wraps it by loop style, eases it and lets Apply write the value. Callbacks
 * may clear the tween in mid-step, so Update checks cleared_ again after onStart and onUpdate.
 */
#include "ui/BETween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Renderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace hw {
namespace {

// Both add and ClearAll find the holder by this name, so no other object may carry it.
constexpr const char* kHolderName = "BETween";
// Sets how far the back curves swing past their ends. With this value easeInBack stays below 0
// until r is about 0.63, reaching about -0.1; easeOutBack mirrors that above 1.
constexpr float kBack = 1.70158f;

float Cube(float v) {
    return v * v * v;
}

Vec3 RGB(const Color& c) {
    return {c.r, c.g, c.b};
}

}  // namespace

// Each curve gives 0 at r = 0 and 1 at r = 1, which Update relies on to end exactly on a start or
// end value. At r = 0.25 and 0.75 easeInOut gives 0.0625 and 0.9375, slow at the ends, while
// easeOutIn gives 0.4375 and 0.5625, slow in the middle.
float BETween::Ease(BETweenMethod method, float r) {
    switch (method) {
        case BETweenMethod::linear:
            return r;
        case BETweenMethod::easeIn:
            return Cube(r);
        case BETweenMethod::easeOut:
            return Cube(r - 1) + 1;
        case BETweenMethod::easeInOut:
            return r < 0.5f ? 0.5f * Cube(2 * r) : 0.5f * (Cube(2 * r - 2) + 1) + 0.5f;
        case BETweenMethod::easeOutIn:
            return r < 0.5f ? 0.5f * (Cube(2 * r - 1) + 1) : 0.5f * Cube(2 * r - 1) + 0.5f;
        case BETweenMethod::easeInBack:
            return r * r * ((kBack + 1) * r - kBack);
        case BETweenMethod::easeOutBack: {
            float q = r - 1;
            return q * q * ((kBack + 1) * q + kBack) + 1;
        }
    }
    return 0;
}

BETween* BETween::add(GameObject* go, float _duration, BETweenType type) {
    GameObject* holder = GameObject::Find(kHolderName);
    if (!holder) holder = GameObject::Create(kHolderName);
    BETween* t = holder->AddComponent<BETween>();
    // With a null target the references below stay empty: the tween still counts time and calls
    // its callbacks, but Apply writes nothing.
    t->goTarget = go;
    if (go) {
        t->tr = &go->transform();
        t->rt = go->GetComponent<RectTransform>();
        t->canvasGroup = go->GetComponent<CanvasGroup>();
        Graphic* g = go->GetComponent<Image>();
        t->image = g ? g : go->GetComponent<Graphic>();
        t->meshRender = go->GetComponent<Renderer>();
    }
    t->duration = _duration;
    t->type = type;
    return t;
}

// The flag `apply` makes ApplyStart write f once the delay is over; until then the target keeps
// its own value.
BETween* BETween::Make(GameObject* go, float d, BETweenType type, Vec3 f, Vec3 e, bool apply) {
    BETween* t = add(go, d, type);
    t->from = f;
    t->to = e;
    t->current = f;
    t->applyFrom = apply;
    return t;
}

// Looks for components in the same order as Apply, so a tween starts from the property it will
// write. The target is checked first because tr is a plain pointer, valid only while the target
// lives. Without a fitting component, opacity reads as 1, colour as white and the rectangle kinds
// as zero.
Vec3 BETween::CurrentValue(BETweenType kind) const {
    GameObject* go = goTarget.get();
    if (!go) return Vec3(0);
    switch (kind) {
        case BETweenType::position:
            return tr->localPosition();
        case BETweenType::rotation:
            return tr->localEulerAngles();
        case BETweenType::scale:
            return tr->localScale();
        case BETweenType::alpha:
            if (CanvasGroup* cg = canvasGroup.get()) return {cg->alpha, 0, 0};
            if (Graphic* g = image.get()) return {g->color.a, 0, 0};
            if (Renderer* r = meshRender.get()) return {r->GetColor("_TintColor").a, 0, 0};
            return {1, 0, 0};
        case BETweenType::color:
            if (Graphic* g = image.get()) return RGB(g->color);
            if (Renderer* r = meshRender.get()) return RGB(r->GetColor("_TintColor"));
            return {1, 1, 1};
        case BETweenType::active:
            return {go->activeSelf() ? 1.f : 0.f, 0, 0};
        case BETweenType::anchoredPosition3D:
            return rt ? rt->anchoredPosition3D() : Vec3(0);
        case BETweenType::anchoredPosition:
            return rt ? Vec3(rt->anchoredPosition(), 0) : Vec3(0);
        case BETweenType::size:
            return rt ? Vec3(rt->size(), 0) : Vec3(0);
    }
    return Vec3(0);
}

namespace {
// A tween that starts from the target's current value of its kind.
BETween* FromCurrent(GameObject* go, float d, BETweenType type, Vec3 to) {
    BETween* t = BETween::add(go, d, type);
    // The start is read at the call, not when the delay ends, so a change made to the target
    // during the delay is overwritten by the first step.
    t->from = t->current = t->CurrentValue(type);
    t->to = to;
    t->applyFrom = false;
    return t;
}
}  // namespace

BETween* BETween::position(GameObject* go, float d, Vec3 f, Vec3 p) {
    return Make(go, d, BETweenType::position, f, p, true);
}
BETween* BETween::position(GameObject* go, float d, Vec3 p) {
    return FromCurrent(go, d, BETweenType::position, p);
}
// The angles are blended one by one as plain numbers: from 350 to 10 the object turns back through
// 180 rather than 20 degrees forward.
BETween* BETween::rotation(GameObject* go, float d, Vec3 f, Vec3 r) {
    return Make(go, d, BETweenType::rotation, f, r, true);
}
BETween* BETween::rotation(GameObject* go, float d, Vec3 r) {
    return FromCurrent(go, d, BETweenType::rotation, r);
}
BETween* BETween::scale(GameObject* go, float d, Vec3 f, Vec3 s) {
    return Make(go, d, BETweenType::scale, f, s, true);
}
BETween* BETween::scale(GameObject* go, float d, Vec3 s) {
    return FromCurrent(go, d, BETweenType::scale, s);
}
BETween* BETween::alpha(GameObject* go, float d, float f, float a) {
    return Make(go, d, BETweenType::alpha, {f, 0, 0}, {a, 0, 0}, true);
}
BETween* BETween::alpha(GameObject* go, float d, float a) {
    return FromCurrent(go, d, BETweenType::alpha, {a, 0, 0});
}
BETween* BETween::color(GameObject* go, float d, Vec3 f, Vec3 c) {
    return Make(go, d, BETweenType::color, f, c, true);
}
BETween* BETween::color(GameObject* go, float d, Vec3 c) {
    return FromCurrent(go, d, BETweenType::color, c);
}
BETween* BETween::enable(GameObject* go, float d, bool enable) {
    // The start is not applied, but each step still writes a state. Enabling over 0.2 s with
    // linear easing therefore sets the object inactive until the value passes 0.5, after 0.1 s.
    return Make(go, d, BETweenType::active, Vec3(0), {enable ? 1.f : 0.f, 0, 0}, false);
}
BETween* BETween::enable(GameObject* go, float d, bool to, bool enable) {
    // Here `to` is the state at the start and `enable` the state at the end.
    return Make(go, d, BETweenType::active, {to ? 1.f : 0.f, 0, 0}, {enable ? 1.f : 0.f, 0, 0},
                true);
}
BETween* BETween::anchoredPosition(GameObject* go, float d, Vec2 f, Vec2 p) {
    return Make(go, d, BETweenType::anchoredPosition, Vec3(f, 0), Vec3(p, 0), true);
}
BETween* BETween::anchoredPosition(GameObject* go, float d, Vec2 p) {
    return FromCurrent(go, d, BETweenType::anchoredPosition, Vec3(p, 0));
}
BETween* BETween::anchoredPosition3D(GameObject* go, float d, Vec3 f, Vec3 p) {
    return Make(go, d, BETweenType::anchoredPosition3D, f, p, true);
}
BETween* BETween::anchoredPosition3D(GameObject* go, float d, Vec3 p) {
    return FromCurrent(go, d, BETweenType::anchoredPosition3D, p);
}
BETween* BETween::size(GameObject* go, float d, Vec2 f, Vec2 s) {
    return Make(go, d, BETweenType::size, Vec3(f, 0), Vec3(s, 0), true);
}
BETween* BETween::size(GameObject* go, float d, Vec2 s) {
    return FromCurrent(go, d, BETweenType::size, Vec3(s, 0));
}

bool BETween::TargetAlive() const {
    return goTarget.get() != nullptr;
}

void BETween::Apply(const Vec3& v) {
    GameObject* go = goTarget.get();
    if (!go) return;
    // Changes the tint of every renderer on the target, each from its own colour, so opacity and
    // colour can be changed separately.
    auto tint = [&](auto&& change) {
        for (Renderer* r : go->GetComponents<Renderer>())
            r->SetColor("_TintColor", change(r->GetColor("_TintColor")));
    };
    switch (type) {
        case BETweenType::position:
            tr->setLocalPosition(v);
            break;
        case BETweenType::rotation:
            tr->setLocalEulerAngles(v);
            break;
        case BETweenType::scale:
            tr->setLocalScale(v);
            break;
        case BETweenType::alpha:
            if (CanvasGroup* cg = canvasGroup.get())
                cg->alpha = v.x;
            else if (Graphic* g = image.get())
                g->color.a = v.x;
            else if (meshRender)
                tint([&](const Color& c) { return c.WithAlpha(v.x); });
            break;
        case BETweenType::color:
            // Keeps the present opacity, so a colour tween and an alpha tween can run on one
            // target together.
            if (Graphic* g = image.get())
                g->color = Color(v.x, v.y, v.z, g->color.a);
            else if (meshRender)
                tint([&](const Color& c) { return Color(v.x, v.y, v.z, c.a); });
            break;
        case BETweenType::active:
            go->SetActive(v.x > 0.5f);
            break;
        case BETweenType::anchoredPosition3D:
            if (rt) rt->setAnchoredPosition3D(v);
            break;
        case BETweenType::anchoredPosition:
            if (rt) rt->setAnchoredPosition({v.x, v.y});
            break;
        case BETweenType::size:
            if (rt) rt->setSize({v.x, v.y});
            break;
    }
}

void BETween::Clear() {
    // Set at once so that an Update now running stops at its next check and later ones return
    // immediately.
    cleared_ = true;
    GameObject::Destroy(this);
}

void BETween::ClearAll(const GameObject* go) {
    GameObject* holder = GameObject::Find(kHolderName);
    // A null `go` must stop here: it would compare equal to the empty target of each tween whose
    // object is gone, and clear them all.
    if (!holder || !go) return;
    for (BETween* t : holder->GetComponents<BETween>())
        if (t->goTarget.get() == go) t->Clear();
}

void BETween::Awake() {
    // Real time counts from creation, so the first step covers the rest of the creating frame.
    timeDelta = 0;
    timeStart = Time::realtimeSinceStartup();
}

// Returns the real time since the last step, rounded to milliseconds. A gap of 16.7 ms gives a
// step of 17 ms and leaves -0.3 ms in timeActual, so rounding errors do not add up.
float BETween::RealTimeStep() {
    timeCurrent = Time::realtimeSinceStartup();
    timeActual += static_cast<float>(std::max(0.0, timeCurrent - timeStart));
    // Whole milliseconds (halves to even); the rest carries over to the next frame.
    timeDelta =
        static_cast<float>(std::nearbyint(static_cast<double>(timeActual) * 1000.0) * 0.001);
    // Taken off before the cap below, so the time beyond one second is dropped instead of being
    // played in later frames.
    timeActual -= timeDelta;
    if (timeDelta > 1) timeDelta = 1;  // a late frame moves a tween by one second at most
    timeStart = timeCurrent;
    return timeDelta;
}

void BETween::ApplyStart() {
    Started = true;
    if (applyFrom) Apply(from);
    if (onStart) {
        // Calling a copy lets the callback replace or empty onStart without destroying the
        // function that is running. The other two callbacks are called in the same way.
        auto call = onStart;
        call();
    }
}

void BETween::Update() {
    if (cleared_ || finished_) return;
    const float dt = ignoreTimeScale ? RealTimeStep() : Time::deltaTime();

    if (delay > 0) {
        delay -= dt;
        if (delay >= 0) return;
        // For example, a delay with 0.01 s left and a step of 0.03 s starts the first pass at 0.02
        // s.
        timeAge = -delay;  // the overshoot counts as time already played
        ApplyStart();
    } else {
        if (!Started) ApplyStart();
        timeAge += dt;
    }
    if (cleared_) return;

    float ratio = 1;
    if (duration <= 0) {
        // Nothing to animate: the end value now, and done (a mirror loop holds it).
        if (loopStyle != BETweenLoop::mirror) {
            End = true;
            // Drops the remaining passes, so the countdown below reaches 0 and the tween ends in
            // this same step.
            loopCount = std::min(loopCount, 1);
        }
    } else {
        ratio = timeAge / duration;
        if (ratio > 1) {
            // Carries the overshoot into the next pass: with a duration of 0.5 and timeAge 0.6,
            // the ratio 1.2 becomes 0.2 and timeAge 0.1. One step wraps one pass at most; a longer
            // excess stays in timeAge for the following steps.
            ratio -= 1;
            timeAge -= duration;
            if (loopStyle == BETweenLoop::normal) {
                End = true;
            } else if (loopStyle == BETweenLoop::pingpong) {
                // The first wrap turns the motion back, the second turns it forward again and
                // completes the pass, so one loop lasts twice the duration.
                Increase = !Increase;
                if (Increase) End = true;
            }
        }
        if (loopStyle == BETweenLoop::pingpong && !Increase) ratio = 1 - ratio;
        // A frame longer than a pass would otherwise push the value past its ends.
        ratio = math::Clamp01(ratio);
    }

    if (onUpdate) {
        auto call = onUpdate;
        call(ratio);
        if (cleared_) return;
    }

    if (End) {
        End = false;
        --loopCount;
        if (type == BETweenType::active) {
            if (GameObject* go = goTarget.get()) go->SetActive(to.x > 0.5f);
        }
        // After the last pass the wrapped ratio would leave the target slightly into a new pass,
        // so it is replaced by the exact end: 1, or 0 for a ping-pong, which finishes where it
        // began.
        if (loopCount <= 0) ratio = loopStyle == BETweenLoop::pingpong ? 0.f : 1.f;
    }

    const float e = Ease(method, ratio);
    current = from + (to - from) * e;
    Apply(current);

    if (loopCount <= 0) {
        // Set before onFinish, so that a further Update before the component is removed does
        // nothing.
        finished_ = true;
        if (onFinish) {
            auto call = onFinish;
            call();
        }
        GameObject::Destroy(this);
    }
}

}  // namespace hw
