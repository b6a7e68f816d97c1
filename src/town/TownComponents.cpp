/*
 * One call registers the render components, then the town's own classes, each under a string key.
 */
#include "town/TownComponents.h"

#include "grid/BEGround.h"
#include "grid/BEWorkerManager.h"
#include "platform/core/Resources.h"
#include "platform/render/RenderComponents.h"
#include "town/Building.h"
#include "town/SceneTown.h"

namespace hw {

void RegisterTownComponents() {
    // The building templates are drawn with these.
    RegisterRenderComponents();
    // The keys are plain strings, so renaming a C++ class does not change the name that templates
    // must use.
    ComponentRegistry::Register<Building>("Building");
    ComponentRegistry::Register<BEGround>("BEGround");
    ComponentRegistry::Register<BEWorkerManager>("BEWorkerManager");
    ComponentRegistry::Register<SceneTown>("SceneTown");
}

}  // namespace hw
