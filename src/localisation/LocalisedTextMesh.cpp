#include "localisation/LocalisedTextMesh.h"

#include "localisation/Localisation.h"
#include "platform/core/GameObject.h"
#include "platform/render/TextLabel3D.h"
#include "platform/ui/Text.h"

namespace hw {

void LocalisedTextMesh::Start() {
    // World labels are TextLabel3D; without one, an interface text on the object is translated.
    if (TextLabel3D* label = gameObject()->GetComponent<TextLabel3D>())
        label->text = Localisation::GetString(label->text, this);
    else if (Text* t = gameObject()->GetComponent<Text>())
        t->setText(Localisation::GetString(t->text(), this));
}

}  // namespace hw
