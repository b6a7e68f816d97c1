#pragma once
// Base of everything attached to a scene object. Each frame the loop calls, in this order:
// Start (once, before the first Update), Update, routines and delayed calls, FixedUpdate (once
// per 50 Hz physics step that fell due), LateUpdate; destruction follows at the end of the frame.
// Awake runs when the component first becomes active, OnEnable/OnDisable whenever it turns on
// or off, OnDestroy when it is destroyed after having woken.
#include <array>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace hw {

class GameObject;
class Transform;
class Fields;

// The frame phases the scene walks, and a bit per phase for the hooks a class overrides.
enum class FramePhase : std::size_t { Start = 0, Update, FixedUpdate, LateUpdate, Count };
constexpr unsigned HookBit(FramePhase p) {
    return 1u << static_cast<unsigned>(p);
}
constexpr unsigned kAllHooks = (1u << static_cast<unsigned>(FramePhase::Count)) - 1;

class Component : public Object {
  public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    bool isActiveAndEnabled() const;
    bool isDestroying() const { return destroying_; }

    // Takes this component out of a frame phase for the rest of its life in the scene: its
    // hook there only serves another kind of scene, so walking it each frame is wasted.
    void LeavePhase(FramePhase p);
    // Keeps this component's place in a phase's walk but skips it there until it is made busy
    // again: for a hook that has nothing to do most of the time (a health bar not shown).
    void SetIdleIn(FramePhase p, bool idle);

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The application went to the background (true) or came back (false).
    virtual void OnApplicationPause(bool /*paused*/) {}

    // Field values from a template file (name → text); called before Awake.
    virtual void Configure(const Fields&) {}
    // A copy of this component for cloning a tree; components declare it with HW_COMPONENT.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }
    virtual std::string_view TypeName() const { return "Component"; }
    // The frame hooks (HookBit) this object's class overrides; the scene walks a phase over
    // the components that have its hook only. HW_COMPONENT works it out from the class; a
    // class without it is taken to have all of them.
    virtual unsigned Hooks() const { return kAllHooks; }

    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Delayed calls on scaled time, cancelled with the component.
    InvokeId Invoke(std::function<void()> fn, float delay);
    InvokeId InvokeRepeating(std::function<void()> fn, float first, float period);
    void CancelInvoke(InvokeId id);
    void CancelInvoke();  // all of this component
    bool IsInvoking() const;

  private:
    friend class GameObject;
    friend class Scene;
    friend struct ComponentLifecycle;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnableCalled_ = false;  // OnEnable ran and OnDisable has not
    bool destroying_ = false;
    unsigned hooks_ = 0;  // taken when the component enters the scene
    unsigned idle_ = 0;   // HookBits of the phases it is idle in
    std::size_t sceneIndex_ = static_cast<std::size_t>(-1);
    // Place in each of the scene's phase lists (none: not in it).
    std::array<std::size_t, static_cast<std::size_t>(FramePhase::Count)> phaseIndex_ = [] {
        std::array<std::size_t, static_cast<std::size_t>(FramePhase::Count)> a;
        a.fill(static_cast<std::size_t>(-1));
        return a;
    }();
};

namespace detail {
// True when some class between Component and T declares the hook named by `member` (an
// override that only calls its base counts: it is called). A name T cannot take the address
// of plainly (overloaded, hidden, out of reach) counts as declared: it is called as before.
#define HW_DECLARES_HOOK(T, member)                                                    \
    [] {                                                                               \
        if constexpr (requires { &T::member; })                                        \
            return !std::is_same_v<decltype(&T::member), void (::hw::Component::*)()>; \
        else                                                                           \
            return true;                                                               \
    }()

template <class T>
unsigned HooksOf(const Component* self) {
    // A subclass that did not declare HW_COMPONENT itself may override what T does not.
    if (typeid(*self) != typeid(T)) return kAllHooks;
    unsigned h = 0;
    if (HW_DECLARES_HOOK(T, Start)) h |= HookBit(FramePhase::Start);
    if (HW_DECLARES_HOOK(T, Update)) h |= HookBit(FramePhase::Update);
    if (HW_DECLARES_HOOK(T, FixedUpdate)) h |= HookBit(FramePhase::FixedUpdate);
    if (HW_DECLARES_HOOK(T, LateUpdate)) h |= HookBit(FramePhase::LateUpdate);
    return h;
}
#undef HW_DECLARES_HOOK
}  // namespace detail

}  // namespace hw

// Inside a component class: gives it Clone() (a field-by-field copy) and its type name.
#define HW_COMPONENT(T)                                       \
  public:                                                     \
    std::unique_ptr<::hw::Component> Clone() const override { \
        return std::make_unique<T>(*this);                    \
    }                                                         \
    std::string_view TypeName() const override {              \
        return #T;                                            \
    }                                                         \
    unsigned Hooks() const override {                         \
        return ::hw::detail::HooksOf<T>(this);                \
    }                                                         \
                                                              \
  private:
