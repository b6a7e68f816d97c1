/*
 * Shows a message box with a row of answer buttons and reports the chosen one to a callback. Show
 * forwards to the single instance, where _Show replaces the previous contents, clones one button
 * per label and fits the panel to the text. A click stores its index in result and goes through
 * Hide to Close, which runs the callback and then pops the box out, unless the callback has opened
 * another box. The static flags InShowing and dontHide are also read by UIDialogBase, so the order
 * in which they change matters.
 */
#include "ui/UIDialogMessage.h"

#include <algorithm>

#include "flow/audioManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Builders.h"
#include "platform/ui/RichText.h"
#include "town/JobHooks.h"
#include "ui/GameUI.h"

namespace hw {

UIDialogMessage* UIDialogMessage::instance = nullptr;
bool UIDialogMessage::isModalShow = false;
bool UIDialogMessage::InShowing = false;
bool UIDialogMessage::dontHide = false;

namespace {

// Cuts at each comma without trimming: "Yes,No" gives two labels and "Yes," gives "Yes" and a
// blank one. Empty text gives one blank label, which is why _Show tests for an empty string first.
std::vector<std::string> SplitLabels(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t at = text.find(',', start);
        parts.push_back(text.substr(start, at == std::string::npos ? at : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

void Click() {
    audioManager::play("uiClick");
}

}  // namespace

UIDialogMessage* UIDialogMessage::Create() {
    using namespace ui;
    Frame f = MakeFrame("UIDialogMessage", {kPanelWidth, 300}, kMessageCanvasOrder);
    GameObject* panel = f.panel->gameObject();
    const float inner = kPanelWidth - 48;

    Image* bar = MakePanel(panel, "Titlebar", At(Anchor::StretchTop, {0, 0}, {0, kTitleHeight}),
                           theme::kPanelLight, theme::kCornerRadius);
    bar->raycastTarget = false;
    Text* title = MakeText(bar->gameObject(), "Title", "", 26, Fill(56, 4, 56, 4));
    title->wrap = false;
    title->bestFit = true;
    title->raycastTarget = false;

    GameObject* area = MakeObject(panel, "Messages", Centered({inner, kMinMessageHeight}));
    Image* icon =
        MakeImage(area, "Icon", nullptr, At(Anchor::Left, {0, 0}, {kIconSize, kIconSize}));
    icon->raycastTarget = false;
    icon->gameObject()->SetActive(false);
    Text* message = MakeText(area, "Message", "", theme::kFontSize, Centered({inner, 40}));
    message->raycastTarget = false;
    message->lineSpacing = 1.1f;

    GameObject* row =
        MakeObject(panel, "Buttons", At(Anchor::Bottom, {0, 22}, {inner, kButtonRowHeight}));
    // The template of the answer buttons, kept hidden beside the row.
    hw::Button* answer =
        MakeButton(panel, "Button", "", Centered({kButtonWidth, kButtonRowHeight}));
    answer->gameObject()->FindChild("Text")->GetComponent<Text>()->bestFit = true;
    answer->gameObject()->SetActive(false);

    hw::Button* exit = MakeButton(panel, "ButtonExit", kCloseMark,
                                  At(Anchor::TopRight, {-8, -6}, {40, 40}), {}, theme::kButtonRed);
    hw::Button* skip =
        MakeButton(panel, "Skip", ">>", At(Anchor::TopLeft, {8, -6}, {56, 40}), {}, theme::kButton);
    skip->gameObject()->SetActive(false);

    auto* box = f.root->AddComponent<UIDialogMessage>();
    // The box must not touch isModalShow: UIDialogBase::_Hide reads that flag to tell whether a
    // modal dialog lies under the box, and closing the box would otherwise clear the flag for that
    // dialog.
    box->SetModal = false;
    box->Dialog = f.panel;
    box->trDialog = RectOf(panel);
    box->trTitlebar = RectOf(bar->gameObject());
    box->Title = title;
    box->trMessages = RectOf(area);
    box->Icon = icon;
    box->Message = message;
    box->trButtons = RectOf(row);
    box->Button = answer;
    box->ButtonExit = exit;
    box->skipButton = skip->gameObject();
    // Closing this way leaves result at -1, so the callback can tell it from an answer, whose
    // index starts at 0.
    exit->onClick.AddListener([] {
        Click();
        UIDialogMessage::Hide();
    });
    skip->onClick.AddListener([] {
        Click();
        UIDialogMessage::Hide();
    });
    f.root->SetActive(false);

    // Building jobs ask for the message box through their hook.
    if (!JobHooks::messageBox)
        JobHooks::messageBox = [](const std::string& text, const std::string& buttons,
                                  const std::string& title) {
            Show(text, buttons, title.empty() ? std::nullopt : std::optional<std::string>(title));
        };
    return box;
}

void UIDialogMessage::Awake() {
    UIDialogBase::Awake();
    SetInstance(instance, this);
    // A new scene starts with no dialog open, whatever the old one left behind.
    ResetFlags();
    // The registered reset captures nothing and touches static flags alone, so it doesn't depend
    // on this box still existing.
    SceneManager::RegisterInstance(&isModalShow, [] { ResetFlags(); });
}

void UIDialogMessage::ResetFlags() {
    isModalShow = false;
    InShowing = false;
    dontHide = false;
}

void UIDialogMessage::Show(const std::string& message, const std::string& buttons,
                           std::optional<std::string> title, const Sprite* spr,
                           std::function<void(int)> onFinished, bool nothide) {
    if (!instance) {
        Log::Warning("UIDialogMessage::Show without a message box: " + title.value_or("") + ": " +
                     message);
        return;
    }
    instance->_Show(message, buttons, std::move(title), spr, std::move(onFinished), nothide);
}

void UIDialogMessage::Hide() {
    if (instance) instance->Close();
}

void UIDialogMessage::ShowSkip() {
    if (instance) instance->_ShowSkip();
}

void UIDialogMessage::_ShowSkip() {
    if (GameObject* go = skipButton.get()) go->SetActive(true);
}

void UIDialogMessage::_Show(const std::string& message, const std::string& buttons,
                            std::optional<std::string> title, const Sprite* spr,
                            std::function<void(int)> onFinished, bool nothide) {
    // Counts the shows so that Close can notice a box opened from inside its callback.
    ++shows_;
    // Replaces the previous callback without running it: a box shown over an unanswered one drops
    // the earlier question.
    onFinish = std::move(onFinished);
    dontHide = nothide;
    if (ButtonExit) ButtonExit->gameObject()->SetActive(!dontHide);

    // The answers: the old ones go, one clone of the template per label.
    if (RectTransform* row = trButtons.get()) {
        GameObject* rowObject = row->gameObject();
        // Backwards, so the remaining indexes stay valid even if a destroyed child leaves the row
        // at once.
        for (int i = rowObject->childCount() - 1; i >= 0; --i)
            GameObject::Destroy(rowObject->child(i));
    }
    // FitLayout places the buttons from this list, not from the row's children, so the old answers
    // must leave it too.
    answers_.clear();
    ButtonCount = 0;
    if (!buttons.empty()) {
        std::vector<std::string> labels = SplitLabels(buttons);
        ButtonCount = static_cast<int>(labels.size());
        for (int i = 0; i < ButtonCount; ++i) AddAnswer(i, labels[static_cast<std::size_t>(i)]);
    }

    if (Text* m = Message.get()) m->setText(message);
    if (Text* t = Title.get()) t->setText(title ? *title : "");
    if (trTitlebar) trTitlebar->gameObject()->SetActive(title.has_value());
    if (Image* icon = Icon.get()) {
        icon->setSprite(spr);
        icon->gameObject()->SetActive(spr != nullptr);
    }

    Initialized = false;
    // Stays -1 until an answer button is clicked; the callback receives it as it stands.
    result = -1;
    InShowing = true;
    ShowProcess();
    // Fitted now rather than next frame, so the box is never drawn at the wrong size.
    FitLayout();
    Initialized = true;
}

void UIDialogMessage::AddAnswer(int index, const std::string& label) {
    // Inside this class the plain name Button means the template field, so the type is written
    // hw::Button.
    hw::Button* tmpl = Button.get();
    RectTransform* row = trButtons.get();
    if (!tmpl || !row) return;
    GameObject* go = GameObject::Instantiate(tmpl->gameObject(), row->gameObject());
    go->setName("Button" + std::to_string(index));
    // The template is kept inactive, so its clone has to be switched on.
    go->SetActive(true);
    if (GameObject* t = go->FindChild("Text"))
        if (Text* text = t->GetComponent<Text>()) text->setText(label);
    hw::Button* b = go->GetComponent<hw::Button>();
    b->onClick.AddListener([this, index] {
        Click();
        // Both assignments must come before Hide(): Close passes result to the callback, and _Hide
        // returns early while dontHide is set.
        result = index;
        dontHide = false;
        Hide();
    });
    answers_.push_back(b);
}

void UIDialogMessage::FitLayout() {
    RectTransform* area = trMessages.get();
    RectTransform* panel = trDialog.get();
    Text* message = Message.get();
    if (!area || !panel || !message) return;
    const float width = area->size().x;
    const bool withIcon = Icon && Icon->gameObject()->activeSelf();
    RectTransform* textRect = message->rectTransform();
    // Beside an icon the text gives up the icon's width plus a gap of 16 and moves right by half
    // of that. With an area 500 wide and an icon of 84, the text is 400 wide and shifts by 50, so
    // its right edge still meets the area's.
    const float textWidth = withIcon ? width - kIconSize - 16 : width;
    // The width goes first because the height of wrapped text depends on it; preferredHeight() is
    // read once the width is final.
    textRect->setSize({textWidth, textRect->size().y});
    textRect->setAnchoredPosition(withIcon ? Vec2((width - textWidth) / 2, 0) : Vec2(0, 0));
    // The text is as high as its lines; the area at least kMinMessageHeight.
    textRect->setSize({textWidth, message->preferredHeight()});
    const float h = std::max(kMinMessageHeight, textRect->size().y);
    area->setSize({width, h});

    const bool withTitle = Title && !Title->text().empty();
    const bool withButtons = ButtonCount > 0;
    float extra = 0;
    if (withTitle) extra += kTitleHeight + Spacing;
    if (withButtons) extra += kButtonRowHeight + Spacing;
    const float height = h + extra + Border.top + Border.bottom;
    panel->setSize({panel->size().x, height});

    // The area sits between the title bar and the button row.
    float below = Border.bottom + (withButtons ? kButtonRowHeight + Spacing : 0);
    float above = Border.top + (withTitle ? kTitleHeight + Spacing : 0);
    // The offset from the panel's centre is half the difference between the space below and above.
    // With 80 below and 60 above, the area moves up by 10 and fills the gap between them exactly.
    area->setAnchoredPosition({0, (below - above) / 2});
    if (RectTransform* row = trButtons.get()) row->setAnchoredPosition({0, Border.bottom});

    // Answers side by side, centred, narrower when many; the first where reading starts (on
    // the right in a right-to-left language).
    const int n = static_cast<int>(answers_.size());
    const float side = IsRightToLeftText(message->text()) ? -1.0f : 1.0f;
    if (n > 0 && trButtons) {
        const float rowWidth = trButtons->size().x;
        // For three answers in a row 500 wide with a spacing of 10, each gets at most (500 - 20) /
        // 3 = 160, or kButtonWidth if that is smaller.
        const float w = std::min(kButtonWidth, (rowWidth - Spacing * (n - 1)) / n);
        const float total = w * n + Spacing * (n - 1);
        for (int i = 0; i < n; ++i) {
            if (!answers_[static_cast<std::size_t>(i)]) continue;
            RectTransform* rt = ui::RectOf(answers_[static_cast<std::size_t>(i)]->gameObject());
            rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            rt->pivot = {0.5f, 0.5f};
            rt->sizeDelta = {w, kButtonRowHeight};
            // Continuing with width 160, total is 500 and the centres fall at -170, 0 and 170. A
            // side of -1 mirrors them, putting answer 0 at 170 on the right; the index it reports
            // stays the same.
            rt->setAnchoredPosition({side * (-total / 2 + w / 2 + i * (w + Spacing)), 0});
        }
    }
}

void UIDialogMessage::Update() {
    UIDialogBase::Update();
    if (InShowing && !Initialized) {
        Initialized = true;
        FitLayout();
    }
}

// Runs the callback before the pop-out, so a follow-up box can take over this one without a hide
// in between.
void UIDialogMessage::Close() {
    // Already answered and going: a second tap during the pop-out, or a later Hide, must not
    // report the old answer again (a "yes" to spending gems would be taken twice). A box that
    // must be answered stays on screen through a Hide from code, and its answer still counts.
    if (!InShowing && !isShowing()) return;
    Initialized = false;
    // Cleared before the callback, since a box opened there sets it again, and before _Hide, which
    // with no modal dialog open would otherwise call Hide() and come back here.
    InShowing = false;
    const int shown = shows_;
    if (onFinish) {
        // Runs a copy because the callback may call Show, which assigns onFinish and would destroy
        // the function while it is still running.
        auto call = onFinish;
        call(result);
    }
    // The callback opened the next box: that one stays.
    if (shows_ != shown) return;
    _Hide();
}

}  // namespace hw
