/*
 * Copies one template object across the ground plane along a spiral; Configure must have filled in
 * the template path and grid numbers before Start reads them.
 */
#include "opponents/testbuilder.h"

#include "opponents/SpiralWalk.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace hw {

void testbuilder::Configure(const Fields& fields) {
    fields.Get("prefab", prefab);
    fields.Get("gridlengh", gridlengh);
    fields.Get("gridcount", gridcount);
    fields.Get("gridsize", gridsize);
}

void testbuilder::Start() {
    const GameObject* original = prefab.empty() ? nullptr : Resources::Load(prefab);
    if (!original) {
        Log::Warning("testbuilder: no template \"" + prefab + "\" to lay out");
        return;
    }
    // The counter is the field itself, as the generator's is its budget.
    gridcount = SpiralWalk(gridlengh, gridcount, [&](Vec2i p) {
        // Cells are scaled by gridsize on x and z at height 0, so a cell (2, -1) with the default
        // size 2 lands at (4, 0, -2).
        GameObject::Instantiate(original, Vec3(float(p.x * gridsize), 0.f, float(p.y * gridsize)),
                                Quat(1, 0, 0, 0));
    });
}

}  // namespace hw
