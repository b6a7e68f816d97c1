/*
 * Builds a shop card, fills it for a building type or a Gem pack, and turns a tap into a building
 * placed in the town. Make must come first, since both Init overloads write into the parts it
 * creates. For a building, CardFor works out count, limit and price; Init copies these into the
 * card, and Clicked decides by the copies. Affordability alone is checked again on each update.
 */
#include "ui/UIShopItem.h"

#include "definitions/BuildingType.h"
#include "definitions/InAppItem.h"
#include "definitions/TBDatabase.h"
#include "flow/audioManager.h"
#include "grid/BEGround.h"
#include "grid/BEWorkerManager.h"
#include "localisation/Lang.h"
#include "localisation/Localisation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/io/Culture.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Builders.h"
#include "town/BENumber.h"
#include "town/Building.h"
#include "town/SceneTown.h"
#include "ui/GameIcons.h"
#include "ui/GameUI.h"
#include "ui/ReadingSide.h"
#include "ui/UIShop.h"
#include "ui/alert.h"

namespace hw {

namespace {

const Color kBorderOn = Color::FromBytes(0, 150, 186);
const Color kGrey = Color::FromBytes(133, 119, 108);
constexpr int kWorkerHut = 1;

}  // namespace

// An unknown type returns the default card, which counts as available. Without a ground both
// numbers are 0, and 0 >= 0 makes the card count as full.
ShopCard UIShopItem::CardFor(int type) {
    ShopCard card;
    BEGround* g = BEGround::instance;
    BuildingType* t = TBDatabase::GetBuildingType(type);
    if (!t) return card;
    card.max = g ? g->GetBuildingCountMax(type) : 0;
    card.cur = g ? g->GetBuildingCount(type) : 0;
    if (card.cur >= card.max) {
        card.CountAvailable = false;
        // Asks which town-hall level allows more than `cur`; -1 means that none does, so the text
        // gives the final limit instead of a level to reach.
        const int L = t->GetMoreBuildTownLevel(card.cur);
        card.alerttext = L == -1 ? Localisation::GetString("alarm_maxnum")
                                 : Localisation::GetStringWithValues("alarm_upgrade", L);
    }
    // The price is looked up even at the limit, because the greyed card still shows it. It depends
    // on the count, so it has to be fetched after `cur`.
    card.bd = ui::PurchaseDef(type, card.cur);
    return card;
}

UIShopItem* UIShopItem::Make(GameObject* parent, Vec2 position) {
    // With the pivot in the middle, `position` is the card's centre, as AddShopItem computes it.
    Image* border = ui::MakePanel(
        parent, "ShopItem", ui::At(ui::Anchor::TopLeft, position, {300, 420}).Pivot({0.5f, 0.5f}),
        kBorderOn, 16);
    GameObject* go = border->gameObject();
    go->AddComponent<CanvasGroup>();
    auto* item = go->AddComponent<UIShopItem>();
    item->Border = border;
    item->Background = ui::MakePanel(go, "Background", ui::Fill(4), ui::theme::kPanelLight, 13);
    GameObject* bg = item->Background->gameObject();
    item->Name =
        ui::MakeText(bg, "Name", "", 24, ui::At(ui::Anchor::StretchTop, {0, -10}, {-20, 34}));
    ui::AddOutline(item->Name.get());
    item->Icon = ui::MakeImage(bg, "Icon", static_cast<const Sprite*>(nullptr),
                               ui::At(ui::Anchor::Top, {0, -48}, {150, 150}));
    item->Info =
        ui::MakeText(bg, "Info", "", 15, ui::At(ui::Anchor::StretchTop, {0, -204}, {-28, 64}),
                     TextAnchor::UpperCenter, ui::theme::kTextDim);
    // Caption at the row's start, value at its end, from the side the language reads from.
    const std::string language = Localisation::GetString("build_time");
    auto row = [&](const char* name, float y, bool caption) {
        const ui::Place place = caption ? ui::At(ui::Anchor::TopLeft, {16, y}, {150, 26})
                                        : ui::At(ui::Anchor::TopRight, {-16, y}, {120, 26});
        return ui::MakeReadingText(bg, name, "", caption ? 16 : 17, place,
                                   caption ? TextAnchor::MiddleLeft : TextAnchor::MiddleRight,
                                   caption ? ui::theme::kTextDim : ui::theme::kText, language);
    };
    item->BuildTimeInfo = row("BuildTimeInfo", -274, true);
    item->BuildTime = row("BuildTime", -274, false);
    item->BuildCountInfo = row("BuildCountInfo", -302, true);
    item->BuildCount = row("BuildCount", -302, false);
    Image* priceBar =
        ui::MakePanel(bg, "goBuild", ui::At(ui::Anchor::StretchBottom, {0, 12}, {-24, 60}),
                      ui::theme::kButtonGreen, 10);
    item->Price = ui::MakeText(priceBar->gameObject(), "Price", "", 26,
                               ui::At(ui::Anchor::Center, {-18, 0}, {200, 50}));
    ui::AddOutline(item->Price.get());
    item->PriceIcon =
        ui::MakeImage(priceBar->gameObject(), "PriceIcon", static_cast<const Sprite*>(nullptr),
                      ui::At(ui::Anchor::Right, {-14, 0}, {40, 40}));
    // Made after the background, so it covers the card's content; it stays off until Init finds
    // the type at its limit.
    Image* off = ui::MakePanel(go, "Disabled", ui::Fill(4), Color(0.2f, 0.18f, 0.17f, 0.72f), 13);
    item->goDisabled = off->gameObject();
    item->DisabledInfo = ui::MakeText(item->goDisabled.get(), "DisabledInfo", "", 20,
                                      ui::At(ui::Anchor::StretchBottom, {0, 84}, {-30, 80}));
    ui::AddOutline(item->DisabledInfo.get());
    item->goDisabled->SetActive(false);
    Button* tap = go->AddComponent<Button>();
    tap->onClick.AddListener([item] { item->Clicked(); });
    return item;
}

// Expects a card fresh from Make: the greyed cover is only ever switched on here. With a null type
// the card stays blank, and Clicked ignores it.
void UIShopItem::Init(BuildingType* _bt) {
    bt = _bt;
    if (!bt) return;
    const ShopCard card = CardFor(bt->ID);
    Name->setText(Lang::showtext(TBDatabase::GetBuildingName(bt->ID)));
    Info->setText(Localisation::GetString("building_info_" + std::to_string(bt->ID)));
    CountAvailable = card.CountAvailable;
    alerttext = card.alerttext;
    if (!CountAvailable) {
        DisabledInfo->setText(alerttext);
        goDisabled->SetActive(true);
    }
    bd = card.bd;
    bd.PriceInfoApply(PriceIcon.get(), Price.get());
    PriceAvailable = bd.PriceInfoCheck(Price.get());
    BuildTimeInfo->setText(Localisation::GetString("build_time") + ":");
    BuildTime->setText(BENumber::SecToString(bd.BuildTime));
    BuildCountInfo->setText(Localisation::GetString("build_count") + ":");
    BuildCount->setText(std::to_string(card.cur) + "/" + std::to_string(card.max));
    Icon->setSprite(icons::Building(bt->ID));
    Border->color = CountAvailable ? kBorderOn : kGrey;
    Icon->color = CountAvailable ? Color::White() : kGrey;
    // During the tutorial the icon's colour tells whether the card may be tapped, and this
    // overrides the colour chosen from the count.
    if (ui::TutorialRunning()) Icon->color = canclick ? Color::White() : kGrey;
}

// `bt` stays null for a pack, so Update skips the price check and a tap does no more than click.
void UIShopItem::Init(InAppItem* _ia) {
    ia = _ia;
    if (!ia) return;
    Name->setText(Lang::showtext(ia->Name));
    Info->setText(culture::Thousands(static_cast<std::int64_t>(ia->Gem)) + " " +
                  Localisation::GetString("gem_pack_gems") + "\n" +
                  Localisation::GetString("gem_pack_no_store"));
    Price->setText(ia->Price);
    PriceIcon->gameObject()->SetActive(false);
    BuildTimeInfo->setText("");
    BuildTime->setText("");
    BuildCountInfo->setText("");
    BuildCount->setText("");
    Border->color = kBorderOn;
    Icon->color = Color::White();
    Icon->setSprite(icons::GemPack(ia->Name));
}

void UIShopItem::Update() {
    // The town's resources can change while the shop is open, so the flag that Clicked reads is
    // kept current.
    if (bt) PriceAvailable = bd.PriceInfoCheck(Price.get());
}

// The checks run in a fixed order: whether the card takes taps at all, the count limit, the price,
// then a free worker. A player who lacks both money and a worker therefore hears about the money
// first.
void UIShopItem::Clicked() {
    audioManager::play("uiClick");
    if (!canclick || !SceneTown::okclick || !bt || Time::unscaledTime() < arrivedAt) return;
    if (!CountAvailable) {
        alert::showalert(alerttext);
        return;
    }
    BEGround* g = BEGround::instance;
    if (!g) return;
    if (PriceAvailable) {
        BEWorkerManager* workers = BEWorkerManager::instance;
        // The hut is exempt from the worker check, so it can still be bought while every worker is
        // busy.
        if (bt->ID != kWorkerHut && !(workers && workers->WorkerAvailable())) {
            alert::GemLastWork();
            return;
        }
        // Both flags drop before the building is added, so a further tap on this or another card,
        // while the shop slides away, cannot add a second one.
        canclick = false;
        SceneTown::okclick = false;
        Building* b = g->BuildingAdd(bt->ID, bd.BuildTime == 0 ? 1 : 0);
        if (!b) return;
        // The order matters: the building is moved to a vacant spot first, so that CheckLandable
        // judges its final place, and it is selected last.
        b->Move(Vec3(0));
        g->MoveToVacantTilePos(b);
        b->CheckLandable();
        g->BuildingSelect(b);
        if (UIShop::instance) UIShop::instance->Hide();
        return;
    }
    // Types 0 and 1 also serve as the index into BuildPrice, so the alert gets the full cost in
    // the resource that is short. Other price types end without a message.
    const int t = bd.GetPriceType();
    if (t == 0 || t == 1) alert::GemResource(t, bd.BuildPrice[static_cast<std::size_t>(t)]);
}

}  // namespace hw
