#pragma once
// The shop: a panel that slides up with a row of tabs, each a horizontally scrolling strip of
// cards. Building cards show name, description, icon, price, construction time and how many the
// town has of how many it may have; a card at its limit is greyed and says which town-hall level
// allows one more. Tapping an affordable card closes the shop and drops the building, selected,
// on a free spot for the command bar's OK. Gem packs only show their Gems and price.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace hw {

class GameObject;
class Image;
class Toggle;
class UIShopItem;

enum class ShopType { Normal = 0, InApp = 1, House = 2 };

class UIShop : public Component {
    HW_COMPONENT(UIShop)
  public:
    static UIShop* instance;

    Ref<GameObject> rtDialog;  // the sliding panel
    Ref<Image> backdrop;
    std::vector<Ref<Toggle>> toggleButtons;
    std::vector<Ref<GameObject>> contents;  // each tab's card strip
    std::vector<Ref<GameObject>> views;     // each tab's scroll view
    ShopType eType = ShopType::Normal;
    int lastcategory = 0;

    // Builds the shop on the dialog canvas, switched off until shown (Show builds it when first
    // opened).
    static UIShop* Create();

    static void Show(ShopType type);
    void _Show(ShopType type);
    void Hide();
    void CategorySelected(int value);
    bool isShown() const { return shown_; }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // The building types of each tab of the full shop.
    static const std::vector<int>& EconomyTypes();
    static const std::vector<int>& WarTypes();

    // The cards now in tab id's strip, left to right.
    std::vector<UIShopItem*> Cards(int id) const;

  private:
    void FillContents(int id, const std::string& TabName, const std::vector<int>& list);
    void FillInApp(int id, const std::string& TabName);
    UIShopItem* AddShopItem(int id, int i);
    void SetTab(int id, const std::string& name, bool shown);
    bool shown_ = false;
};

}  // namespace hw
