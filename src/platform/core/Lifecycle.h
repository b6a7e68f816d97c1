#pragma once
// Engine-internal: the hook sequence of a component as its activity changes.
#include "platform/core/Component.h"

namespace hw {

struct ComponentLifecycle {
    // Awake on first activity, then OnEnable when the component is enabled and active.
    static void Activate(Component* c);
    // OnDisable (when OnEnable ran) and its routines stop.
    static void Deactivate(Component* c);
    // OnDisable, OnDestroy (when it woke), routines and delayed calls dropped.
    static void Teardown(Component* c);
    static bool started(const Component* c) { return c->started_; }
    static void markStarted(Component* c) { c->started_ = true; }
    static std::size_t& sceneIndex(Component* c) { return c->sceneIndex_; }
    static void setDestroying(Component* c) { c->destroying_ = true; }
};

}  // namespace hw
