/*
 * Combines the group settings in force at an object. The static queries share one walk up through
 * the parents, folding each enabled group into a product or a logical and, so an object under no
 * group gets 1 or true.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"

namespace hw {

void CanvasGroup::Configure(const Fields& f) {
    f.Get("alpha", alpha);
    f.Get("interactable", interactable);
    f.Get("blocksRaycasts", blocksRaycasts);
    f.Get("ignoreParentGroups", ignoreParentGroups);
}

namespace {
// Walks the groups from `go` upwards until one ignores its parents.
template <class F>
void ForGroups(const GameObject* go, F&& f) {
    for (const GameObject* g = go; g; g = g->parent()) {
        bool stop = false;
        for (auto* group : g->GetComponents<CanvasGroup>()) {
            if (!group->enabled()) continue;
            f(*group);
            stop = stop || group->ignoreParentGroups;
        }
        // Tested after the object's whole list, so its other groups still count. Alpha 0.5 under
        // 0.5 gives 0.25, or 0.5 if the lower group ignores its parents.
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::AlphaAt(const GameObject* go) {
    float a = 1;
    ForGroups(go, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::InteractableAt(const GameObject* go) {
    bool on = true;
    ForGroups(go, [&](const CanvasGroup& g) { on = on && g.interactable; });
    return on;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject* go) {
    bool on = true;
    ForGroups(go, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
    return on;
}

}  // namespace hw
