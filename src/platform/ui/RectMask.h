#pragma once
// Clips everything below this element to its rectangle, for drawing and for pointer hits
// (the viewport of a scroll view).
#include "platform/core/Component.h"

namespace hw {

class RectMask : public Component {
    HW_COMPONENT(RectMask)
};

}  // namespace hw
