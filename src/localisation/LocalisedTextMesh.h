#pragma once
// Translates the text shown in the world on its own object (a label over a building) when the
// object starts. World labels use the same text component as the interface.
#include "platform/core/Component.h"

namespace hw {

class LocalisedTextMesh : public Component {
    HW_COMPONENT(LocalisedTextMesh)
  public:
    void Start() override;
};

}  // namespace hw
