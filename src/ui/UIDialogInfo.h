#pragma once
// The information dialog of a building: name, level, icon, description and up to three value
// rows.
#include <array>

#include "definitions/ProgressInfo.h"
#include "ui/UIDialogBase.h"

namespace hw {

class Building;
class BuildingType;
class GameObject;
class Image;
class Text;

class UIDialogInfo : public UIDialogBase {
    HW_COMPONENT(UIDialogInfo)
  public:
    static UIDialogInfo* instance;

    Ref<Building> building;
    BuildingType* bt = nullptr;
    Ref<Text> textTitle, textLevel, textInfo;
    Ref<Image> imgIcon;
    std::array<ProgressInfo, 3> progresses;

    // Builds it hidden on the dialog canvas; Show builds it when first opened.
    static UIDialogInfo* Create();
    static void Show(Building* b);
    static void Hide();
    void _Show(Building* b);
    void OnButtonOk();
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace hw
