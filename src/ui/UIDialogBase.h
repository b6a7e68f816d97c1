#pragma once
// Base of every full-screen dialog: the pop-in / pop-out animation, the dimmed backdrop, the
// back key and the modal flag.
//
//   class UIDialogInfo : public UIDialogBase {
//       HW_COMPONENT(UIDialogInfo)
//     public:
//       static UIDialogInfo* instance;
//       static UIDialogInfo* Create() {
//           UIDialogBase::Frame f = UIDialogBase::MakeFrame("UIDialogInfo", {720, 460});
//           auto* d = f.root->AddComponent<UIDialogInfo>();  // Awake: instance, Dialog
//           ui::MakeText(f.panel->gameObject(), "Title", …);
//           ui::MakeButton(f.panel->gameObject(), "Close", "X", …, [d] { d->_Hide(); });
//           f.root->SetActive(false);                        // hidden until Show
//           return d;
//       }
//       static void Show(Building* b) { instance->Fill(b); instance->ShowProcess(); }
//       static void Hide() { if (instance) instance->_Hide(); }
//       void Update() override { UIDialogBase::Update(); /* … */ }
//   };
//
// The dialog's root object carries a full-screen backdrop image and this component; `Dialog`
// is the panel inside it (found as the child "Dialog" when not set), with a CanvasGroup that
// the animations fade. ShowProcess pops it in over 0.2 s (scale 0.7 → 1, opacity 0 → 1,
// backdrop 0 → 0.5) and sets UIDialogMessage::isModalShow when SetModal; _Hide pops it out
// over 0.2 s and switches the root off 0.3 s later, clears isModalShow when SetModal, does
// nothing while the open message box must be answered (dontHide), and while a message box is
// open over no modal dialog closes that box instead. Showing a dialog again while it is
// hiding cancels the pending switch-off. The base Update hides the dialog on the back key
// unless `dontback` is set or a message box is open.
//
// The back key acts once per press: whoever acts on it calls UseBackKey(), and BackKeyDown()
// then reads false for the rest of the frame (so a dialog closing on it does not also bring up
// the quit prompt). Of several open dialogs the one shown last takes it (TakesBackKey).
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "ui/BETween.h"

namespace hw {

class GameObject;
class Image;

class UIDialogBase : public Component {
    HW_COMPONENT(UIDialogBase)
  public:
    Ref<Image> Dialog;      // the panel; fades through its CanvasGroup
    bool SetModal = true;   // marks the interface modal while open
    bool dontback = false;  // the back key does not close this dialog
    // Where a passing alert shown over this dialog sits (its offset from the screen's top), on a
    // free band of the panel; it goes when the dialog does.
    float alertY = kAlertY;

    void Awake() override;
    // The back key, unless dontback or a message box is open. Subclasses call it first.
    void Update() override;

    void ShowProcess();
    void _Hide();
    // Shown and not (yet) hiding.
    bool isShowing() const { return showing_; }

    // The back key went down this frame and nothing has acted on it yet.
    static bool BackKeyDown();
    static void UseBackKey();
    // The back key is down and this is the open dialog shown last among those that close on it.
    bool TakesBackKey() const;
    // Whether the back key can close this dialog (the message box: never).
    virtual bool closesOnBack() const { return !dontback; }

    // Where dialogs are drawn: a canvas over the heads-up display (made on first use).
    static constexpr int kDialogCanvasOrder = 20;
    static constexpr int kMessageCanvasOrder = 40;
    static GameObject* DialogCanvas(int sortingOrder = kDialogCanvasOrder);

    // The frame every dialog shares: a full-screen backdrop root on the dialog canvas and a
    // centred panel "Dialog" of `panelSize` with a CanvasGroup.
    struct Frame {
        GameObject* root = nullptr;
        Image* panel = nullptr;
    };
    static Frame MakeFrame(const std::string& name, Vec2 panelSize,
                           int canvasOrder = kDialogCanvasOrder);

    // The passing alert's usual place and the dialog shown last, if any is open.
    static constexpr float kAlertY = -130;
    static UIDialogBase* TopShown();

    // Animation timings.
    static constexpr float kShowTime = 0.2f;  // also the length of the pop-out
    static constexpr float kOffDelay = 0.3f;
    static constexpr float kBackdropAlpha = 0.5f;

  private:
    static std::vector<Ref<UIDialogBase>>& Open();
    void CancelTweens();
    // Panel scale and opacity, backdrop opacity, over kShowTime.
    struct Pop {
        float scaleFrom, scaleTo;
        BETweenMethod scaleMethod;
        float alphaFrom, alphaTo, backdropFrom, backdropTo;
    };
    void Animate(const Pop& pop);
    std::vector<Ref<BETween>> tweens_;
    bool showing_ = false;
};

}  // namespace hw
