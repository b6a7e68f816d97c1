#pragma once
// The options dialog: two switches, music off and sound off (a switch that is on means that
// sound is off), stored through BESetting. Opening it shows the stored state without running
// the switches' handlers, so it neither clicks nor restarts the music.
//
//   ui::ReserveDialog<UIOption>();  // the town: its place among the dialogs
//   UIOption::Show();    // the town's options button: built hidden on the first press, shown
#include "platform/core/Object.h"
#include "platform/ui/Toggle.h"
#include "ui/UIDialogBase.h"

namespace hw {

class UIOption : public UIDialogBase {
    HW_COMPONENT(UIOption)
  public:
    static UIOption* instance;
    Ref<Toggle> uiMusicToggle;
    Ref<Toggle> uiSoundToggle;

    static UIOption* Create();
    static void Show();
    static void Hide();
    void _Show();

    void MusicToggled(bool value);
    void SoundToggled(bool value);

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    // The back key closes it, message box or not.
    void Update() override;
};

}  // namespace hw
