#pragma once
// One row of an information panel: icon, text, a back bar (the next level's value) and a front
// bar (the current value). The dialog that owns the row fills the references.
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace hw {

struct ProgressInfo {
    Ref<GameObject> gameObject;
    Ref<Image> imageIcon;
    Ref<Text> textInfo;
    Ref<Image> imageMiddle;
    Ref<Image> imageFront;
};

}  // namespace hw
