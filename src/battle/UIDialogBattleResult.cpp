/*
 * Fills and shows the dialog that closes a battle. Create builds the frame and leaves it hidden;
 * Awake registers it as instance, through which the static Show and Hide reach it. Show hands the
 * battle scene's snapshot to Reset, which empties both lists and refills them through AddEntry,
 * loot first and then losses, with one running delay that makes the entries appear in turn. The
 * buttons leave for the town or start the replay, and both put the modal flag and the time scale
 * back.
 */
#include "battle/UIDialogBattleResult.h"

#include <cmath>

#include "battle/BattleControls.h"
#include "battle/BattleReplay.h"
#include "battle/BattleScore.h"
#include "battle/SceneBattle.h"
#include "definitions/ArmyType.h"
#include "definitions/TBDatabase.h"
#include "flow/audioManager.h"
#include "flow/loadscene.h"
#include "localisation/Localisation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/io/Culture.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Builders.h"
#include "ui/BETween.h"
#include "ui/GameUI.h"
#include "ui/ReadingSide.h"
#include "ui/UIDialogMessage.h"

namespace hw {

UIDialogBattleResult* UIDialogBattleResult::instance = nullptr;

// Texts made here with an empty string get their content from Reset, so a dialog that was created
// but not yet shown has its captions and buttons but no result.
UIDialogBattleResult* UIDialogBattleResult::Create() {
    using namespace ui;
    Frame f = MakeFrame("UIDialogBattleResult", {720, 470});
    GameObject* panel = f.panel->gameObject();
    auto* d = f.root->AddComponent<UIDialogBattleResult>();
    d->Dialog = f.panel;
    d->dontback = true;
    d->textTitle = MakeText(panel, "Title", "", 40, At(Anchor::StretchTop, {0, -14}, {-40, 52}));
    d->starsParent = MakeStarRow(panel, "Stars", At(Anchor::Top, {0, -74}, {240, 60}), 54, 80);
    d->textInfo = MakeText(panel, "Info", "", 18, At(Anchor::StretchTop, {0, -138}, {-40, 26}),
                           TextAnchor::MiddleCenter, theme::kTextDim);
    // The captions start the rows from the side their language reads from.
    auto caption = [panel](const char* name, const char* id, float y) {
        const std::string text = Localisation::GetString(id);
        return MakeReadingText(panel, name, text, 18, At(Anchor::TopLeft, {30, y}, {300, 26}),
                               TextAnchor::MiddleLeft, theme::kTextDim);
    };
    caption("RewardCaption", "battle_result_loot", -170);
    d->trRootReward = MakeObject(panel, "Reward", At(Anchor::StretchTop, {0, -198}, {-60, 70}));
    // Kept, unlike the loot caption, because Reset hides it after a raid.
    d->goCasualtiesCaption =
        caption("CasualtiesCaption", "battle_result_losses", -276)->gameObject();
    d->trRootCasualties =
        MakeObject(panel, "Casualties", At(Anchor::StretchTop, {0, -304}, {-60, 70}));
    // Shares its place with the casualties list: the list covers 304 to 374 below the top and this
    // line starts at 320. Reset therefore blanks it when an attack has losses to list.
    d->textNoCasualties =
        MakeText(panel, "NoCasualties", "", 18, At(Anchor::StretchTop, {0, -320}, {-60, 30}));
    MakeButton(
        panel, "ButtonOk", Localisation::GetString("battle_result_ok"),
        At(Anchor::Bottom, {110, 22}, {200, 60}), [d] { d->OnButtonOk(); }, theme::kButtonGreen);
    d->goReplay =
        MakeButton(panel, "ButtonReplay", Localisation::GetString("battle_result_replay"),
                   At(Anchor::Bottom, {-110, 22}, {200, 60}), [d] { d->OnButtonReplay(); })
            ->gameObject();
    f.root->SetActive(false);
    return d;
}

void UIDialogBattleResult::Awake() {
    UIDialogBase::Awake();
    instance = this;
}

// If another dialog has registered itself since, instance points to that one and must stay.
void UIDialogBattleResult::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Does nothing without a dialog or a battle scene, since the result is read from the scene's
// snapshot.
void UIDialogBattleResult::Show(bool _GameWin, int _stars) {
    if (!instance || !SceneBattle::instance) return;
    // Must be set before Reset, which picks the title and its colour by it.
    instance->GameWin = _GameWin;
    instance->Reset(SceneBattle::instance->snapshot);
    instance->gameObject()->SetActive(true);
    // Only a battle that was kept can be watched again.
    if (GameObject* replay = instance->goReplay.get())
        replay->SetActive(!BattleReplay::lastWritten.empty());
    instance->ShowProcess();
    // With _stars at 2, children 0 and 1 show and the later ones are hidden.
    if (GameObject* stars = instance->starsParent.get())
        for (int i = 0; i < stars->childCount(); ++i) stars->child(i)->SetActive(i < _stars);
}

void UIDialogBattleResult::Hide() {
    if (instance) instance->_Hide();
}

// Adds one entry at position index and moves delay on for the next. Callers pass the same variable
// along: from 0.5 the entries start at 0.5, 0.9 and 1.3 seconds, and as an animation lasts 0.3,
// one is finished before the next begins. Steps of 150 with a width of 140 leave a gap of 10.
GameObject* UIDialogBattleResult::AddEntry(GameObject* parent, const Sprite* icon,
                                           const std::string& text, int index, float& delay) {
    using namespace ui;
    // The row runs from the side the captions above it read from.
    const std::string language = Localisation::GetString("battle_result_loot");
    GameObject* e =
        MakeObject(parent, "Entry" + std::to_string(index),
                   ForReading(At(Anchor::Left, {index * 150.0f, 0}, {140, 64}), language));
    const Place iconPlace = ForReading(At(Anchor::Left, {0, 0}, {48, 48}), language);
    if (icon)
        MakeImage(e, "Icon", icon, iconPlace);
    else  // medals show as the star the town shows them with
        MakeText(e, "Icon", "\xE2\x98\x85", 40, iconPlace, TextAnchor::MiddleCenter,
                 Color::FromBytes(246, 206, 70));
    MakeReadingText(e, "Text", text, 22, Fill(52, 0, 0, 0), TextAnchor::MiddleLeft, theme::kText,
                    language);
    // Lets the alpha tween fade the icon and the text as one.
    e->AddComponent<CanvasGroup>();
    // The entries come in one after another.
    BETween* s = BETween::scale(e, 0.3f, Vec3(1.4f), Vec3(1));
    s->delay = delay;
    s->method = BETweenMethod::easeOutBack;
    BETween* a = BETween::alpha(e, 0.3f, 0, 1);
    a->delay = delay;
    a->method = BETweenMethod::easeOutBack;
    delay += 0.4f;
    return e;
}

void UIDialogBattleResult::Reset(const BattleSnapshot& s) {
    if (Text* t = textTitle.get()) {
        t->setText(Localisation::GetString(GameWin ? "victory" : "defeat"));
        t->color = GameWin ? Color(0, 1, 0, 1) : Color::FromBytes(255, 138, 98);
    }
    // The dialog can be shown again, so old entries go first. Counting down keeps the remaining
    // indices valid even if a destroyed child leaves the list at once.
    for (GameObject* root : {trRootReward.get(), trRootCasualties.get()})
        if (root)
            for (int i = root->childCount() - 1; i >= 0; --i) GameObject::Destroy(root->child(i));
    // In a raid the plunder is the player's loss, so 1500 gets a minus in front; after an attack
    // it stands without a sign.
    const std::string sign = s.raid ? "-" : "";
    float delay = 0.5f;
    int n = 0;
    if (GameObject* root = trRootReward.get()) {
        AddEntry(root, SpriteAtlas::Get("Gold"), sign + culture::Thousands(s.plunderGold), n++,
                 delay);
        AddEntry(root, SpriteAtlas::Get("Elixir"), sign + culture::Thousands(s.plunderElixir), n++,
                 delay);
        // Medals carry their own sign: 12 becomes +12, -8 keeps the minus from to_string, and 0
        // stands bare.
        AddEntry(root, nullptr, (s.medals > 0 ? "+" : "") + std::to_string(s.medals), n++, delay);
        // The test is on medals, not on GameWin, so an attack that ends with 0 medals still
        // qualifies.
        if (!s.raid && s.medals >= 0 && ui::TutorialReached(12))
            AddEntry(root, SpriteAtlas::Get("Gem"), "+" + std::to_string(s.gemBonus), n++, delay);
    }
    // Counts troop types with losses, not troops, and serves as the position in the row.
    // Casualties of 0, 5, 0, 2 give a 5 at position 0 and a 2 at position 1, and lost ends at 2.
    // The delay runs on from the loot, so the losses come in after it.
    int lost = 0;
    if (GameObject* root = trRootCasualties.get())
        for (std::size_t t = 0; t < s.casualties.size(); ++t)
            if (s.casualties[t] > 0) {
                // The position in casualties is the army type's id; an id without a definition
                // gets the general icon.
                const ArmyType* at = TBDatabase::GetArmyType(static_cast<int>(t));
                AddEntry(root, at ? at->Icon : SpriteAtlas::Get("People"),
                         std::to_string(s.casualties[t]), lost++, delay);
            }
    // A raid costs the player no troops: its line under the list is the town's damage, or, for
    // a skip, why the whole loot on offer is gone.
    if (GameObject* g = goCasualtiesCaption.get()) g->SetActive(!s.raid);
    if (Text* t = textNoCasualties.get()) {
        // Tested before raid, so that a skipped raid shows its reason and not the damage.
        if (s.skipped)
            t->setText(Localisation::GetString("battle_result_skipped"));
        else if (s.raid)
            t->setText(Localisation::GetStringWithValues("battle_result_destroyed", s.percent));
        else
            t->setText(lost == 0 ? Localisation::GetString("battle_result_no_losses") : "");
    }
    if (Text* t = textInfo.get())
        t->setText(std::to_string(s.percent) + "% " + Localisation::GetString("battle_damage"));
}

void UIDialogBattleResult::OnButtonOk() {
    audioManager::play("uiClick");
    // The flag and the time scale are global and would otherwise carry over into the town.
    UIDialogMessage::isModalShow = false;
    Time::setTimeScale(1);
    loadscene::LoadWithFade("Town");
}

void UIDialogBattleResult::OnButtonReplay() {
    audioManager::play("uiClick");
    // Must come before the two resets below: if no replay starts, the dialog stays up with the
    // modal flag and time scale unchanged.
    if (!SceneBattle::ReplayLast()) return;  // the player is told why; the result stays
    UIDialogMessage::isModalShow = false;
    Time::setTimeScale(1);
}

}  // namespace hw
