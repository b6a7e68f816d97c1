#pragma once
// Translates the text shown in the world on its own object (a label over a building, a
// TextLabel3D) when the object starts.
#include "platform/core/Component.h"

namespace hw {

class LocalisedTextMesh : public Component {
    HW_COMPONENT(LocalisedTextMesh)
  public:
    void Start() override;
};

}  // namespace hw
