#include "ui/TownInterface.h"

#include "definitions/PrefKeys.h"
#include "flow/audioManager.h"
#include "localisation/Lang.h"
#include "localisation/Localisation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/io/Culture.h"
#include "platform/ui/Builders.h"
#include "town/JobHooks.h"
#include "town/SceneTown.h"
#include "ui/DialogSlot.h"
#include "ui/GameIcons.h"
#include "ui/GameUI.h"
#include "ui/UICommand.h"
#include "ui/UIDialogInfo.h"
#include "ui/UIDialogTraining.h"
#include "ui/UIDialogUpgradeAsk.h"
#include "ui/UIShop.h"
#include "ui/alert.h"

namespace hw {

namespace {

constexpr int kButtonsOrder = 12;  // over the heads-up display, under the dialogs
constexpr float kAttackArmed = 3;  // seconds the second press of the attack button may follow
// Real seconds the war cost stays in view before a second press counts, so a double tap cannot
// start a battle the player never saw the price of.
constexpr float kAttackSettle = 0.4f;
constexpr float kAttackFont = 24, kAttackAskFont = 20;

// The attack button: the first press shows the war cost, a second one soon after attacks.
class AttackButton : public Component {
    HW_COMPONENT(AttackButton)
  public:
    Ref<Text> label;
    float armedLeft = 0;
    void Pressed() {
        SceneTown* town = SceneTown::instance;
        if (!town) return;
        if (armedLeft <= 0) {
            audioManager::play("uiClick");
            town->cucWarCost();
            armedLeft = kAttackArmed;
            Refresh();
            return;
        }
        if (armedLeft > kAttackArmed - kAttackSettle) return;
        armedLeft = 0;
        Refresh();
        town->OnButtonAttack(1);
    }
    void Update() override {
        if (armedLeft <= 0) return;
        armedLeft -= Time::unscaledDeltaTime();
        if (armedLeft <= 0) Refresh();
    }
    void Refresh() {
        if (!label) return;
        // The question is longer than the button's word: it takes two smaller lines beside the
        // sword (and shrinks further if a language needs it) instead of running off the button.
        const bool asking = armedLeft > 0;
        label->wrap = asking;
        label->bestFit = asking;
        label->fontSize = asking ? kAttackAskFont : kAttackFont;
        if (asking)
            label->setText(Localisation::GetStringWithValues(
                "button_attack_confirm",
                culture::Thousands(static_cast<std::int64_t>(prefs::warcost.Get(0)))));
        else
            label->setText(Localisation::GetString("button_attack"));
    }
};

Button* ScreenButton(GameObject* canvas, const std::string& name, const std::string& label,
                     const ui::Place& place, std::function<void()> onClick, Color color,
                     const std::string& icon, float fontSize) {
    Button* b = ui::MakeButton(canvas, name, label, place, std::move(onClick), color, fontSize);
    if (!icon.empty()) {
        if (GameObject* text = b->gameObject()->FindChild("Text"))
            if (RectTransform* rt = ui::RectOf(text)) {
                rt->setOffsetMin({place.size.y * 0.8f, 0});
            }
        ui::MakeImage(b->gameObject(), "Icon", icon,
                      ui::At(ui::Anchor::Left, {8, 0}, {place.size.y * 0.7f, place.size.y * 0.7f}));
    }
    if (GameObject* text = b->gameObject()->FindChild("Text"))
        if (auto* label = text->GetComponent<Text>()) {
            ui::AddOutline(label);
            // One line in every language, smaller where a word is longer than the button's room
            // (the Persian "Shop" ran into its coin).
            label->wrap = false;
            label->bestFit = true;
        }
    return b;
}

void BuildScreenButtons(SceneTown* town) {
    GameObject* canvas = ui::MakeCanvas("ScreenButtons", kButtonsOrder)->gameObject();
    Ref<SceneTown> t = town;
    auto call = [t](void (SceneTown::*f)()) {
        return [t, f] {
            if (SceneTown* s = t.get()) (s->*f)();
        };
    };
    ScreenButton(canvas, "ButtonShop", Localisation::GetString("button_shop"),
                 ui::At(ui::Anchor::BottomRight, {-20, 20}, {170, 96}),
                 call(&SceneTown::OnButtonShop), ui::theme::kButtonGreen, "Gold", 26);
    ScreenButton(canvas, "ButtonGemShop", Localisation::GetString("button_gems"),
                 ui::At(ui::Anchor::BottomRight, {-204, 20}, {150, 72}),
                 call(&SceneTown::OnButtonGemShop), ui::theme::kButton, "Gem", 22);
    // The "+" belongs to the builders display: on its canvas it hides with it under the clouds.
    GameObject* hud = GameObject::Find("PanelOverlay");
    ScreenButton(hud ? hud : canvas, "ButtonHouse", "+",
                 ui::At(ui::Anchor::Top, {118, -14}, {48, 36}), call(&SceneTown::OnButtonHouse),
                 ui::theme::kButtonGreen, "", 26);
    ScreenButton(canvas, "ButtonOption", Localisation::GetString("button_options"),
                 ui::At(ui::Anchor::BottomRight, {-20, 132}, {170, 50}),
                 call(&SceneTown::OnButtonOption), ui::theme::kPanelLight, "", 20);
    ScreenButton(canvas, "ButtonLeague", Localisation::GetString("button_league"),
                 ui::At(ui::Anchor::BottomRight, {-20, 192}, {170, 50}),
                 call(&SceneTown::OnButtonLeags), ui::theme::kPanelLight, "", 20);
    auto* attack = canvas->AddComponent<AttackButton>();
    Button* b = ScreenButton(
        canvas, "ButtonAttack", Localisation::GetString("button_attack"),
        ui::At(ui::Anchor::BottomLeft, {20, 20}, {190, 96}), [attack] { attack->Pressed(); },
        ui::theme::kButtonRed, "Damage", kAttackFont);
    if (GameObject* text = b->gameObject()->FindChild("Text"))
        attack->label = text->GetComponent<Text>();
}

void BuildAlert() {
    GameObject* canvas = ui::MakeCanvas("AlertCanvas", 50)->gameObject();
    Text* text =
        ui::MakeText(canvas, "alert", "", 28, ui::At(ui::Anchor::Top, {0, -130}, {1100, 44}),
                     TextAnchor::MiddleCenter, Color::FromBytes(255, 236, 140));
    text->raycastTarget = false;
    ui::AddOutline(text);
    text->gameObject()->AddComponent<alert>();
}

void BuildCommandBar() {
    GameObject* canvas = ui::MakeCanvas("CommandCanvas", kButtonsOrder + 1)->gameObject();
    GameObject* bar =
        ui::MakeObject(canvas, "UICommand", ui::At(ui::Anchor::StretchBottom, {0, 0}, {0, 200}));
    bar->AddComponent<UICommand>();
}

}  // namespace

void BuildTownInterface(SceneTown* town) {
    icons::RegisterAll();
    // The fixed English names the panels show (Gem packs, a currency in a message) in the
    // player's language.
    GameObject::Create("Lang")->AddComponent<Lang>();
    BuildAlert();
    BuildScreenButtons(town);
    BuildCommandBar();
    // The dialogs many visits never open are built on their first opening; their places in the
    // drawing order are held from now.
    ui::ReserveDialog<UIShop>();
    ui::ReserveDialog<UIDialogInfo>();
    ui::ReserveDialog<UIDialogUpgradeAsk>();
    ui::ReserveDialog<UIDialogTraining>();
    // The building jobs' requests now reach the player.
    JobHooks::play = [](const std::string& name) { audioManager::play(name); };
    JobHooks::showalert = [](const std::string& text) { alert::showalert(text); };
    JobHooks::messageBox = [](const std::string& text, const std::string& buttons,
                              const std::string& title) {
        ui::Ask({text, title, buttons, ""}, {});
    };
    JobHooks::GemResource = [](int payType, int amount) { alert::GemResource(payType, amount); };
    JobHooks::UnitGenRemoveByBuilding = [](Building* b, int unitID) {
        if (UIDialogTraining::instance)
            UIDialogTraining::instance->UnitGenRemoveByBuilding(b, unitID);
    };
    JobHooks::commandBarRefresh = [](Building* b) {
        if (UICommand::Visible) UICommand::Show(b);
    };
}

}  // namespace hw
