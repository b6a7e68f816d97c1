/*
 * Registers TBDatabase and BETime with the component registry, each under its class name as the
 * key.
 */
#include "definitions/DefinitionComponents.h"

#include "definitions/TBDatabase.h"
#include "platform/core/Resources.h"
#include "town/BETime.h"

namespace hw {

void RegisterDefinitionComponents() {
    ComponentRegistry::Register<TBDatabase>("TBDatabase");
    ComponentRegistry::Register<BETime>("BETime");
}

}  // namespace hw
