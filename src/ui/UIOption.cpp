/*
 * Builds and runs a small dialog whose two switches mute the music and the effects. Create wires
 * the switches to handlers that write the volume to BESetting and save it at once, so there is no
 * confirm step. Each time the dialog is enabled the switches are set again from the stored
 * volumes, which makes BESetting the one source of their state. Show goes through the dialog slot,
 * while Hide acts on the registered instance.
 */
#include "ui/UIOption.h"

#include "flow/audioManager.h"
#include "localisation/Localisation.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Builders.h"
#include "platform/ui/RichText.h"
#include "ui/BESetting.h"
#include "ui/DialogSlot.h"
#include "ui/GameUI.h"

namespace hw {

UIOption* UIOption::instance = nullptr;

namespace {

// A wide switch: its caption on the left, a box on the right that is filled while it is on.
Toggle* Switch(GameObject* parent, const std::string& name, const std::string& caption, float y) {
    using namespace ui;
    Toggle* t = MakeToggle(parent, name, caption, At(Anchor::Top, {0, y}, {380, 60}));
    GameObject* go = t->gameObject();
    Text* label = go->FindChild("Label")->GetComponent<Text>();
    // Read from the box's side: a right-to-left caption has its box on the left.
    const bool rtl = IsRightToLeftText(caption);
    label->alignment = rtl ? TextAnchor::MiddleRight : TextAnchor::MiddleLeft;
    // The 70 margin lies on the box's side: the box is inset 16 and 36 wide, so it ends at 52 and
    // the caption keeps 18 clear of it.
    Apply(RectOf(label->gameObject()), rtl ? Fill(70, 0, 20, 0) : Fill(20, 0, 70, 0));
    Image* box =
        MakePanel(go, "Box",
                  rtl ? At(Anchor::Left, {16, 0}, {36, 36}) : At(Anchor::Right, {-16, 0}, {36, 36}),
                  theme::kFillBack, 8);
    box->raycastTarget = false;
    // The box shows a tick while the switch is on.
    go->FindChild("Checkmark")->SetActive(false);
    Text* tick = MakeText(box->gameObject(), "Tick", "\xE2\x9C\x93", 26, Fill(0));  // ✓
    tick->raycastTarget = false;
    tick->color = theme::kFill;
    // The toggle now drives this tick in place of the built-in checkmark, which was switched off
    // above.
    t->setGraphic(tick);
    return t;
}

}  // namespace

UIOption* UIOption::Create() {
    using namespace ui;
    Frame f = MakeFrame("UIOption", {460, 250});
    GameObject* panel = f.panel->gameObject();
    // The title is 120 narrower than the panel, 60 on each side, which clears the close button
    // (inset 10, 44 wide, so 54).
    MakeText(panel, "Title", Localisation::GetString("options_title"), 28,
             At(Anchor::StretchTop, {0, -14}, {-120, 44}))
        ->raycastTarget = false;
    Toggle* music = Switch(panel, "Music", Localisation::GetString("option_music_off"), -84);
    Toggle* sound = Switch(panel, "Sound", Localisation::GetString("option_sound_off"), -164);
    auto* option = f.root->AddComponent<UIOption>();
    option->Dialog = f.panel;
    option->uiMusicToggle = music;
    option->uiSoundToggle = sound;
    music->onValueChanged.AddListener([option](bool v) { option->MusicToggled(v); });
    sound->onValueChanged.AddListener([option](bool v) { option->SoundToggled(v); });
    MakeButton(
        panel, "ButtonExit", kCloseMark, At(Anchor::TopRight, {-10, -10}, {44, 44}),
        [option] {
            audioManager::play("uiClick");
            option->_Hide();
        },
        theme::kButtonRed);
    f.root->SetActive(false);
    return option;
}

void UIOption::Awake() {
    UIDialogBase::Awake();
    SetInstance(instance, this);
}

// The pointer is cleared only by the object it names, so destroying a second copy leaves the
// registered one reachable.
void UIOption::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void UIOption::Show() {
    if (UIOption* option = ui::OnFirstOpen<UIOption>()) option->_Show();
}

// Unlike Show, this does not build the dialog: with no instance there is nothing to close.
void UIOption::Hide() {
    if (instance) instance->_Hide();
}

void UIOption::_Show() {
    ShowProcess();
}

// Create adds the component before it stores the toggles, so both are tested for null here.
void UIOption::OnEnable() {
    // The stored state, without the handlers: no click, no music restart.
    if (Toggle* t = uiMusicToggle.get()) t->SetIsOnWithoutNotify(BESetting::MusicVolume == 0);
    if (Toggle* t = uiSoundToggle.get()) t->SetIsOnWithoutNotify(BESetting::SoundVolume == 0);
}

void UIOption::Update() {
    if (TakesBackKey()) {
        // The key press is used up before closing, so that the same press is not taken again
        // elsewhere.
        UseBackKey();
        _Hide();
    }
}

// Only 0 and 100 are ever written here: a stored volume of 40 becomes 0 when the switch goes on
// and 100, not 40, when it goes off again. The volume is set before the town track is started.
void UIOption::MusicToggled(bool value) {
    audioManager::play("uiClick");
    BESetting::MusicVolume = value ? 0 : 100;
    BESetting::Save();
    if (value)
        audioManager::stop("musicTown");
    else
        audioManager::play("musicTown");
}

void UIOption::SoundToggled(bool value) {
    // The click is requested before the volume changes, so it is issued under the old setting.
    audioManager::play("uiClick");
    BESetting::SoundVolume = value ? 0 : 100;
    BESetting::Save();
}

}  // namespace hw
