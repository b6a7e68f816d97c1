#pragma once
// One card of the shop: a building type or a Gem pack.
#include <string>

#include "definitions/BuildingDef.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace hw {

class BuildingType;
class GameObject;
class Image;
class Text;
struct InAppItem;

// What a building card shows and allows, from the town as it stands.
struct ShopCard {
    int cur = 0, max = 0;
    bool CountAvailable = true;
    std::string alerttext;  // why one more is not allowed
    BuildingDef bd;         // the level-1 record as bought (a builder hut's price by count)
};

class UIShopItem : public Component {
    HW_COMPONENT(UIShopItem)
  public:
    BuildingType* bt = nullptr;
    InAppItem* ia = nullptr;
    BuildingDef bd;
    bool CountAvailable = true;
    bool PriceAvailable = true;
    bool canclick = true;
    // When the card has popped in (unscaled time); a press before that (a quick second tap on
    // the button that opened the shop) is not a purchase.
    double arrivedAt = 0;
    std::string alerttext;

    Ref<Image> Border, Background, Icon, PriceIcon;
    Ref<Text> Name, Info, DisabledInfo, Price, BuildTimeInfo, BuildTime, BuildCountInfo, BuildCount;
    Ref<GameObject> goDisabled;

    // A card's parts under `parent`, at (x, y) of its strip.
    static UIShopItem* Make(GameObject* parent, Vec2 position);

    static ShopCard CardFor(int type);

    void Init(BuildingType* _bt);
    void Init(InAppItem* _ia);
    void Clicked();
    void Update() override;
};

}  // namespace hw
