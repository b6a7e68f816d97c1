#pragma once
// Marks an interface text that shows Persian; the text component shapes and lays out right-to-
// left text itself, so this carries its references only.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"

namespace hw {

class FixPersian : public Component {
    HW_COMPONENT(FixPersian)
  public:
    Ref<Text> TextUI;
    std::string lasttext;
};

}  // namespace hw
