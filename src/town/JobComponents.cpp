/*
 * Ties seven component classes to the name strings the component registry knows them by; each
 * string repeats its class name, so renaming a class must leave the string alone while templates
 * still use it.
 */
#include "town/JobComponents.h"

#include "battle/BEUnit.h"
#include "battle/BEUnitManager.h"
#include "grid/BEWorker.h"
#include "grid/BEWorkerManager.h"
#include "platform/core/Resources.h"
#include "town/JobLabel.h"
#include "town/UICollect.h"

namespace hw {

void RegisterJobComponents() {
    ComponentRegistry::Register<BEWorker>("BEWorker");
    ComponentRegistry::Register<BEWorkerManager>("BEWorkerManager");
    ComponentRegistry::Register<BEUnit>("BEUnit");
    ComponentRegistry::Register<BEUnitManager>("BEUnitManager");
    ComponentRegistry::Register<LabelPanel3D>("LabelPanel3D");
    ComponentRegistry::Register<LabelGroup>("LabelGroup");
    ComponentRegistry::Register<UICollect>("UICollect");
}

}  // namespace hw
