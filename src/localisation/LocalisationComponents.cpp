#include "localisation/LocalisationComponents.h"

#include "localisation/FixPersian.h"
#include "localisation/Lang.h"
#include "localisation/LocalisedTextMesh.h"
#include "localisation/LocalisedUIInChildren.h"
#include "localisation/LocalisedUIText.h"
#include "platform/core/Resources.h"

namespace hw {

void RegisterLocalisationComponents() {
    ComponentRegistry::Register<Lang>("Lang");
    ComponentRegistry::Register<LocalisedUIText>("LocalisedUIText");
    ComponentRegistry::Register<LocalisedTextMesh>("LocalisedTextMesh");
    ComponentRegistry::Register<LocalisedUIInChildren>("LocalisedUIInChildren");
    ComponentRegistry::Register<FixPersian>("FixPersian");
}

}  // namespace hw
