#pragma once
// The troop and item buttons of the battle screen. A troop button holds the troops of one type
// not yet dropped; an item button the energy price of its next use and its cooldown.
#include <memory>

#include "platform/core/Object.h"

namespace hw {

class BETween;
class GameObject;
class Image;
class Text;

class BattleButton {
  public:
    BattleButton(int _ID, GameObject* button, bool _UseCooltime);
    virtual ~BattleButton() = default;

    int ID = -1;
    Ref<GameObject> tr;
    Ref<Image> Border;
    Ref<Image> Icon;
    Ref<Text> Info;
    Ref<Image> Cooltime;
    Ref<BETween> bt;
    bool UseCooltime = true;
    int UseCount = 0;
    bool Used = false;
    float CooltimePeriod = 3;
    float timeAfterUse = 0;

    virtual bool Use() { return false; }
    virtual void UpdateUI() {}
    void SelectToggle();
    bool selected() const;
    void Update(float deltaTime);
};

class BattleUnit : public BattleButton {
  public:
    BattleUnit(int _ID, GameObject* button, int _Count);
    int CountMax = 0;
    int Count = 0;
    bool Commit();
    void UpdateUI() override;
};

class BattleItem : public BattleButton {
  public:
    // `pay` takes the energy and answers whether it could.
    BattleItem(int _ID, GameObject* button, bool _UseCooltime);
    // Shown before the price, as on the energy counter.
    static constexpr const char* kEnergyMark = "\xE2\x9A\xA1";  // ⚡
    int Price = 6;
    bool Use() override;
    void UpdateUI() override;
};

}  // namespace hw
