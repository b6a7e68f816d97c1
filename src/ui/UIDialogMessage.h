#pragma once
// The game's one message box: a title bar, a text, an optional icon and a row of answer buttons
// built from a comma-separated list of labels; the index of the pressed button (0 = first,
// −1 = closed otherwise) goes to the caller's callback.
//
//   UIDialogMessage::Create();  // once per scene, after the canvas exists (the town does it)
//   std::string yesno = Localisation::GetString("yes") + "," + Localisation::GetString("no");
//   UIDialogMessage::Show(Localisation::GetString("exit_game_desc"), yesno,
//                         Localisation::GetString("exit_game_title"), nullptr,
//                         [](int result) { if (result == 0) Quit(); });
//   UIDialogMessage::Show("Saved.", Localisation::GetString("button_ok"));   // no title bar
//   UIDialogMessage::Show(text, "Next", title, icon, onNext, /*nothide=*/true);  // must answer
//
// The flags below tie the interface together: isModalShow (a modal dialog or the shop is
// open: no quit prompt, the command bar stays as it is), InShowing (the message box is open),
// dontHide (the open box must be answered: no exit button, back key and hide requests do
// nothing). They are cleared at every scene change.
//
// The layout (message height, panel height, button widths) fits the content inside Show, so
// even the first frame is drawn fitted. A callback may open the next message box: it stays
// open (the hide that follows the answer leaves a box opened meanwhile alone).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/UIDialogBase.h"

namespace hw {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class UIDialogMessage : public UIDialogBase {
    HW_COMPONENT(UIDialogMessage)
  public:
    static UIDialogMessage* instance;
    static bool isModalShow;
    static bool InShowing;
    static bool dontHide;

    Ref<Text> Title;
    Ref<hw::Button> ButtonExit;
    Ref<Image> Icon;
    Ref<Text> Message;
    Ref<hw::Button> Button;  // the template cloned for each answer (inactive)
    Ref<RectTransform> trDialog, trTitlebar, trMessages, trButtons;
    RectOffset Border{24, 24, 18, 22};
    float Spacing = 14;
    bool Initialized = false;
    int ButtonCount = 0;
    int result = -1;
    std::function<void(int)> onFinish;
    Ref<GameObject> skipButton;

    // Builds the box on its own canvas over every dialog; hidden until Show.
    static UIDialogMessage* Create();

    static void Show(const std::string& message, const std::string& buttons,
                     std::optional<std::string> title = std::nullopt, const Sprite* spr = nullptr,
                     std::function<void(int)> onFinished = {}, bool nothide = false);
    static void Hide();
    static void ShowSkip();
    // All three flags off (a new scene, and tests).
    static void ResetFlags();

    void _Show(const std::string& message, const std::string& buttons,
               std::optional<std::string> title, const Sprite* spr,
               std::function<void(int)> onFinished, bool nothide);
    void Close();
    void _ShowSkip();

    // The answer buttons of the open box, in label order.
    const std::vector<Ref<hw::Button>>& answerButtons() const { return answers_; }

    void Awake() override;
    void Update() override;
    // The box is answered with its buttons; the back key goes to the dialog below it.
    bool closesOnBack() const override { return false; }

    // Sizes and places the message area, the panel and the buttons for the current content.
    void FitLayout();

    static constexpr float kPanelWidth = 600;
    static constexpr float kTitleHeight = 52;
    static constexpr float kButtonRowHeight = 56;
    static constexpr float kButtonWidth = 180;
    static constexpr float kMinMessageHeight = 120;
    static constexpr float kIconSize = 96;

  private:
    void AddAnswer(int index, const std::string& label);
    std::vector<Ref<hw::Button>> answers_;
    int shows_ = 0;  // counts Show calls, so Close can tell when its callback opened a new box
};

}  // namespace hw
