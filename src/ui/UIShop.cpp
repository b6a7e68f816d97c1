/*
 * Runs a sliding shop panel with three tab slots, each a toggle, a scroll view and a card strip
 * that share one index. Opening it empties the strips, fills those the mode needs with new cards,
 * sets the toggles and only then asks CategorySelected to match the views to them. Cards are thus
 * rebuilt from the town's current state at each opening and are not refreshed as a whole in
 * between. Closing only starts animations and a delayed switch-off, so a reopening has to cancel
 * what is still running.
 */
#include "ui/UIShop.h"

#include "definitions/InAppItem.h"
#include "definitions/TBDatabase.h"
#include "grid/BEGround.h"
#include "localisation/Localisation.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/ui/Builders.h"
#include "town/Building.h"
#include "ui/DialogSlot.h"
#include "ui/GameUI.h"
#include "ui/UIShopItem.h"

namespace hw {

UIShop* UIShop::instance = nullptr;

namespace {

constexpr float kCardWidth = 320;
constexpr float kStripHeight = 440;
constexpr float kSlideTime = 0.3f;
constexpr float kHiddenY = -500;
constexpr int kTabs = 3;
const Vec2 kPanelSize{1240, 580};

}  // namespace

// The order of the ids is the order of the cards from left to right.
const std::vector<int>& UIShop::EconomyTypes() {
    static const std::vector<int> types{1, 3, 4, 5, 6};
    return types;
}

const std::vector<int>& UIShop::WarTypes() {
    static const std::vector<int> types{2, 7, 8, 11, 12, 13};
    return types;
}

UIShop* UIShop::Create() {
    GameObject* canvas = ui::DialogCanvas();
    GameObject* root = ui::MakeObject(canvas, "UIShop", ui::Fill());
    Image* backdrop = ui::MakeBackdrop(root, "Backdrop", Color(0, 0, 0, 0));
    Image* panel = ui::MakePanel(root, "Dialog", ui::Centered(kPanelSize));
    GameObject* p = panel->gameObject();
    auto* shop = root->AddComponent<UIShop>();
    shop->backdrop = backdrop;
    shop->rtDialog = p;
    ToggleGroup* group = p->AddComponent<ToggleGroup>();
    // One pass adds one entry to each of the three lists, so index i means the same tab in all of
    // them; the other methods rely on this and index without a range check. Tabs are 236 wide and
    // step by 250, starting at 20, 270 and 520.
    for (int i = 0; i < kTabs; ++i) {
        Toggle* tab = ui::MakeToggle(
            p, "Tab" + std::to_string(i), "",
            ui::At(ui::Anchor::TopLeft, {20 + 250.0f * i, -12}, {236, 50}), i == 0,
            [shop, i](bool on) {
                // Choosing a tab also switches its neighbour off through the group. That notice
                // can be ignored, because CategorySelected updates every view.
                if (on) shop->CategorySelected(i);
            },
            group);
        shop->toggleButtons.push_back(tab);
        // The top margin of 76 clears the tabs, which end at 12 + 50 = 62.
        ui::ScrollView view =
            ui::MakeScrollView(p, "View" + std::to_string(i), ui::Fill(14, 76, 14, 14), true, false,
                               {kCardWidth, kStripHeight});
        shop->views.push_back(view.root);
        shop->contents.push_back(view.content->gameObject());
    }
    ui::MakeCloseButton(p, "Close", [shop] { shop->Hide(); });
    root->SetActive(false);
    return shop;
}

void UIShop::Awake() {
    SetInstance(instance, this);
}

void UIShop::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void UIShop::Update() {
    // An open message box has the first claim on the back key, so the shop stays open under it.
    if (shown_ && ui::BackKeyDown() && !ui::MessageBoxShown()) {
        ui::UseBackKey();
        Hide();
    }
}

void UIShop::Show(ShopType type) {
    if (UIShop* shop = ui::OnFirstOpen<UIShop>()) shop->_Show(type);
}

void UIShop::_Show(ShopType type) {
    BEGround* g = BEGround::instance;
    // A building that was added but has never landed is still waiting to be placed. It is deleted
    // before the shop opens, so an unfinished purchase does not stay behind when another one is
    // chosen.
    if (Building* selected = BEGround::buildingSelected.get();
        selected && g && !selected->OnceLanded)
        g->BuildingDelete(selected);
    GameObject* root = gameObject();
    root->transform().setLocalPosition(Vec3(0));
    // Hide leaves a switch-off pending for 0.4 seconds; cancelling it keeps a quick reopening from
    // being turned off again.
    ui::CancelAnimations(root);
    root->SetActive(true);
    backdrop->color = Color(0, 0, 0, 0);
    ui::SetModalShown(true);
    shown_ = true;
    eType = type;
    // All strips are emptied, including those this mode will not fill. Counting down keeps the
    // remaining indexes valid whether or not a destroyed child leaves the list at once.
    for (auto& c : contents)
        if (GameObject* strip = c.get())
            for (int k = strip->childCount() - 1; k >= 0; --k) GameObject::Destroy(strip->child(k));
    Vec2 end{0, 0};
    switch (type) {
        case ShopType::Normal:
            SetTab(0, Localisation::GetString("economy_build"), true);
            SetTab(1, Localisation::GetString("war_build"), true);
            SetTab(2, Localisation::GetString("shop_buy_gem"), true);
            FillContents(0, "", EconomyTypes());
            FillContents(1, "", WarTypes());
            FillInApp(2, "");
            break;
        case ShopType::InApp:
            SetTab(0, Localisation::GetString("shop_buy_gem"), true);
            FillInApp(0, "");
            break;
        case ShopType::House:
            SetTab(0, Localisation::GetString("shop_house"), true);
            FillContents(0, "", {1});
            break;
    }
    // The tabs that do not apply to this mode are hidden.
    if (type != ShopType::Normal) {
        SetTab(1, "", false);
        SetTab(2, "", false);
        end = {0, -50};
        // The toggles are set silently, so the handler does not run for a half-updated set; the
        // single call to CategorySelected below then reads their final state.
        if (Toggle* t = toggleButtons[0].get()) t->SetIsOnWithoutNotify(true);
        if (Toggle* t = toggleButtons[1].get()) t->SetIsOnWithoutNotify(false);
        if (Toggle* t = toggleButtons[2].get()) t->SetIsOnWithoutNotify(false);
        CategorySelected(0);
    } else {
        for (int i = 0; i < kTabs; ++i)
            if (Toggle* t = toggleButtons[static_cast<std::size_t>(i)].get())
                t->SetIsOnWithoutNotify(i == lastcategory);
        CategorySelected(lastcategory);
    }
    // The panel is put at its start position right away, so it cannot be seen at its old place
    // before the slide begins.
    if (RectTransform* rt = ui::RectOf(rtDialog.get())) rt->setAnchoredPosition({0, kHiddenY});
    ui::SlideTo(rtDialog.get(), {0, kHiddenY}, end, kSlideTime);
    ui::FadeImage(backdrop.get(), 0, 0.5f, kSlideTime);
}

void UIShop::SetTab(int id, const std::string& name, bool shown) {
    Toggle* t = toggleButtons[static_cast<std::size_t>(id)].get();
    if (!t) return;
    t->gameObject()->SetActive(shown);
    if (GameObject* label = t->gameObject()->FindChild("Label"))
        if (auto* text = label->GetComponent<Text>()) text->setText(name);
}

void UIShop::Hide() {
    // A second call while the panel is already closing returns here and does not restart the slide
    // or release the modal state twice.
    if (!shown_) return;
    shown_ = false;
    RectTransform* rt = ui::RectOf(rtDialog.get());
    // The slide starts from where the panel is now, so closing it halfway through opening does not
    // make it jump.
    ui::SlideTo(rtDialog.get(), rt ? rt->anchoredPosition() : Vec2(0), {0, kHiddenY}, kSlideTime);
    ui::FadeImage(backdrop.get(), 0.5f, 0, kSlideTime);
    // The 0.4 second wait outlasts the 0.3 second slide, so the panel is not cut off in
    // mid-movement.
    ui::SwitchOffAfter(gameObject(), 0.4f);
    ui::SetModalShown(false);
}

// Which view is visible follows from the toggles, not from `value`; that is only what gets
// remembered. The one-tab modes leave lastcategory alone: after tab 1 of the full shop, a House
// opening shows slot 0, yet the next Normal opening returns to tab 1.
void UIShop::CategorySelected(int value) {
    for (int i = 0; i < kTabs; ++i) {
        Toggle* t = toggleButtons[static_cast<std::size_t>(i)].get();
        const bool on = t && t->isOn() && t->gameObject()->activeSelf();
        if (GameObject* view = views[static_cast<std::size_t>(i)].get()) view->SetActive(on);
        if (on) lastcategory = eType == ShopType::Normal ? value : lastcategory;
    }
}

void UIShop::FillContents(int id, const std::string&, const std::vector<int>& list) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (UIShopItem* card = AddShopItem(id, static_cast<int>(i)))
            card->Init(TBDatabase::GetBuildingType(list[i]));
    // The strip is sized to its cards so that it can scroll: five types give 5 * 320 = 1600, wider
    // than the view's 1240 - 28 = 1212.
    if (RectTransform* rt = ui::RectOf(contents[static_cast<std::size_t>(id)].get()))
        rt->setSize({kCardWidth * static_cast<float>(list.size()), kStripHeight});
}

void UIShop::FillInApp(int id, const std::string&) {
    const int n = TBDatabase::GetInAppItemCount();
    for (int i = 0; i < n; ++i)
        if (UIShopItem* card = AddShopItem(id, i)) card->Init(TBDatabase::GetInAppItem(i));
    if (RectTransform* rt = ui::RectOf(contents[static_cast<std::size_t>(id)].get()))
        rt->setSize({kCardWidth * static_cast<float>(n), kStripHeight});
}

// Returns null when the strip is gone, which both fill methods test for. The position is the
// card's centre: card 2 sits at x = 2 * 320 + 160 = 800.
UIShopItem* UIShop::AddShopItem(int id, int i) {
    GameObject* strip = contents[static_cast<std::size_t>(id)].get();
    if (!strip) return nullptr;
    UIShopItem* card = UIShopItem::Make(
        strip, {kCardWidth * static_cast<float>(i) + kCardWidth / 2, -kStripHeight / 2 - 6});
    // Cards appear one after another, the first after 0.2 seconds and the third after 0.4.
    // arrivedAt adds the fade-in time, and the card ignores presses until then.
    const float delay = 0.2f + 0.1f * static_cast<float>(i);
    ui::CardArrive(card->gameObject(), delay);
    card->arrivedAt = Time::unscaledTime() + delay + ui::kCardFadeIn;
    return card;
}

std::vector<UIShopItem*> UIShop::Cards(int id) const {
    std::vector<UIShopItem*> out;
    if (id < 0 || id >= static_cast<int>(contents.size())) return out;
    // Destroyed cards may still be listed under the strip, so dead children are skipped.
    if (GameObject* strip = contents[static_cast<std::size_t>(id)].get())
        for (int k = 0; k < strip->childCount(); ++k)
            if (GameObject* c = strip->child(k); IsAlive(c))
                if (auto* item = c->GetComponent<UIShopItem>()) out.push_back(item);
    return out;
}

}  // namespace hw
