/*
 * Offers one building's next level and carries out the choice. _Show looks up that level, compares
 * the town hall with what it requires and shows either a note or the prices with two buttons;
 * Update keeps checking whether the normal price can be paid. The two button handlers rely on what
 * those steps stored: bdNext, Available, TownLevelOk and GemCount. The canclick flag lets one
 * accepted press through per opening and is set again when the dialog is enabled.
 */
#include "ui/UIDialogUpgradeAsk.h"

#include "definitions/BuildingType.h"
#include "definitions/TBDatabase.h"
#include "flow/audioManager.h"
#include "grid/BEGround.h"
#include "grid/BEWorkerManager.h"
#include "localisation/Lang.h"
#include "localisation/Localisation.h"
#include "platform/core/SceneManager.h"
#include "platform/io/Culture.h"
#include "platform/ui/Builders.h"
#include "town/BENumber.h"
#include "town/Building.h"
#include "town/JobCommon.h"
#include "ui/DialogSlot.h"
#include "ui/GameIcons.h"
#include "ui/GameUI.h"
#include "ui/UIInfoRow.h"
#include "ui/alert.h"

namespace hw {

UIDialogUpgradeAsk* UIDialogUpgradeAsk::instance = nullptr;

UIDialogUpgradeAsk* UIDialogUpgradeAsk::Create() {
    Frame f = MakeFrame("UIDialogUpgradeAsk", {800, 480});
    auto* d = f.root->AddComponent<UIDialogUpgradeAsk>();
    GameObject* p = f.panel->gameObject();
    d->textTitle =
        ui::MakeText(p, "Title", "", 30, ui::At(ui::Anchor::StretchTop, {0, -14}, {-120, 42}));
    ui::AddOutline(d->textTitle.get());
    d->imgIcon = ui::MakeImage(p, "Icon", static_cast<const Sprite*>(nullptr),
                               ui::At(ui::Anchor::TopLeft, {30, -76}, {200, 200}));
    d->progresses = ui::MakeInfoRows(p, {260, -80}, 500);
    // The requirement note, or the price and time with the two buttons.
    d->goNote = ui::MakeObject(p, "Note", ui::At(ui::Anchor::StretchBottom, {0, 24}, {-60, 150}));
    d->NoteInfo = ui::MakeText(d->goNote.get(), "NoteInfo", "", 24, ui::Fill(),
                               TextAnchor::MiddleCenter, ui::theme::kUnaffordable);
    ui::AddOutline(d->NoteInfo.get());
    // Takes the same rectangle as the note above, so the two must not be visible together; _Show
    // switches one on and the other off.
    d->goNormal =
        ui::MakeObject(p, "Normal", ui::At(ui::Anchor::StretchBottom, {0, 24}, {-60, 150}));
    GameObject* n = d->goNormal.get();
    d->textBuildTime =
        ui::MakeText(n, "BuildTime", "", 20, ui::At(ui::Anchor::Top, {0, 0}, {500, 30}),
                     TextAnchor::MiddleCenter, ui::theme::kTextDim);
    Button* ok = ui::MakeButton(
        n, "Ok", "", ui::At(ui::Anchor::Bottom, {-150, 10}, {260, 84}), [d] { d->OnButtonOk(); },
        ui::theme::kButtonGreen);
    d->Price = ui::MakeText(ok->gameObject(), "Price", "", 28,
                            ui::At(ui::Anchor::Center, {-22, 0}, {190, 60}));
    ui::AddOutline(d->Price.get());
    d->PriceIcon = ui::MakeImage(ok->gameObject(), "PriceIcon", static_cast<const Sprite*>(nullptr),
                                 ui::At(ui::Anchor::Right, {-16, 0}, {44, 44}));
    Button* now = ui::MakeButton(
        n, "Instant", "", ui::At(ui::Anchor::Bottom, {150, 10}, {260, 84}),
        [d] { d->OnButtonInstant(); }, ui::theme::kButton);
    d->PriceGem = ui::MakeText(now->gameObject(), "PriceGem", "", 28,
                               ui::At(ui::Anchor::Center, {-22, 0}, {190, 60}));
    ui::AddOutline(d->PriceGem.get());
    ui::MakeImage(now->gameObject(), "GemIcon", "Gem",
                  ui::At(ui::Anchor::Right, {-16, 0}, {44, 44}));
    ui::MakeCloseButton(p, "Close", [d] {
        audioManager::play("uiClick");
        d->_Hide();
    });
    f.root->SetActive(false);
    return d;
}

void UIDialogUpgradeAsk::Awake() {
    SetInstance(instance, this);
    UIDialogBase::Awake();
}

void UIDialogUpgradeAsk::OnDestroy() {
    // Leaves the pointer alone if another dialog has registered itself since.
    if (instance == this) instance = nullptr;
}

void UIDialogUpgradeAsk::OnEnable() {
    // An accepted press leaves the flag false, and without this reset the buttons would stay dead
    // the next time the dialog opens.
    canclick = true;
}

void UIDialogUpgradeAsk::Show(Building* b) {
    // Returns before OnFirstOpen, so a null building doesn't cause the dialog to be built.
    if (!b) return;
    if (UIDialogUpgradeAsk* d = ui::OnFirstOpen<UIDialogUpgradeAsk>()) d->_Show(b);
}

void UIDialogUpgradeAsk::Hide() {
    if (instance) instance->_Hide();
}

// Takes a snapshot of the building at this moment: the title, rows, Gem price and town hall check
// aren't recomputed while the dialog stays open.
void UIDialogUpgradeAsk::_Show(Building* b) {
    building = b;
    bt = b->bt;
    // Null when the type has no definition for the next level; the price block below is then
    // skipped and both buttons do nothing but click.
    bdNext = bt ? bt->GetDefine(b->Level + 1) : nullptr;
    textTitle->setText(Localisation::GetStringWithValues(
        "upgrade_build", Lang::showtext(TBDatabase::GetBuildingName(b->Type)), b->Level + 1));
    imgIcon->setSprite(icons::Building(b->Type));
    ui::FillBuildingRows(*b, progresses, true);
    BEGround* g = b->Ground();
    // The first building in slot 0 serves as the town hall. Each step is tested, as a town may
    // have no such slot or an empty one; without a hall the requirement counts as met.
    Building* hall = g && !g->Buildings.empty() && !g->Buildings[0].empty()
                         ? g->Buildings[0].front().get()
                         : nullptr;
    const int required = bdNext ? bdNext->TownHallLevelRequired : 0;
    // With a required level of 4, a hall at level 3 brings up the note, and one at level 4 brings
    // up the prices.
    if (hall && hall->Level < required) {
        goNote->SetActive(true);
        NoteInfo->setText(Localisation::GetStringWithValues("upgrade_requires", required));
        TownLevelOk = false;
        goNormal->SetActive(false);
    } else {
        goNote->SetActive(false);
        TownLevelOk = true;
        goNormal->SetActive(true);
        if (bdNext) {
            bdNext->PriceInfoApply(PriceIcon.get(), Price.get());
            textBuildTime->setText(Localisation::GetString("build_time") + ": " +
                                   BENumber::SecToString(bdNext->BuildTime));
            const int currency = b->GetBuildingIType();
            // The instant price covers both the waiting time and the resources: if the time
            // converts to 12 Gems and the resource price to 30, the total is 42. OnButtonInstant
            // charges this stored number, so the player pays what the button shows.
            GemCount = TBDatabase::GetGemBySec(bdNext->BuildTime) +
                       TBDatabase::GetGemByRes(static_cast<float>(
                           bdNext->BuildPrice[static_cast<std::size_t>(currency)]));
            PriceGem->setText(culture::Thousands(static_cast<std::int64_t>(GemCount)));
            // The colour is chosen once per opening; the payment itself is decided by SpendGems
            // when the button is pressed.
            PriceGem->color =
                jobs::Amount(2) < GemCount ? ui::theme::kUnaffordable : ui::theme::kText;
        }
    }
    ShowProcess();
}

void UIDialogUpgradeAsk::Update() {
    UIDialogBase::Update();
    // Repeated each frame because the player's resources can change while the dialog is open;
    // OnButtonOk goes by the latest result.
    if (bdNext) Available = bdNext->PriceInfoCheck(Price.get());
}

// Refusals return before canclick is cleared, so the player can read the alert and press again
// with the dialog still open.
void UIDialogUpgradeAsk::OnButtonOk() {
    if (!canclick) return;
    audioManager::play("uiClick");
    Building* b = building.get();
    if (!ui::Alive(b) || !bdNext) return;
    if (!Available) {
        const int currency = b->GetBuildingIType();
        // Passes on the building's currency and the full price in it, not the shortfall.
        alert::GemResource(currency, bdNext->BuildPrice[static_cast<std::size_t>(currency)]);
        return;
    }
    if (!TownLevelOk) {
        alert::showalert(Localisation::GetString("alarm_upgrade_headquarter"));
        return;
    }
    if (b->Upgrade()) {
        // A worker is sent only if the building is at work after the call, so an upgrade that
        // leaves nothing to build occupies nobody.
        if (BEWorkerManager* w = BEWorkerManager::instance; w && b->IsWorking()) w->SetWorker(b);
        if (BEGround* g = b->ground) g->BuildingLandUnselect();
    }
    // Reached whether or not Upgrade succeeded: the dialog closes in both cases, and a second
    // press before it is gone has no effect.
    canclick = false;
    _Hide();
}

// Available isn't consulted here, since the Gem price already includes the resources. The town
// hall requirement still applies.
void UIDialogUpgradeAsk::OnButtonInstant() {
    if (!canclick) return;
    audioManager::play("uiClick");
    Building* b = building.get();
    if (!ui::Alive(b) || !bdNext) return;
    if (!TownLevelOk) {
        alert::showalert(Localisation::GetString("alarm_upgrade_headquarter"));
        return;
    }
    // The last check that can refuse, so nothing is charged unless the upgrade goes through; on
    // false the dialog stays open.
    if (!ui::SpendGems(GemCount)) return;
    canclick = false;
    // Goes straight to the end of an upgrade, without the Upgrade call and the worker that
    // OnButtonOk uses.
    b->UpgradeEnd();
    alert::showalert(Localisation::GetString("upgrade_complete"));
    if (BEGround* g = b->ground) g->BuildingLandUnselect();
    _Hide();
}

}  // namespace hw
