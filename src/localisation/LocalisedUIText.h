#pragma once
// Translates the interface text on its own object when the object starts: the text it carries
// is taken as an id.
#include "platform/core/Component.h"

namespace hw {

class LocalisedUIText : public Component {
    HW_COMPONENT(LocalisedUIText)
  public:
    void Start() override;
};

}  // namespace hw
