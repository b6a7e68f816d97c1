/*
 * Builds and drives the two pressable parts of the training dialog. Make creates a widget with its
 * children, and Init then ties it to the dialog, a barracks and a troop type. Pressing a card asks
 * the dialog to queue a troop and takes its Elixir, and Update repeats this faster and faster
 * while the press lasts. Tapping a queue entry gives the same cost back and has the dialog take
 * the troop out. A queue entry holds no copy of its data but looks it up in the barracks whenever
 * it needs it.
 */
#include "ui/UITrainingItems.h"

#include "definitions/ArmyType.h"
#include "definitions/TBDatabase.h"
#include "flow/audioManager.h"
#include "grid/BEGround.h"
#include "localisation/Localisation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/io/Culture.h"
#include "platform/ui/Builders.h"
#include "town/BENumber.h"
#include "town/Building.h"
#include "town/JobCommon.h"
#include "ui/GameIcons.h"
#include "ui/GameUI.h"
#include "ui/UIDialogTraining.h"
#include "ui/alert.h"

namespace hw {

namespace {
const Color kLocked{0, 1, 1, 1};  // a troop the barracks is too low for
// What fCurrent must pass before a held press buys again.
constexpr float kRepeatStep = 10;
}  // namespace

// --- troop card -------------------------------------------------------------------------------

UIUnitItem* UIUnitItem::Make(GameObject* parent, Vec2 position) {
    Image* bg = ui::MakePanel(parent, "UnitItem",
                              ui::At(ui::Anchor::TopLeft, position + Vec2(5, -5), {150, 150}),
                              ui::theme::kPanelLight, 12);
    GameObject* go = bg->gameObject();
    auto* item = go->AddComponent<UIUnitItem>();
    // The cast picks the Sprite overload; a bare nullptr could also match the form that takes a
    // picture's name, used for PriceIcon below.
    item->UnitIcon = ui::MakeImage(go, "UnitIcon", static_cast<const Sprite*>(nullptr),
                                   ui::At(ui::Anchor::Top, {0, -4}, {92, 92}));
    item->UnitIcon->raycastTarget = false;
    item->Level = ui::MakeText(go, "Level", "", 16, ui::At(ui::Anchor::TopLeft, {8, -6}, {30, 24}),
                               TextAnchor::MiddleLeft, ui::theme::kTextDim);
    item->Count =
        ui::MakeText(go, "Count", "", 18, ui::At(ui::Anchor::TopRight, {-34, -6}, {60, 24}),
                     TextAnchor::MiddleRight);
    item->Price = ui::MakeText(go, "Price", "", 20, ui::At(ui::Anchor::Bottom, {-14, 6}, {100, 30}),
                               TextAnchor::MiddleRight);
    item->PriceIcon = ui::MakeImage(go, "PriceIcon", "Elixir",
                                    ui::At(ui::Anchor::BottomRight, {-12, 8}, {26, 26}));
    item->UnitName =
        ui::MakeText(go, "Name", "", 15, ui::At(ui::Anchor::Bottom, {0, 36}, {140, 20}));
    item->UnitName->bestFit = true;
    for (Text* t :
         {item->Level.get(), item->Count.get(), item->Price.get(), item->UnitName.get()}) {
        // With raycasts off, a press on the icon or a label counts as one on the card's panel.
        ui::AddOutline(t);
        t->raycastTarget = false;
    }
    ui::MakeButton(
        go, "Info", "i", ui::At(ui::Anchor::TopRight, {-4, -4}, {28, 28}),
        [item] { item->OnButtonInfo(); }, ui::theme::kButton, 18);
    return item;
}

// The references are stored before the definitions are checked. For an unknown troop the labels
// stay empty and ad stays null, which checktobuy takes as a refusal without an alert.
void UIUnitItem::Init(UIDialogTraining* _uiTraining, int _unitID, Building* _bd) {
    uiTraining = _uiTraining;
    unitID = _unitID;
    bd = _bd;
    at = TBDatabase::GetArmyType(unitID);
    ad = at ? at->GetDefine(1) : nullptr;
    if (!at || !ad) return;
    Price->setText(culture::Thousands(static_cast<std::int64_t>(ad->TrainingCost)));
    Level->setText("1");
    UnitName->setText(Localisation::GetString(at->Name));
    UnitIcon->setSprite(icons::Troop(unitID));
    // The tint is decided once, here, whereas checktobuy reads the barracks' level again at each
    // purchase.
    if (_bd && _bd->Level < at->BarrackLevelRequired) UnitIcon->color = kLocked;
    PriceIcon->setSprite(TBDatabase::GetPayDefIcon(1));
}

void UIUnitItem::Update() {
    Selectable::Update();
    // Three running sums make the repeat speed up: the hold time feeds fInc, which feeds fCurrent.
    // At a steady 60 frames a second timeMouseDown grows by about 0.00167 a frame, so fCurrent
    // first passes 10 on frame 33, after roughly half a second, and the next repeat follows 8
    // frames later. There is at most one purchase a frame.
    if (mouseDown) {
        timeMouseDown += 0.1f * Time::deltaTime();
        fInc += timeMouseDown;
        fCurrent += fInc;
        if (fCurrent > kRepeatStep) {
            // Subtracting the step instead of zeroing keeps the overshoot, so it counts towards
            // the next repeat.
            fCurrent -= kRepeatStep;
            checktobuy();
        }
    }
    if (ad) ad->PriceInfoCheck(Price.get());
}

void UIUnitItem::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    audioManager::play("uiClick");
    timeMouseDown = fInc = fCurrent = 0;
    // Must be set before checktobuy, which clears it on a refusal; set afterwards, a refused press
    // would go on repeating.
    mouseDown = true;
    checktobuy();
}

void UIUnitItem::OnPointerUp(const PointerEventData& e) {
    Selectable::OnPointerUp(e);
    if (!mouseDown && timeMouseDown == 0 && fCurrent == 0 && fInc == 0) {
        // Stopped by a refusal; the town was not changed by this press beyond that.
    }
    mouseDown = false;
    timeMouseDown = 0;
    // Purchases made during a hold are not saved one by one here; the release saves them together.
    jobs::SaveScene();
}

// Tries to buy one troop, for the first press and for each repeat. Only a successful purchase
// returns with mouseDown still set, which is what keeps the hold going.
void UIUnitItem::checktobuy() {
    Building* barracks = bd.get();
    if (!at || !ad || !uiTraining || !ui::Alive(barracks)) {
        mouseDown = false;
        return;
    }
    if (barracks->Level < at->BarrackLevelRequired) {
        alert::showalert(Localisation::GetStringWithValues("alarm_need_higher_warfactory",
                                                           at->BarrackLevelRequired));
    } else if (jobs::Amount(1) >= ad->TrainingCost) {
        // The dialog has to accept the troop before the Elixir is taken, so a refused one costs
        // nothing.
        if (uiTraining->UnitGenAdd(unitID)) {
            if (BENumber* elixir = jobs::Currency(1)) elixir->ChangeDelta(-ad->TrainingCost);
            return;
        }
        BEGround* g = barracks->Ground();
        alert::showalert(Localisation::GetString(
            g && g->FindCampWithSpace(1) ? "alarm_full_army_camp" : "alarm_need_army_camp"));
    } else {
        // Takes the full price, not the shortfall; GemResource subtracts the stock itself.
        alert::GemResource(1, ad->TrainingCost);
    }
    // A refusal ends the hold, or Update would raise the same alert again and again.
    mouseDown = false;
    timeMouseDown = 0;
}

void UIUnitItem::OnButtonInfo() {
    audioManager::play("uiClick");
    if (uiTraining) uiTraining->UnitInfo(unitID);
}

// --- queue entry ------------------------------------------------------------------------------

UIUnitQueItem* UIUnitQueItem::Make(GameObject* parent, Vec2 position) {
    Image* bg =
        ui::MakePanel(parent, "UnitQueItem", ui::At(ui::Anchor::Center, position, {92, 112}),
                      ui::theme::kPanelLight, 10);
    GameObject* go = bg->gameObject();
    auto* item = go->AddComponent<UIUnitQueItem>();
    item->UnitIcon = ui::MakeImage(go, "UnitIcon", static_cast<const Sprite*>(nullptr),
                                   ui::At(ui::Anchor::Top, {0, -4}, {72, 72}));
    item->Count = ui::MakeText(go, "Count", "", 18, ui::At(ui::Anchor::TopLeft, {4, -2}, {60, 24}),
                               TextAnchor::MiddleLeft);
    item->goProgress =
        ui::MakeObject(go, "Progress", ui::At(ui::Anchor::StretchBottom, {0, 4}, {-8, 32}));
    item->Progress = ui::MakeFillBar(item->goProgress.get(), "Bar",
                                     ui::At(ui::Anchor::StretchBottom, {0, 0}, {0, 10}));
    // The label hangs on the panel, not inside goProgress, so it can still show the on-hold text
    // when the bar is hidden.
    item->TimeLeft =
        ui::MakeText(go, "TimeLeft", "", 15, ui::At(ui::Anchor::StretchBottom, {0, 12}, {0, 22}));
    for (Text* t : {item->Count.get(), item->TimeLeft.get()}) ui::AddOutline(t);
    return item;
}

// Only the building and the troop type are taken from _item. No pointer to it is kept, since the
// entry can leave the queue while this widget still exists.
void UIUnitQueItem::Init(UIDialogTraining* _uiTraining, GenQueItem& _item) {
    uiTraining = _uiTraining;
    barracks = _item.building;
    unitID = _item.unitID;
    Initialized = true;
    UnitIcon->setSprite(icons::Troop(unitID));
}

// Finds the entry by troop type on each call, the first match winning. The result is for immediate
// use: don't store it across frames or queue changes.
GenQueItem* UIUnitQueItem::item() const {
    Building* b = barracks.get();
    if (!b) return nullptr;
    for (GenQueItem& e : b->queUnitGen)
        if (e.unitID == unitID) return &e;
    return nullptr;
}

void UIUnitQueItem::Update() {
    Selectable::Update();
    GenQueItem* e = item();
    if (!Initialized || !e || !e->at) return;
    Building* b = barracks.get();
    BEGround* g = b ? b->Ground() : BEGround::instance;
    // Asks for room for this troop's own housing space, so a large troop can be on hold while a
    // smaller one still fits.
    const bool room = g && g->FindCampWithSpace(e->at->HousingSpace);
    if (room) {
        goProgress->SetActive(true);
        const float total = static_cast<float>(e->at->TrainingTime);
        // With 20 s in total and 5 s left the bar is (20 - 5) / 20 = 0.75 full. A training time of
        // zero shows a full bar and avoids the division.
        Progress->setFillAmount(total > 0 ? (total - e->timeLeft) / total : 1);
        TimeLeft->setText(BENumber::SecToString(static_cast<std::int64_t>(e->timeLeft)));
    } else if (goProgress->activeSelf()) {
        TimeLeft->setText(Localisation::GetString("train_on_hold"));
        goProgress->SetActive(false);
    }
    Count->setText(std::to_string(e->Count) + "x");
}

void UIUnitQueItem::OnButtonClicked() {
    audioManager::play("uiClick");
    GenQueItem* e = item();
    // An entry already used up takes nothing back and refunds nothing.
    if (!e || e->Count < 1 || !uiTraining) return;
    const ArmyDef* first = e->at ? e->at->GetDefine(1) : nullptr;
    // Pays back the level 1 cost, the same figure checktobuy charged, so queuing a troop and
    // taking it back leaves the stock unchanged.
    if (BENumber* elixir = jobs::Currency(1); elixir && first)
        elixir->ChangeDelta(first->TrainingCost);
    uiTraining->UnitGenRemove(*this);
}

}  // namespace hw
