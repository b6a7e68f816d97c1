#include "localisation/LocalisedTextMesh.h"

#include "localisation/Localisation.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace hw {

void LocalisedTextMesh::Start() {
    if (Text* t = gameObject()->GetComponent<Text>())
        t->setText(Localisation::GetString(t->text(), this));
}

}  // namespace hw
