#include "localisation/LocalisedUIText.h"

#include "localisation/Localisation.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace hw {

void LocalisedUIText::Start() {
    if (Text* t = gameObject()->GetComponent<Text>())
        t->setText(Localisation::GetString(t->text(), this));
}

}  // namespace hw
