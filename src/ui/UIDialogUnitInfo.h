#pragma once
// The troop information panel of the training dialog: slides in over the cards with the troop's
// name, icon, description and values at level 1.
#include <array>

#include "definitions/ProgressInfo.h"
#include "platform/core/Component.h"

namespace hw {

class ArmyType;
class Image;
class Text;
class UIDialogTraining;

class UIDialogUnitInfo : public Component {
    HW_COMPONENT(UIDialogUnitInfo)
  public:
    static UIDialogUnitInfo* instance;

    int unitID = -1;
    ArmyType* at = nullptr;
    UIDialogTraining* scriptUITraining = nullptr;
    Ref<Image> Dialog;
    Ref<Text> textTitle, textLevel, textInfo, textTargets, textHousingSpace, textTrainingTime,
        textMovementSpeed;
    Ref<Image> imgIcon;
    std::array<ProgressInfo, 3> progresses;

    // The panel over `parent` (the training dialog's panel), out of view.
    static UIDialogUnitInfo* Make(GameObject* parent, UIDialogTraining* training);
    static void Show(int unitID);
    void _Show(int unitID);
    void OnButtonBack();
    void OnButtonExit();
    void Awake() override;
};

}  // namespace hw
