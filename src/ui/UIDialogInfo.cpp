/*
 * Builds the building information dialog and fills it from one building. Show gets the dialog
 * through OnFirstOpen, _Show copies the building's values into the widgets, and ShowProcess then
 * pops it in. The values are those at the moment of opening; nothing here refreshes them while the
 * dialog is up. FillBuildingRows sits outside the class, in the ui namespace, and can also fill
 * rows with next-level values.
 */
#include "ui/UIDialogInfo.h"

#include "definitions/BuildingType.h"
#include "definitions/TBDatabase.h"
#include "flow/audioManager.h"
#include "localisation/Lang.h"
#include "localisation/Localisation.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Builders.h"
#include "town/Building.h"
#include "ui/DialogSlot.h"
#include "ui/GameIcons.h"
#include "ui/GameUI.h"
#include "ui/UIInfoRow.h"

namespace hw {

UIDialogInfo* UIDialogInfo::instance = nullptr;

namespace ui {
// Switches the rows on and fills them with the building's values (with the next level's when
// `next`).
void FillBuildingRows(Building& b, std::array<ProgressInfo, 3>& rows, bool next) {
    // The same rows are reused from one building to the next, so those switched off for an earlier
    // one must come back on before filling.
    for (ProgressInfo& p : rows)
        if (GameObject* go = p.gameObject.get()) go->SetActive(true);
    auto kinds = InfoRowKinds(b.Type, next);
    if (!kinds) return;
    for (std::size_t i = 0; i < 3; ++i) {
        const BDInfo kind = (*kinds)[i];
        if (kind == BDInfo::None) {
            if (GameObject* go = rows[i].gameObject.get()) go->SetActive(false);
        } else if (next) {
            b.UIFillProgressWithNext(rows[i], kind);
        } else {
            b.UIFillProgress(rows[i], kind);
        }
    }
}
}  // namespace ui

UIDialogInfo* UIDialogInfo::Create() {
    Frame f = MakeFrame("UIDialogInfo", {760, 440});
    auto* d = f.root->AddComponent<UIDialogInfo>();
    GameObject* p = f.panel->gameObject();
    d->textTitle =
        ui::MakeText(p, "Title", "", 30, ui::At(ui::Anchor::StretchTop, {0, -14}, {-120, 42}));
    ui::AddOutline(d->textTitle.get());
    d->textLevel =
        ui::MakeText(p, "Level", "", 20, ui::At(ui::Anchor::StretchTop, {0, -56}, {-120, 28}),
                     TextAnchor::MiddleCenter, ui::theme::kTextDim);
    d->imgIcon = ui::MakeImage(p, "Icon", static_cast<const Sprite*>(nullptr),
                               ui::At(ui::Anchor::TopLeft, {30, -96}, {190, 190}));
    d->progresses = ui::MakeInfoRows(p, {250, -100}, 480);
    d->textInfo =
        ui::MakeText(p, "Info", "", 17, ui::At(ui::Anchor::StretchBottom, {0, 26}, {-60, 120}),
                     TextAnchor::UpperLeft, ui::theme::kTextDim);
    ui::MakeCloseButton(p, "Close", [d] { d->OnButtonOk(); });
    f.root->SetActive(false);
    return d;
}

void UIDialogInfo::Awake() {
    SetInstance(instance, this);
    UIDialogBase::Awake();
}

void UIDialogInfo::OnDestroy() {
    // The check keeps a late destruction of an older dialog from clearing the pointer to a newer
    // one.
    if (instance == this) instance = nullptr;
}

void UIDialogInfo::Show(Building* b) {
    if (!b) return;
    if (UIDialogInfo* d = ui::OnFirstOpen<UIDialogInfo>()) d->_Show(b);
}

void UIDialogInfo::Hide() {
    // Hiding before the first opening does nothing and builds no dialog.
    if (instance) instance->_Hide();
}

void UIDialogInfo::_Show(Building* b) {
    building = b;
    bt = b->bt;
    textTitle->setText(Lang::showtext(TBDatabase::GetBuildingName(b->Type)));
    textLevel->setText(Localisation::GetString("level") + " " + std::to_string(b->Level));
    imgIcon->setSprite(icons::Building(b->Type));
    ui::FillBuildingRows(*b, progresses, false);
    // The description id is made from the type number: type 7 looks up "building_desc_7".
    textInfo->setText(Localisation::GetString("building_desc_" + std::to_string(b->Type)));
    // Last, so the widgets already hold this building's values when the root is switched on.
    ShowProcess();
}

void UIDialogInfo::OnButtonOk() {
    audioManager::play("uiClick");
    _Hide();
}

}  // namespace hw
