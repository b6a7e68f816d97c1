/*
 * Takes a dialog through opening, closing and the back key, around one static list of open dialogs
 * kept in the order they were shown. ShowProcess moves the dialog to the end of that list and
 * starts its tweens. _Hide just drops showing_ and starts the pop-out, and the entry leaves the
 * list the next time Open() runs. The static flags of UIDialogMessage decide whether a hide goes
 * ahead, is refused or goes to the message box instead.
 */
#include "ui/UIDialogBase.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Builders.h"
#include "ui/BETween.h"
#include "ui/UIDialogMessage.h"

namespace hw {
bool UIDialogBase::BackKeyDown() {
    return Input::backKeyDown();
}

void UIDialogBase::UseBackKey() {
    Input::ConsumeBackKey();
}

GameObject* UIDialogBase::DialogCanvas(int sortingOrder) {
    const std::string name = "UIDialogs" + std::to_string(sortingOrder);
    if (GameObject* go = GameObject::Find(name)) return go;
    return ui::MakeCanvas(name, sortingOrder)->gameObject();
}

UIDialogBase::Frame UIDialogBase::MakeFrame(const std::string& name, Vec2 panelSize,
                                            int canvasOrder) {
    Frame f;
    f.root = ui::MakeBackdrop(DialogCanvas(canvasOrder), name, ui::theme::kBackdrop)->gameObject();
    f.panel = ui::MakePanel(f.root, "Dialog", ui::Centered(panelSize), ui::theme::kDialogPanel);
    f.panel->gameObject()->AddComponent<CanvasGroup>();
    return f;
}

void UIDialogBase::Awake() {
    if (!Dialog) {
        if (GameObject* panel = gameObject()->FindChild("Dialog"))
            Dialog = panel->GetComponent<Image>();
    }
}

std::vector<Ref<UIDialogBase>>& UIDialogBase::Open() {
    static std::vector<Ref<UIDialogBase>> open;
    // Pruning on each access is what lets _Hide skip the list. The erase can invalidate iterators,
    // so don't call Open() again while walking its result.
    std::erase_if(open, [](const Ref<UIDialogBase>& d) { return !d || !d->showing_; });
    return open;
}

UIDialogBase* UIDialogBase::TopShown() {
    auto& open = Open();
    return open.empty() ? nullptr : open.back().get();
}

bool UIDialogBase::TakesBackKey() const {
    if (!BackKeyDown()) return false;
    auto& open = Open();
    // Newest first, passing over dialogs that don't close on the key: with A shown, then B with
    // dontback set, A takes it.
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if ((*it)->closesOnBack()) return it->get() == this;
    return false;
}

void UIDialogBase::Update() {
    if (dontback) return;
    if (!UIDialogMessage::dontHide && !UIDialogMessage::InShowing && TakesBackKey()) {
        // Consumed before _Hide clears showing_; otherwise the dialog beneath, now the last in the
        // list, could close on the same press.
        UseBackKey();
        _Hide();
    }
}

void UIDialogBase::CancelTweens() {
    for (Ref<BETween>& t : tweens_)
        if (t) t->Clear();
    tweens_.clear();
}

void UIDialogBase::Animate(const Pop& pop) {
    if (GameObject* panel = Dialog ? Dialog->gameObject() : nullptr) {
        BETween* s = BETween::scale(panel, kShowTime, Vec3(pop.scaleFrom), Vec3(pop.scaleTo));
        s->method = pop.scaleMethod;
        BETween* a = BETween::alpha(panel, kShowTime, pop.alphaFrom, pop.alphaTo);
        a->method = BETweenMethod::easeOut;
        tweens_.push_back(s);
        tweens_.push_back(a);
    }
    BETween* b = BETween::alpha(gameObject(), kShowTime, pop.backdropFrom, pop.backdropTo);
    b->method = BETweenMethod::easeOut;
    tweens_.push_back(b);
}

void UIDialogBase::ShowProcess() {
    GameObject* root = gameObject();
    // A hide still running (its switch-off pending) must not undo this show.
    CancelTweens();
    showing_ = true;
    auto& open = Open();
    // Showing an open dialog again moves it to the end instead of listing it twice.
    std::erase_if(open, [this](const Ref<UIDialogBase>& d) { return d.get() == this; });
    open.push_back(this);
    root->transform().setLocalPosition(Vec3(0));
    root->SetActive(true);
    root->transform().SetAsLastSibling();  // over dialogs opened before it
    if (SetModal) UIDialogMessage::isModalShow = true;
    // Backdrop, scale and opacity are set to the tweens' starting values, so a panel left at 1.3
    // by an earlier pop-out doesn't show that state first.
    if (Image* backdrop = root->GetComponent<Image>()) backdrop->color = Color(0, 0, 0, 0);
    if (GameObject* panel = Dialog ? Dialog->gameObject() : nullptr) {
        panel->transform().setLocalScale(Vec3(0.7f));
        if (auto* group = panel->GetComponent<CanvasGroup>()) group->alpha = 0;
    }
    Animate({0.7f, 1, BETweenMethod::easeOutBack, 0, 1, 0, kBackdropAlpha});
}

void UIDialogBase::_Hide() {
    if (UIDialogMessage::dontHide) return;
    // Close() clears InShowing before it calls _Hide on the message box, so the box itself doesn't
    // turn back into Hide() here.
    if (UIDialogMessage::InShowing && !UIDialogMessage::isModalShow) {
        UIDialogMessage::Hide();
        return;
    }
    // A dialog that is not open has nothing to hide (and must not clear the modal flag that
    // another open dialog set).
    if (!showing_) return;
    showing_ = false;
    CancelTweens();
    Animate({1, 1.3f, BETweenMethod::easeOut, 1, 0, kBackdropAlpha, 0});
    GameObject* root = gameObject();
    BETween* off = BETween::enable(root, 0.01f, false);
    // The 0.3 s delay outlasts the 0.2 s pop-out, so the root stays active until the fade has
    // ended.
    off->delay = kOffDelay;
    tweens_.push_back(off);
    if (SetModal) UIDialogMessage::isModalShow = false;
}

}  // namespace hw
