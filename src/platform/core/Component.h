#pragma once
// Base of everything attached to a scene object. Each frame the loop calls, in this order:
// Start (once, before the first Update), Update, routines and delayed calls, FixedUpdate (once
// per 50 Hz physics step that fell due), LateUpdate; destruction follows at the end of the frame.
// Awake runs when the component first becomes active, OnEnable/OnDisable whenever it turns on
// or off, OnDestroy when it is destroyed after having woken.
#include <functional>
#include <memory>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace hw {

class GameObject;
class Transform;
class Fields;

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
    std::size_t sceneIndex_ = static_cast<std::size_t>(-1);
};

}  // namespace hw

// Inside a component class: gives it Clone() (a field-by-field copy) and its type name.
#define HW_COMPONENT(T)                                                        \
public:                                                                        \
    std::unique_ptr<::hw::Component> Clone() const override {                  \
        return std::make_unique<T>(*this);                                     \
    }                                                                          \
    std::string_view TypeName() const override { return #T; }                  \
                                                                               \
private:
