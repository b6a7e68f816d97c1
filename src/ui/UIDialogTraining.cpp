/*
 * Keeps a training view in step with one barracks: opening it rebuilds the queue row and the troop
 * cards from the building, and Update then refreshes the figures from the building and its town.
 * Adding a troop goes through the checks here to the building, and an entry widget is made only
 * for a type not yet in the row. Taking one back changes the building first; the row closes its
 * gap when UnitGenRemoveByBuilding is called. The instant finish tests camp room before it spends
 * Gems. The building can vanish while the view is open, so methods that use it later check that it
 * is alive first.
 */
#include "ui/UIDialogTraining.h"

#include <algorithm>
#include <cmath>

#include "definitions/ArmyType.h"
#include "definitions/BuildingType.h"
#include "definitions/PrefKeys.h"
#include "definitions/TBDatabase.h"
#include "flow/audioManager.h"
#include "grid/BEGround.h"
#include "localisation/Lang.h"
#include "localisation/Localisation.h"
#include "platform/core/SceneManager.h"
#include "platform/io/Culture.h"
#include "platform/ui/Builders.h"
#include "town/BENumber.h"
#include "town/Building.h"
#include "town/JobCommon.h"
#include "ui/DialogSlot.h"
#include "ui/GameUI.h"
#include "ui/UIDialogUnitInfo.h"
#include "ui/UITrainingItems.h"
#include "ui/alert.h"

namespace hw {

UIDialogTraining* UIDialogTraining::instance = nullptr;

namespace {

// From this total camp capacity on, Update keeps the "all camps full" line hidden, even when no
// camp has a space left.
constexpr int kCampCapacityAlwaysRoom = 36;

// Falls back to the current town only when there is no building. The result can be null either
// way, so callers test it before use.
BEGround* GroundOf(const Building* b) {
    return b ? b->Ground() : BEGround::instance;
}

std::string Num(int v) {
    return culture::Thousands(static_cast<std::int64_t>(v));
}

}  // namespace

// Builds the fixed parts once and leaves them empty; _Show fills the queue list and the card list
// at each opening. The root is switched off last, so the dialog stays hidden until then.
UIDialogTraining* UIDialogTraining::Create() {
    Frame f = MakeFrame("UIDialogTraining", {1120, 640});
    auto* d = f.root->AddComponent<UIDialogTraining>();
    d->alertY = -228;  // under the "all camps full" line, over the troop cards
    GameObject* p = f.panel->gameObject();
    d->TrainingInfo =
        ui::MakeText(p, "TrainingInfo", "", 20, ui::At(ui::Anchor::TopLeft, {24, -16}, {420, 30}),
                     TextAnchor::MiddleLeft);
    d->CapacityInfo =
        ui::MakeText(p, "CapacityInfo", "", 20, ui::At(ui::Anchor::TopLeft, {24, -48}, {420, 30}),
                     TextAnchor::MiddleLeft);
    for (Text* t : {d->TrainingInfo.get(), d->CapacityInfo.get()}) ui::AddOutline(t);
    // The queue, right to left from its right edge.
    Image* queue = ui::MakePanel(p, "Queue", ui::At(ui::Anchor::TopRight, {-84, -14}, {640, 130}),
                                 Color(0, 0, 0, 0.3f), 10);
    d->rtUnitQueList = ui::RectOf(
        ui::MakeObject(queue->gameObject(), "List", ui::At(ui::Anchor::Right, {-54, 0}, {0, 0})));
    // Time left and the instant finish.
    d->TimeLeft =
        ui::MakeText(p, "TimeLeft", "", 22, ui::At(ui::Anchor::TopLeft, {24, -86}, {200, 32}),
                     TextAnchor::MiddleLeft);
    ui::AddOutline(d->TimeLeft.get());
    Button* now = ui::MakeButton(
        p, "Instant", "", ui::At(ui::Anchor::TopLeft, {230, -84}, {150, 56}),
        [d] { d->OnButtonInstant(); }, ui::theme::kButtonGreen);
    d->GemCount = ui::MakeText(now->gameObject(), "GemCount", "", 24,
                               ui::At(ui::Anchor::Center, {-18, 0}, {100, 50}));
    ui::AddOutline(d->GemCount.get());
    ui::MakeImage(now->gameObject(), "GemIcon", "Gem",
                  ui::At(ui::Anchor::Right, {-8, 0}, {36, 36}));
    Text* full = ui::MakeText(p, "AllCampFull", Localisation::GetString("train_all_camps_full"), 22,
                              ui::At(ui::Anchor::Top, {0, -152}, {900, 34}),
                              TextAnchor::MiddleCenter, ui::theme::kUnaffordable);
    ui::AddOutline(full);
    d->goAllCampFull = full->gameObject();
    // The troop cards, two rows filled column by column.
    ui::ScrollView cards =
        ui::MakeScrollView(p, "Units", ui::Fill(20, 196, 20, 20), true, false, {0, 310});
    // The cards go into the scrolling content, not the view around it; _Show widens this content
    // to fit the number of troop types.
    d->rtUnitList = cards.content;
    ui::MakeCloseButton(p, "Close", [d] { d->OnButtonOk(); });
    d->scriptUnitInfo = UIDialogUnitInfo::Make(p, d);
    f.root->SetActive(false);
    return d;
}

void UIDialogTraining::Awake() {
    SetInstance(instance, this);
    UIDialogBase::Awake();
}

void UIDialogTraining::OnDestroy() {
    // Clears the pointer only if it still names this dialog, so destroying an old one can't
    // unregister its successor.
    if (instance == this) instance = nullptr;
}

void UIDialogTraining::Show(Building* b) {
    // Tested before OnFirstOpen, so a call without a building doesn't build the dialog for
    // nothing.
    if (!b) return;
    if (UIDialogTraining* d = ui::OnFirstOpen<UIDialogTraining>()) d->_Show(b);
}

void UIDialogTraining::Hide() {
    if (instance) instance->_Hide();
}

void UIDialogTraining::OnButtonOk() {
    audioManager::play("uiClick");
    _Hide();
}

// Starts from scratch at each opening, because the last one may have shown another barracks. The
// reference lists are emptied along with the widgets they point to, and cards are added in troop
// id order, so an index into countItems is also a troop id.
void UIDialogTraining::_Show(Building* b) {
    building = b;
    queItems.clear();
    countItems.clear();
    bt = b->bt;
    bd = b->def;
    // Children are taken from the last to the first, so the indices still to come stay valid even
    // if a destroyed child leaves its parent at once.
    for (RectTransform* list : {rtUnitQueList.get(), rtUnitList.get()})
        if (list)
            for (int k = list->gameObject()->childCount() - 1; k >= 0; --k)
                GameObject::Destroy(list->gameObject()->child(k));
    int k = 0;
    for (GenQueItem& item : b->queUnitGen) AddQueueEntry(item, k++);
    const int count = TBDatabase::GetArmyTypeCount();
    for (int u = 0; u < count; ++u) {
        UIUnitItem* card = UIUnitItem::Make(rtUnitList->gameObject(), CardPlace(u));
        card->Init(this, u, b);
        countItems.push_back(card->Count);
    }
    // Two cards share a column, so the column count is rounded up: 7 types give (7 + 1) / 2 = 4
    // columns and a width of 640.
    rtUnitList->setSize({160.0f * static_cast<float>((count + 1) / 2), 310});
    // Closes a troop panel left open from an earlier visit, which would otherwise cover the new
    // cards.
    UIDialogUnitInfo::Show(-1);
    ShowProcess();
}

// k is the place in the row, counted from the right: place 2 sits at x = -200. It must equal the
// entry's index in queItems, since UnitGenRemoveByBuilding works out places from that index.
UIUnitQueItem* UIDialogTraining::AddQueueEntry(GenQueItem& item, int k) {
    UIUnitQueItem* entry = UIUnitQueItem::Make(rtUnitQueList->gameObject(), QueuePlace(k));
    entry->Init(this, item);
    queItems.push_back(entry);
    return entry;
}

void UIDialogTraining::Update() {
    // With a troop's panel open over the cards, the back key goes back to the cards: one press
    // closes one layer, as it does for dialogs.
    UIDialogUnitInfo* info = scriptUnitInfo.get();
    // Runs ahead of the base class's Update, so the key press is already marked as used when that
    // looks at it.
    if (info && info->unitID != -1 && TakesBackKey()) {
        UseBackKey();
        info->OnButtonBack();
    }
    UIDialogBase::Update();
    Building* b = building.get();
    BEGround* g = GroundOf(b);
    // With the building gone, the texts keep their last values and nothing below touches it.
    if (!ui::Alive(b) || !g) return;
    // The fraction is dropped, so 61.7 seconds counts as 61. The Gem price below uses the same
    // whole seconds as OnButtonInstant, so label and charge follow one rule.
    const int s = static_cast<int>(b->UnitGenTimeLeftTotal());
    TrainingInfo->setText(Localisation::GetString("train_building") + " : " +
                          std::to_string(b->UnitGenHousingSpaceTotal));
    CapacityInfo->setText(Localisation::GetString("train_capacity") + " : " +
                          Num(g->TroopHousingSpaceTotal) + " / " + Num(g->TroopCapacityTotal));
    TimeLeft->setText(BENumber::SecToString(s));
    GemCount->setText(Num(TBDatabase::GetGemBySec(s)));
    // The limit itself already counts as full: with a maximum of 50, housing of 49 leaves training
    // enabled and 50 turns it off. Without a definition it is off too.
    TrainingEnabled = bd && b->UnitGenHousingSpaceTotal < bd->TrainingQueueMax;
    // Both conditions must hold: with no free space, a total capacity of 30 shows the line and one
    // of 40 doesn't.
    const bool campFull =
        !g->FindCampWithSpace(1) && g->TroopCapacityTotal < kCampCapacityAlwaysRoom;
    if (GameObject* full = goAllCampFull.get(); full && full->activeSelf() != campFull)
        full->SetActive(campFull);
    for (std::size_t i = 0; i < countItems.size(); ++i)
        if (Text* t = countItems[i].get())
            t->setText("x" + std::to_string(prefs::unit(static_cast<int>(i)).Get(0)));
}

// Returns true only if the building accepted the troop; on false no entry is added and the town's
// total is left as it was.
bool UIDialogTraining::UnitGenAdd(int unitID) {
    Building* b = building.get();
    BEGround* g = GroundOf(b);
    if (!ui::Alive(b) || !g) return false;
    // With 19 of 20 spaces taken the request goes on to the building; with 20 of 20 it stops here,
    // since 20 < 21.
    if (g->TroopCapacityTotal < g->TroopHousingSpaceTotal + 1) return false;
    GenQueItem* item = b->UnitGenAdd(unitID, 1);
    if (!item) return false;
    // The town's totals are counted once a frame; a held card may add again before that.
    if (item->at) g->TroopHousingSpaceTotal += item->at->HousingSpace;
    // A type has one entry in the row, so a repeat of a queued type adds no widget. A new type
    // goes to the left end.
    const bool shown =
        std::any_of(queItems.begin(), queItems.end(),
                    [&](const Ref<UIUnitQueItem>& e) { return e && e->unitID == unitID; });
    if (!shown) AddQueueEntry(*item, static_cast<int>(queItems.size()));
    return true;
}

// Works on the barracks stored in the entry and saves the scene afterwards. The widget itself is
// left alone here.
void UIDialogTraining::UnitGenRemove(UIUnitQueItem& entry) {
    GenQueItem* item = entry.item();
    Building* b = entry.barracks.get();
    if (!item || !ui::Alive(b)) return;
    b->UnitGenRemove(item->unitID, 1);
    jobs::SaveScene();
}

// Does nothing for a barracks other than the one on display, or for a type without an entry.
void UIDialogTraining::UnitGenRemoveByBuilding(Building* scriptBarrack, int unitID) {
    if (!scriptBarrack || scriptBarrack != building.get()) return;
    auto it = std::find_if(queItems.begin(), queItems.end(),
                           [&](const Ref<UIUnitQueItem>& e) { return e && e->unitID == unitID; });
    if (it == queItems.end()) return;
    // Moves the later entries before the erase, while their indices still count the leaving one.
    // If entry 1 of four goes, entries 2 and 3 move to places 1 and 2, from x = -200 and -300 to
    // -100 and -200.
    for (auto later = it + 1; later != queItems.end(); ++later)
        if (UIUnitQueItem* e = later->get())
            if (RectTransform* rt = ui::RectOf(e->gameObject()))
                rt->setAnchoredPosition(QueuePlace(static_cast<int>(later - queItems.begin()) - 1));
    if (UIUnitQueItem* gone = it->get()) GameObject::Destroy(gone->gameObject());
    queItems.erase(it);
}

void UIDialogTraining::OnButtonInstant() {
    audioManager::play("uiClick");
    Building* b = building.get();
    BEGround* g = GroundOf(b);
    if (!ui::Alive(b) || !g) return;
    // Finishing needs room in the camps for everything queued; without it nothing is charged.
    int campRoom = 0;
    // The town's list may be too short to have a slot for army camps; then the room stays 0.
    if (static_cast<int>(g->Buildings.size()) > Building::kArmyCamp)
        for (auto& r : g->Buildings[Building::kArmyCamp])
            if (Building* camp = r.get(); camp && camp->def)
                campRoom +=
                    std::max(0, camp->def->TroopCapacity - camp->GetUnitHousingSpaceTotal());
    if (g->TroopCapacityTotal < g->TroopHousingSpaceTotal ||
        campRoom < b->UnitGenHousingSpaceTotal) {
        alert::showalert(Localisation::GetString("alarm_full_army_camp"));
        return;
    }
    const int s = static_cast<int>(b->UnitGenTimeLeftTotal());
    const int gems = TBDatabase::GetGemBySec(s);
    // A refused payment leaves the dialog open and the queue untouched.
    if (!ui::SpendGems(gems)) return;
    // The extra ten seconds more than cover the fraction cut off above: 61.7 seconds left gives
    // 61, and the queue is advanced by 71.
    b->UnitGenUpdate(static_cast<float>(s + 10));
    _Hide();
}

void UIDialogTraining::UnitInfo(int unitID) {
    UIDialogUnitInfo::Show(unitID);
}

}  // namespace hw
