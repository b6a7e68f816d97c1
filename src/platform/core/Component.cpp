/*
 * Runs the lifecycle hooks of a component and forwards its routines and delayed calls to the
 * engine's scheduler under its own pointer. Activate wakes and enables, Deactivate undoes the
 * enabling, and Teardown ends both; the flags awoken_ and onEnableCalled_ keep a hook from running
 * twice in a row. Disabling stops routines but not delayed calls, which last until they are
 * cancelled or the component is torn down.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Scene.h"

namespace hw {

void ComponentLifecycle::Activate(Component* c) {
    GameObject* go = c->owner_;
    if (!go || !go->scene() || c->destroying_) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    // Checked only after Awake, which may itself disable the component, switch its object off or
    // destroy it. A disabled component still wakes, but gets no OnEnable.
    if (c->enabled_ && !c->onEnableCalled_ && go->activeInHierarchy() && !c->destroying_) {
        // Set before the hook runs, so an OnEnable that disables its own component gets a matching
        // OnDisable.
        c->onEnableCalled_ = true;
        go->scene()->NoteWalkable(c);
        c->OnEnable();
    }
}

void ComponentLifecycle::Deactivate(Component* c) {
    if (!c->onEnableCalled_) return;
    c->onEnableCalled_ = false;
    if (c->owner_ && c->owner_->scene()) c->owner_->scene()->NoteWalkable(c);
    c->OnDisable();
    if (Engine* e = Engine::current()) e->scheduler().StopAll(c);
}

void ComponentLifecycle::Teardown(Component* c) {
    // Set first, so that nothing in OnDisable or OnDestroy can activate the component again or
    // start a routine on it.
    c->destroying_ = true;
    Deactivate(c);
    if (c->awoken_) {
        c->awoken_ = false;
        c->OnDestroy();
    }
    if (Engine* e = Engine::current()) {
        // Repeated after OnDestroy because Deactivate may have returned early, and because Invoke
        // does not check the state, so the hook could have added calls.
        e->scheduler().StopAll(c);
        e->scheduler().CancelAll(c);
    }
}

// Only the enabled flag is taken over. Owner, lifecycle flags and scene indices keep their
// defaults, so a clone starts unowned, unregistered and not yet awake.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() {
    // Normally unregistered by its teardown; one added under an already torn-down part of a
    // dying tree (by an OnDestroy) is deleted with that tree and must not stay in the walk.
    if (sceneIndex_ != static_cast<std::size_t>(-1) && owner_ && owner_->scene())
        owner_->scene()->Unregister(this);
}

Transform& Component::transform() const { return owner_->transform(); }

void Component::LeavePhase(FramePhase p) {
    hooks_ &= ~HookBit(p);
    if (owner_ && owner_->scene()) owner_->scene()->LeavePhase(this, p);
}

void Component::SetIdleIn(FramePhase p, bool idle) {
    const unsigned bit = HookBit(p);
    // An unchanged state returns early and leaves the scene alone. Update, for example, is bit 1,
    // so its mask is 2.
    if (((idle_ & bit) != 0) == idle) return;
    idle_ = idle ? idle_ | bit : idle_ & ~bit;
    if (owner_ && owner_->scene()) owner_->scene()->NoteWalkable(this);
}

void Component::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    // With an inactive owner only the flag changes; Activate reads it when it next runs.
    if (!owner_ || !owner_->scene() || !owner_->activeInHierarchy()) return;
    if (e)
        ComponentLifecycle::Activate(this);
    else
        ComponentLifecycle::Deactivate(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy() && !destroying_;
}

RoutineId Component::StartRoutine(Routine routine) {
    if (!isActiveAndEnabled() || !owner_->scene()) return 0;  // inactive owners run no routines
    return Engine::Get().scheduler().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    // Stopping and cancelling do nothing without an engine, whereas starting goes through
    // Engine::Get.
    if (Engine* e = Engine::current()) e->scheduler().Stop(id);
}

void Component::StopAllRoutines() {
    if (Engine* e = Engine::current()) e->scheduler().StopAll(this);
}

InvokeId Component::Invoke(std::function<void()> fn, float delay) {
    Engine& e = Engine::Get();
    // The period of -1 tells a single call from a repeating one, which is always given a period
    // above zero.
    return e.scheduler().Invoke(this, std::move(fn), e.time().time + delay, -1.0);
}

InvokeId Component::InvokeRepeating(std::function<void()> fn, float first, float period) {
    Engine& e = Engine::Get();
    // At time 10 with first 2, the first call is due at 12. A zero or negative period becomes
    // 0.0001 s, so it is not taken for a single call.
    return e.scheduler().Invoke(this, std::move(fn), e.time().time + first,
                                period > 0 ? period : 0.0001);
}

void Component::CancelInvoke(InvokeId id) {
    if (Engine* e = Engine::current()) e->scheduler().Cancel(id);
}

void Component::CancelInvoke() {
    if (Engine* e = Engine::current()) e->scheduler().CancelAll(this);
}

bool Component::IsInvoking() const {
    Engine* e = Engine::current();
    return e && e->scheduler().HasInvokes(this);
}

}  // namespace hw
