#pragma once
// The training dialog of a barracks: a card per troop type (press to queue one and pay, hold to
// keep queueing faster and faster), the barracks' queue right to left (tap an entry to take one
// back for its price), housing in training, how full the camps are, the time until the queue is
// done and its Gem price to finish at once.
#include <string>
#include <vector>

#include "ui/UIDialogBase.h"

namespace hw {

class Building;
class BuildingDef;
class BuildingType;
class RectTransform;
class Text;
class UIDialogUnitInfo;
class UIUnitItem;
class UIUnitQueItem;
struct GenQueItem;

class UIDialogTraining : public UIDialogBase {
    HW_COMPONENT(UIDialogTraining)
  public:
    static UIDialogTraining* instance;

    Ref<Building> building;
    BuildingType* bt = nullptr;
    BuildingDef* bd = nullptr;
    Ref<Text> TrainingInfo, CapacityInfo, TimeLeft, GemCount;
    Ref<GameObject> goAllCampFull;
    Ref<RectTransform> rtUnitQueList, rtUnitList;
    Ref<UIDialogUnitInfo> scriptUnitInfo;
    std::vector<Ref<UIUnitQueItem>> queItems;
    bool TrainingEnabled = true;
    std::vector<Ref<Text>> countItems;

    // Builds it hidden on the dialog canvas; Show builds it when first opened.
    static UIDialogTraining* Create();
    static void Show(Building* b);
    static void Hide();
    void _Show(Building* b);
    void OnButtonOk();
    bool UnitGenAdd(int unitID);
    void UnitGenRemove(UIUnitQueItem& entry);
    void UnitGenRemoveByBuilding(Building* scriptBarrack, int unitID);
    void OnButtonInstant();
    void UnitInfo(int unitID);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Local place of the k-th queue entry and of the card of troop type u.
    static Vec2 QueuePlace(int k) { return {-100.0f * static_cast<float>(k), 0}; }
    static Vec2 CardPlace(int u) {
        return {160.0f * static_cast<float>(u / 2), -160.0f * static_cast<float>(u % 2)};
    }

  private:
    UIUnitQueItem* AddQueueEntry(GenQueItem& item, int k);
};

}  // namespace hw
