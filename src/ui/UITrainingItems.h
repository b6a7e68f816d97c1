#pragma once
// The parts of the training dialog: a troop card (press and hold to queue) and a queue entry
// (tap to take one back).
#include "platform/ui/Selectable.h"

namespace hw {

class ArmyDef;
class ArmyType;
class Building;
class Image;
class Text;
class UIDialogTraining;
struct GenQueItem;

class UIUnitItem : public Selectable {
    HW_COMPONENT(UIUnitItem)
  public:
    UIDialogTraining* uiTraining = nullptr;
    int unitID = 0;
    ArmyType* at = nullptr;
    ArmyDef* ad = nullptr;
    Ref<Building> bd;
    bool mouseDown = false;
    float timeMouseDown = 0, fInc = 0, fCurrent = 0;
    Ref<Image> UnitIcon, PriceIcon;
    Ref<Text> Price, Level, Count;
    Ref<Text> UnitName;  // the troop's name, so a card is known without its "i" panel

    static UIUnitItem* Make(GameObject* parent, Vec2 position);
    void Init(UIDialogTraining* _uiTraining, int _unitID, Building* _bd);
    void checktobuy();
    void OnButtonInfo();
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void Update() override;
};

class UIUnitQueItem : public Selectable {
    HW_COMPONENT(UIUnitQueItem)
  public:
    UIDialogTraining* uiTraining = nullptr;
    bool Initialized = false;
    Ref<Building> barracks;
    int unitID = -1;
    Ref<Image> UnitIcon, Progress;
    Ref<GameObject> goProgress;
    Ref<Text> Count, TimeLeft;

    static UIUnitQueItem* Make(GameObject* parent, Vec2 position);
    void Init(UIDialogTraining* _uiTraining, GenQueItem& _item);
    // The barracks' entry this shows; none once it is gone.
    GenQueItem* item() const;
    void OnButtonClicked();
    void OnPointerClick(const PointerEventData&) override { OnButtonClicked(); }
    void Update() override;
};

}  // namespace hw
