/*
 * Fills one reusable panel with the values of a troop type and hides it again. Showing and hiding
 * both run through _Show, where id -1 means no troop, so the shown id, the texts, the position and
 * the active state change in one place. The static Show reaches the panel through the instance set
 * in Awake. UIDialogTraining builds the panel, opens it for a card, resets it at each opening and
 * reads unitID to decide what the back key closes.
 */
#include "ui/UIDialogUnitInfo.h"

#include "definitions/ArmyType.h"
#include "definitions/TBDatabase.h"
#include "flow/audioManager.h"
#include "localisation/Localisation.h"
#include "platform/core/SceneManager.h"
#include "platform/io/Culture.h"
#include "platform/ui/Builders.h"
#include "town/BENumber.h"
#include "ui/GameIcons.h"
#include "ui/GameUI.h"
#include "ui/UIDialogTraining.h"
#include "ui/UIInfoRow.h"

namespace hw {

UIDialogUnitInfo* UIDialogUnitInfo::instance = nullptr;

namespace {

// One line of the right-hand column; y counts downwards from the panel's top as negative values,
// and the callers step it by 34.
Text* Line(GameObject* p, const std::string& name, float y) {
    return ui::MakeText(p, name, "", 18, ui::At(ui::Anchor::TopLeft, {560, y}, {400, 28}),
                        TextAnchor::MiddleLeft);
}

std::string Decimal(float v) {
    return culture::General(v);
}

}  // namespace

UIDialogUnitInfo* UIDialogUnitInfo::Make(GameObject* parent, UIDialogTraining* training) {
    // It lies over the training dialog's cards: nothing of them may read through.
    Image* panel = ui::MakePanel(parent, "UnitInfo", ui::Fill(), ui::theme::kDialogPanel);
    GameObject* p = panel->gameObject();
    auto* d = p->AddComponent<UIDialogUnitInfo>();
    d->Dialog = panel;
    d->scriptUITraining = training;
    d->textTitle =
        ui::MakeText(p, "Title", "", 30, ui::At(ui::Anchor::StretchTop, {0, -14}, {-240, 42}));
    ui::AddOutline(d->textTitle.get());
    d->textLevel =
        ui::MakeText(p, "Level", "", 20, ui::At(ui::Anchor::StretchTop, {0, -56}, {-240, 28}),
                     TextAnchor::MiddleCenter, ui::theme::kTextDim);
    d->imgIcon = ui::MakeImage(p, "Icon", static_cast<const Sprite*>(nullptr),
                               ui::At(ui::Anchor::TopLeft, {40, -100}, {200, 200}));
    d->progresses = ui::MakeInfoRows(p, {270, -100}, 270);
    d->textTargets = Line(p, "Targets", -100);
    d->textHousingSpace = Line(p, "HousingSpace", -134);
    d->textTrainingTime = Line(p, "TrainingTime", -168);
    d->textMovementSpeed = Line(p, "MovementSpeed", -202);
    d->textInfo =
        ui::MakeText(p, "Info", "", 17, ui::At(ui::Anchor::StretchBottom, {0, 30}, {-80, 150}),
                     TextAnchor::UpperLeft, ui::theme::kTextDim);
    ui::MakeButton(
        p, "Back", "<", ui::At(ui::Anchor::TopLeft, {12, -12}, {56, 50}),
        [d] { d->OnButtonBack(); }, ui::theme::kButton, 26);
    ui::MakeCloseButton(p, "Exit", [d] { d->OnButtonExit(); });
    // Comes after every text and row exists, and puts the new panel into the same hidden state as
    // a later close.
    d->_Show(-1);
    return d;
}

void UIDialogUnitInfo::Awake() {
    SetInstance(instance, this);
}

void UIDialogUnitInfo::Show(int id) {
    // Without a panel the request is dropped, so callers needn't check whether one has been built.
    if (instance) instance->_Show(id);
}

// An id for which no troop type is found hides the panel just as -1 does.
void UIDialogUnitInfo::_Show(int id) {
    unitID = id;
    at = id >= 0 ? TBDatabase::GetArmyType(id) : nullptr;
    // Skipped when hiding: the old texts stay in place, unseen, until the next troop overwrites
    // them.
    if (at) {
        textTitle->setText(Localisation::GetString(at->Name));
        // The level is fixed at 1 here, matching the 1 passed to UIFillProgress below; change both
        // together.
        textLevel->setText(Localisation::GetString("level") + " 1");
        imgIcon->setSprite(icons::Troop(id));
        // The order decides which row shows which value, and the length must match the size of
        // progresses.
        const UnitInfo kinds[3] = {UnitInfo::DamagePerSecond, UnitInfo::HitPoint,
                                   UnitInfo::TrainingCost};
        for (int i = 0; i < 3; ++i) {
            if (GameObject* go = progresses[static_cast<std::size_t>(i)].gameObject.get())
                go->SetActive(true);
            at->UIFillProgress(progresses[static_cast<std::size_t>(i)], kinds[i], 1);
        }
        textInfo->setText(at->Desc);
        textTargets->setText(Localisation::GetString("unit_range") + ": " +
                             Decimal(at->AttackRange));
        // The housing space a troop takes (where the old panel showed the barracks level).
        textHousingSpace->setText(Localisation::GetString("unit_housing_space") + ": " +
                                  std::to_string(at->HousingSpace));
        textTrainingTime->setText(Localisation::GetString("unit_training_time") + ": " +
                                  BENumber::SecToString(at->TrainingTime));
        textMovementSpeed->setText(Localisation::GetString("unit_move_speed") + ": " +
                                   Decimal(at->MoveSpeed));
    }
    // Out of view below the dialog when no troop is shown.
    if (RectTransform* rt = ui::RectOf(gameObject()))
        rt->setAnchoredPosition(id == -1 || !at ? Vec2(0, -720) : Vec2(0, 0));
    // The panel is switched off as well as moved away, so being out of view doesn't depend on the
    // position alone.
    gameObject()->SetActive(id != -1 && at);
}

// Closes only this panel; the training dialog stays open with its cards uncovered.
void UIDialogUnitInfo::OnButtonBack() {
    audioManager::play("uiClick");
    _Show(-1);
}

void UIDialogUnitInfo::OnButtonExit() {
    audioManager::play("uiClick");
    // Resets the panel before the dialog around it goes, so unitID is back at -1 once the dialog
    // is hidden.
    _Show(-1);
    UIDialogTraining::Hide();
}

}  // namespace hw
