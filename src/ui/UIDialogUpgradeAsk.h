#pragma once
// The upgrade dialog: the next level's values beside the current ones, its price and
// construction time (or the town-hall level it needs), and buttons to upgrade with a builder or
// at once for Gems.
#include <array>

#include "definitions/ProgressInfo.h"
#include "ui/UIDialogBase.h"

namespace hw {

class Building;
class BuildingDef;
class BuildingType;
class GameObject;
class Image;
class Text;

class UIDialogUpgradeAsk : public UIDialogBase {
    HW_COMPONENT(UIDialogUpgradeAsk)
  public:
    static UIDialogUpgradeAsk* instance;

    Ref<Building> building;
    BuildingType* bt = nullptr;
    BuildingDef* bdNext = nullptr;
    bool Available = true;
    bool TownLevelOk = true;
    Ref<Text> textTitle, NoteInfo, textBuildTime, Price, PriceGem;
    Ref<Image> imgIcon, PriceIcon;
    Ref<GameObject> goNote, goNormal;
    std::array<ProgressInfo, 3> progresses;
    int GemCount = 0;
    bool canclick = true;

    // Builds it hidden on the dialog canvas; Show builds it when first opened.
    static UIDialogUpgradeAsk* Create();
    static void Show(Building* b);
    static void Hide();
    void _Show(Building* b);
    void OnButtonOk();
    void OnButtonInstant();
    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void Update() override;
};

}  // namespace hw
