#pragma once
// Tweens: animate a scene object's position, rotation, scale, opacity, colour, activity or
// interface rectangle over time, fire and forget.
//
//   BETween* t = BETween::scale(panel, 0.2f, Vec3(0.7f), Vec3(1));  // start applied next step
//   t->method = BETweenMethod::easeOutBack;
//   t->delay = 0.1f;                                  // set before the next frame
//   t->onFinish = [] { /* … */ };
//   BETween::alpha(dialog, 0.2f, 1, 0);               // group opacity, else image, else tint
//   BETween::enable(root, 0.01f, false)->delay = 0.3f;  // switch off after 0.3 s
//   BETween* pulse = BETween::scale(button, 0.5f, Vec3(1), Vec3(1.1f));
//   pulse->loopStyle = BETweenLoop::pingpong;
//   pulse->loopCount = 100000;
//   pulse->Clear();                                   // stops it where it is, no onFinish
//
// Every tween is a component of the one holder object "BETween" (created on demand), never of
// its target, so a tween keeps running while its target is inactive and can switch it back on.
// A target destroyed mid-tween is simply no longer written to; the tween still finishes.
// Tweens run on real time by default (ignoreTimeScale), stepped in whole milliseconds and never
// more than one second a frame; with ignoreTimeScale false they run on the scaled frame time.
// A tween created during a frame takes its first step in the next frame. A duration of 0 (or
// less) applies the end value in that first step (for a ping-pong, the start value it returns
// to) and ends the tween, whatever its loop count; a mirror loop then holds the end value.
// Calls taking no start value start from the target's current value and do not apply a start.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace hw {

class GameObject;
class Transform;
class RectTransform;
class Graphic;
class CanvasGroup;
class Renderer;

enum class BETweenType {
    position = 0,
    rotation = 1,
    scale = 2,
    alpha = 3,
    color = 4,
    active = 5,
    anchoredPosition3D = 6,
    anchoredPosition = 7,
    size = 8
};

enum class BETweenMethod {
    linear = 0,
    easeIn = 1,
    easeOut = 2,
    easeInOut = 3,
    easeOutIn = 4,
    easeInBack = 5,
    easeOutBack = 6
};

enum class BETweenLoop { normal = 0, pingpong = 1, mirror = 2 };

class BETween : public Component {
    HW_COMPONENT(BETween)
  public:
    BETweenType type = BETweenType::position;
    BETweenMethod method = BETweenMethod::linear;
    int loopCount = 1;  // passes left (a ping-pong pass is forward and back)
    BETweenLoop loopStyle = BETweenLoop::normal;
    float delay = 0;     // seconds before the first pass
    float duration = 0;  // seconds of one pass (one direction of a ping-pong)
    bool ignoreTimeScale = true;
    std::function<void()> onStart;        // after the start value was applied
    std::function<void(float)> onUpdate;  // each step, the pass ratio before easing
    std::function<void()> onFinish;       // after the last value, before removal

    Ref<GameObject> goTarget;
    Transform* tr = nullptr;  // valid while goTarget is alive
    Ref<RectTransform> rt;
    Ref<Graphic> image;  // the target's image (or text): opacity and colour
    Ref<CanvasGroup> canvasGroup;
    Ref<Renderer> meshRender;

    Vec3 from{0}, to{0}, current{0};
    // Real-time bookkeeping; the clock readings are doubles so that hours of play keep
    // millisecond steps.
    double timeCurrent = 0, timeStart = 0;
    float timeDelta = 0, timeActual = 0;
    float timeAge = 0;  // seconds into the current pass
    bool Increase = true;
    bool Started = false;
    bool End = false;
    bool applyFrom = false;

    // The common step of every creation call: a new tween on the holder for `go`.
    static BETween* add(GameObject* go, float _duration, BETweenType type);

    static BETween* position(GameObject* go, float _duration, Vec3 _from, Vec3 _pos);
    static BETween* position(GameObject* go, float _duration, Vec3 _pos);
    static BETween* rotation(GameObject* go, float _duration, Vec3 _from, Vec3 _rot);
    static BETween* rotation(GameObject* go, float _duration, Vec3 _rot);
    static BETween* scale(GameObject* go, float _duration, Vec3 _from, Vec3 _scale);
    static BETween* scale(GameObject* go, float _duration, Vec3 _scale);
    static BETween* alpha(GameObject* go, float _duration, float _from, float _alpha);
    static BETween* alpha(GameObject* go, float _duration, float _alpha);
    static BETween* color(GameObject* go, float _duration, Vec3 _from, Vec3 _color);
    static BETween* color(GameObject* go, float _duration, Vec3 _color);
    // Active from 0 to (enable ? 1 : 0), start not applied: enable(go, 0.01, false) with a
    // delay switches the object off once the delay has run out.
    static BETween* enable(GameObject* go, float _duration, bool enable);
    static BETween* enable(GameObject* go, float _duration, bool to, bool enable);
    static BETween* anchoredPosition(GameObject* go, float _duration, Vec2 _from, Vec2 _pos);
    static BETween* anchoredPosition(GameObject* go, float _duration, Vec2 _pos);
    static BETween* anchoredPosition3D(GameObject* go, float _duration, Vec3 _from, Vec3 _pos);
    static BETween* anchoredPosition3D(GameObject* go, float _duration, Vec3 _pos);
    static BETween* size(GameObject* go, float _duration, Vec2 _from, Vec2 _size);
    static BETween* size(GameObject* go, float _duration, Vec2 _size);

    // Removes this tween at once: no further value, no onFinish.
    void Clear();
    // Clears every tween that targets `go`.
    static void ClearAll(const GameObject* go);
    bool cleared() const { return cleared_; }

    // The eased value of ratio r.
    static float Ease(BETweenMethod method, float r);
    // The target's current value of a kind (what the calls without a start begin from).
    Vec3 CurrentValue(BETweenType kind) const;
    void Apply(const Vec3& v);

    void Awake() override;
    void Update() override;

  private:
    static BETween* Make(GameObject* go, float d, BETweenType t, Vec3 f, Vec3 e, bool apply);
    float RealTimeStep();
    void ApplyStart();
    bool TargetAlive() const;

    bool cleared_ = false;
    bool finished_ = false;
};

}  // namespace hw
