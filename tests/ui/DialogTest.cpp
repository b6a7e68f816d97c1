// Dialogs and the message box driven as a player does: taps on screen points and the back key,
// frames of 1/60 s or chosen lengths.
#include <gtest/gtest.h>

#include "platform/core/SceneManager.h"
#include "platform/ui/UiFixture.h"
#include "town/JobHooks.h"
#include "ui/UIDialogBase.h"
#include "ui/UIDialogMessage.h"

namespace hw {
namespace {

// Opens plain dialogs and the one message box, acts on them by taps, the back key or direct hide
// calls, and checks what stays open and which answers are reported. Dialogs and box share static
// flags: a modal dialog or an open box sets them, and a box that must be answered blocks hiding.
// The box is created once per test and reused by each Show, so tests let frames pass for it to pop
// in before a tap and to fade out before the next one. Step here takes the number of frames first
// and then their length.
class DialogTest : public uitest::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        JobHooks::Reset();
        // The flags are static and would carry an open box from one test into the next. They are
        // cleared before the box is created, and again in TearDown.
        UIDialogMessage::ResetFlags();
        box_ = UIDialogMessage::Create();
    }
    void TearDown() override {
        JobHooks::Reset();
        UIDialogMessage::ResetFlags();
        UiTest::TearDown();
    }

    // A plain dialog on the dialog canvas, hidden until shown.
    UIDialogBase* MakeDialog(const std::string& name, bool modal = true) {
        UIDialogBase::Frame f = UIDialogBase::MakeFrame(name, {400, 300});
        auto* d = f.root->AddComponent<UIDialogBase>();
        d->SetModal = modal;
        // Switched off only after the component is attached; ShowProcess turns the root on again.
        f.root->SetActive(false);
        return d;
    }
    static Vec2 Centre(Component* c) {
        return ui::RectOf(c->gameObject())->GetScreenRect().center();
    }
    void TapOn(Component* c) { Tap(Centre(c)); }
    // The key press is only queued by the injection, so a frame has to run before its effect can
    // be checked.
    void Back() {
        inject::Back();
        Step();
    }
    // The panel and the backdrop fade separately: the panel through its CanvasGroup, the backdrop
    // through the alpha of the root's image.
    static float PanelAlpha(UIDialogBase* d) {
        return d->Dialog->gameObject()->GetComponent<CanvasGroup>()->alpha;
    }
    static float Backdrop(UIDialogBase* d) {
        return d->gameObject()->GetComponent<Image>()->color.a;
    }

    // Not owned here. After a scene change the static instance has to be read instead of this
    // pointer.
    UIDialogMessage* box_ = nullptr;
};

TEST_F(DialogTest, ShowPopsInAndHideFadesOutThenSwitchesOff) {
    UIDialogBase* d = MakeDialog("Info");
    d->ShowProcess();
    EXPECT_TRUE(d->gameObject()->activeSelf());
    EXPECT_TRUE(UIDialogMessage::isModalShow);
    // No frame has run yet, so these are the starting values: a clear backdrop and a panel at 0.7
    // of its size.
    EXPECT_FLOAT_EQ(Backdrop(d), 0);
    EXPECT_FLOAT_EQ(d->Dialog->gameObject()->transform().localScale().x, 0.7f);
    Step(1, 0.1f);
    EXPECT_GT(d->Dialog->gameObject()->transform().localScale().x, 1.0f) << "springs past 1";
    // At 0.3 s in total the spring has come to rest exactly at 1.
    Step(2, 0.1f);
    EXPECT_FLOAT_EQ(d->Dialog->gameObject()->transform().localScale().x, 1);
    EXPECT_FLOAT_EQ(PanelAlpha(d), 1);
    EXPECT_FLOAT_EQ(Backdrop(d), 0.5f);

    d->_Hide();
    // The modal flag drops at once, while the dialog itself stays active through the fade.
    EXPECT_FALSE(UIDialogMessage::isModalShow);
    Step(3, 0.1f);  // faded out after 0.2 s, still on at 0.3 s
    EXPECT_FLOAT_EQ(PanelAlpha(d), 0);
    EXPECT_FLOAT_EQ(Backdrop(d), 0);
    EXPECT_FLOAT_EQ(d->Dialog->gameObject()->transform().localScale().x, 1.3f);
    EXPECT_TRUE(d->gameObject()->activeSelf());
    // The switch-off comes with the first frame after the 0.3 s delay.
    Step(1, 0.1f);
    EXPECT_FALSE(d->gameObject()->activeSelf());
}

TEST_F(DialogTest, ReopeningInsideTheHideDelayKeepsTheDialogOpen) {
    UIDialogBase* d = MakeDialog("Info");
    d->ShowProcess();
    Step(20);
    d->_Hide();
    Step(12);  // 0.2 s into the 0.3 s delay
    d->ShowProcess();
    // A full second runs well past the moment the first hide would have switched the dialog off,
    // so a hide left pending would show up here.
    Step(60);
    EXPECT_TRUE(d->gameObject()->activeSelf());
    EXPECT_TRUE(d->isShowing());
    EXPECT_FLOAT_EQ(PanelAlpha(d), 1);
    EXPECT_TRUE(UIDialogMessage::isModalShow);
}

TEST_F(DialogTest, BackKeyClosesOneDialogPerPressUnlessAMessageBoxIsOpen) {
    UIDialogBase* a = MakeDialog("A");
    UIDialogBase* b = MakeDialog("B");
    UIDialogBase* fixed = MakeDialog("Fixed");
    // Shown last, this dialog would be the first to close; the exemption makes the back key pass
    // over it to B.
    fixed->dontback = true;
    a->ShowProcess();
    b->ShowProcess();
    fixed->ShowProcess();
    Step(20);
    Back();
    EXPECT_TRUE(a->isShowing()) << "one press, one dialog: the one shown last";
    EXPECT_FALSE(b->isShowing());
    Back();
    EXPECT_FALSE(a->isShowing());
    EXPECT_FALSE(b->isShowing());
    EXPECT_TRUE(fixed->isShowing());

    UIDialogBase* c = MakeDialog("C");
    c->ShowProcess();
    UIDialogMessage::Show("Really?", "yes,no", std::string("Question"));
    Step(20);
    Back();
    // Half a second is longer than the 0.3 s hide delay, so a close that merely started late would
    // be noticed too.
    Step(30);
    EXPECT_TRUE(c->isShowing());
    EXPECT_TRUE(UIDialogMessage::InShowing) << "the back key does not answer the box";
}

TEST_F(DialogTest, HideOfADialogUnderANonModalMessageBoxClosesTheBoxInstead) {
    UIDialogBase* d = MakeDialog("Hint", false);
    d->ShowProcess();
    // 99 is no value the box can report, so it shows whether the callback ran at all.
    int answer = 99;
    UIDialogMessage::Show("Note", "ok", std::nullopt, nullptr, [&](int r) { answer = r; });
    // The hide is asked of the dialog but lands on the box: the box closes as if dismissed, with
    // -1, and the dialog needs another hide of its own.
    d->_Hide();
    EXPECT_EQ(answer, -1);
    EXPECT_FALSE(UIDialogMessage::InShowing);
    EXPECT_TRUE(d->isShowing());
}

TEST_F(DialogTest, AnswersAreReportedByIndexAndTheExitButtonReportsMinusOne) {
    std::vector<int> answers;
    auto record = [&](int r) { answers.push_back(r); };

    UIDialogMessage::Show("Leave the town?", "yes,no", std::string("Exit"), nullptr, record);
    // A third of a second lets the pop-in finish, so the buttons are at full size and in place
    // when tapped.
    Step(20);
    ASSERT_EQ(box_->answerButtons().size(), 2u);
    EXPECT_EQ(box_->ButtonCount, 2);
    TapOn(box_->answerButtons()[1].get());
    EXPECT_EQ(answers, std::vector<int>{1});
    EXPECT_FALSE(UIDialogMessage::InShowing);
    // Half a second covers the 0.3 s delay, after which the same box can be shown again.
    Step(30);
    EXPECT_FALSE(box_->gameObject()->activeSelf());

    UIDialogMessage::Show("Again?", "yes,no", std::nullopt, nullptr, record);
    Step(20);
    // The exit button is no answer, so it reports -1 and cannot be mistaken for index 0 or 1.
    TapOn(box_->ButtonExit.get());
    EXPECT_EQ(answers, (std::vector<int>{1, -1}));
}

// The answers run the way the message reads: the first on the left in English, on the right in
// Persian; the index reported is the answer's, wherever it stands.
TEST_F(DialogTest, TheFirstAnswerStandsWhereTheMessageIsRead) {
    struct Case {
        const char *message, *buttons;
        bool firstOnTheRight;
    };
    for (const Case& c :
         {Case{"Defend your town now?", "Defend,Later", false},
          Case{"همین حالا از آن دفاع می‌کنید؟", "دفاع,بعداً", true}}) {
        SCOPED_TRACE(c.message);
        // Differs from both an index and the -1 of a dismissal, so a leftover value cannot pass as
        // a result.
        int answer = -2;
        UIDialogMessage::Show(c.message, c.buttons, std::nullopt, nullptr,
                              [&](int r) { answer = r; });
        Step(20);
        ASSERT_EQ(box_->answerButtons().size(), 2u);
        const Vec2 first = Centre(box_->answerButtons()[0].get());
        const Vec2 second = Centre(box_->answerButtons()[1].get());
        // Compares places on the screen, not list positions: answer 0 stays first in the list in
        // both languages.
        EXPECT_EQ(first.x > second.x, c.firstOnTheRight);
        Tap(first);
        EXPECT_EQ(answer, 0);
        Step(30);
    }
}

TEST_F(DialogTest, AnAnswerIsReportedOnceThoughTappedAgainWhileTheBoxFadesOut) {
    std::vector<int> answers;
    UIDialogMessage::Show("Spend 10 gems?", "yes,no", std::string("Gems"), nullptr,
                          [&](int r) { answers.push_back(r); });
    Step(20);
    // The point is kept from before the first tap, as the button changes size while the box fades
    // out.
    const Vec2 yes = Centre(box_->answerButtons()[0].get());
    Tap(yes);
    Tap(yes);  // a double tap lands inside the 0.3 s pop-out
    Step(30);
    // A Hide with no open box must not add a -1 to the list.
    UIDialogMessage::Hide();  // nothing open any more
    EXPECT_EQ(answers, std::vector<int>{0});

    // A box that must be answered outlives a Hide from code; its answer is still reported.
    UIDialogMessage::Show(
        "Step", "Next", std::nullopt, nullptr, [&](int r) { answers.push_back(r); }, true);
    Step(20);
    // This Hide reports -1 although the box stays open, and the tap then reports 0. Together with
    // the earlier answer that gives 0, -1, 0.
    UIDialogMessage::Hide();
    Tap(Centre(box_->answerButtons()[0].get()));
    EXPECT_EQ(answers, (std::vector<int>{0, -1, 0}));
    Step(30);
    EXPECT_FALSE(box_->gameObject()->activeSelf());
}

TEST_F(DialogTest, ABoxThatMustBeAnsweredIgnoresExitBackAndHideRequests) {
    int answer = 99;
    UIDialogMessage::Show(
        "Step one", "Next", std::string("Tutorial"), nullptr, [&](int r) { answer = r; }, true);
    Step(20);
    EXPECT_FALSE(box_->ButtonExit->gameObject()->activeSelf());
    Back();
    // Unlike the static Hide, this request is dropped silently: the answer stays 99.
    box_->_Hide();
    UIDialogBase* d = MakeDialog("Info");
    d->ShowProcess();
    // The block reaches every dialog, not just the box, since the flag is shared.
    d->_Hide();
    EXPECT_TRUE(d->isShowing()) << "hide requests do nothing while the box must be answered";
    EXPECT_TRUE(UIDialogMessage::InShowing);
    EXPECT_EQ(answer, 99);
    TapOn(box_->answerButtons()[0].get());
    EXPECT_EQ(answer, 0);
    // Answering lifts the block; left set, it would keep dialogs from being hidden afterwards.
    EXPECT_FALSE(UIDialogMessage::dontHide);
}

TEST_F(DialogTest, ACallbackMayOpenTheNextBox) {
    std::vector<int> answers;
    // The second box opens while the first is still handling its answer, and both use the same
    // object. Closing the first must therefore not clear or switch off the second.
    UIDialogMessage::Show("First", "ok", std::nullopt, nullptr, [&](int r) {
        answers.push_back(r);
        UIDialogMessage::Show("Second", "ok,cancel", std::nullopt, nullptr,
                              [&](int r2) { answers.push_back(10 + r2); });
    });
    Step(20);
    TapOn(box_->answerButtons()[0].get());
    // Forty frames go past the 0.3 s switch-off of the first box, which would take the second down
    // if it were still pending.
    Step(40);
    EXPECT_TRUE(UIDialogMessage::InShowing);
    EXPECT_TRUE(box_->gameObject()->activeSelf());
    ASSERT_EQ(box_->answerButtons().size(), 2u);
    TapOn(box_->answerButtons()[1].get());
    // The second callback adds 10 to its index, so "cancel" at index 1 is recorded as 11.
    EXPECT_EQ(answers, (std::vector<int>{0, 11}));
}

TEST_F(DialogTest, LayoutFitsTheContentBeforeTheFirstFrame) {
    // The button text is split at commas: an empty string gives no button, while "ok," gives two,
    // the last one without a label.
    struct Case {
        std::string message, buttons;
        bool title;
        int expectedButtons;
    } cases[] = {
        {"Short.", "ok", true, 1},
        {"Short.", "", false, 0},
        {std::string(400, 'x') + " a long message that needs many lines", "a,b", true, 2},
        {"Pick one.", "one,two,three,four,five,six", false, 6},
        {"Trailing comma.", "ok,", false, 2},
    };
    for (const Case& c : cases) {
        UIDialogMessage::Show(c.message, c.buttons,
                              c.title ? std::optional<std::string>("Title") : std::nullopt);
        const std::string what = c.buttons + (c.title ? " with title" : "");
        // no frame has run yet
        EXPECT_EQ(box_->ButtonCount, c.expectedButtons) << what;
        EXPECT_EQ(box_->trTitlebar->gameObject()->activeSelf(), c.title) << what;
        RectTransform* area = box_->trMessages.get();
        float textHeight = box_->Message->rectTransform()->size().y;
        // The area grows with the text but never shrinks below 120.
        EXPECT_FLOAT_EQ(area->size().y, std::max(120.0f, textHeight)) << what;
        float panel = box_->trDialog->size().y;
        // The title bar and the button row each bring one Spacing, and only when present. With
        // neither, the panel is just the message area plus its two borders.
        float expected =
            area->size().y + box_->Border.top + box_->Border.bottom +
            (c.title ? UIDialogMessage::kTitleHeight + box_->Spacing : 0) +
            (c.expectedButtons ? UIDialogMessage::kButtonRowHeight + box_->Spacing : 0);
        EXPECT_FLOAT_EQ(panel, expected) << what;
        // every answer inside the row and clear of its neighbours
        Step(20);
        UiRect row = box_->trButtons->GetWorldRect();
        // Far to the left of any button, so the first comparison passes. After that each button
        // must start strictly right of the previous one's edge.
        float lastRight = -1e9f;
        for (const auto& b : box_->answerButtons()) {
            UiRect r = ui::RectOf(b->gameObject())->GetWorldRect();
            EXPECT_GE(r.x, row.x - 0.01f) << what;
            EXPECT_LE(r.x + r.width, row.x + row.width + 0.01f) << what;
            EXPECT_GT(r.x, lastRight) << what;
            lastRight = r.x + r.width;
        }
        // the message area clear of the title bar and the button row
        UiRect a = area->GetWorldRect();
        if (c.title) {
            // World y grows upwards: the top of the message area may reach the title bar's lower
            // edge but not cross it.
            EXPECT_LE(a.y + a.height, box_->trTitlebar->GetWorldRect().y + 0.01f) << what;
        }
        if (c.expectedButtons) {
            EXPECT_GE(a.y, row.y + row.height - 0.01f) << what;
        }
        UIDialogMessage::Hide();
        Step(30);
    }
}

TEST_F(DialogTest, FlagsAreClearedWhenTheSceneChanges) {
    // The new scene makes its own box, which is why the instance can be non-null at the end.
    SceneManager::Register("Empty", [] { UIDialogMessage::Create(); });
    UIDialogBase* d = MakeDialog("Info");
    d->ShowProcess();
    // Together with the modal dialog this sets all three flags, so none passes the checks merely
    // by never having been set.
    UIDialogMessage::Show("Hm", "ok", std::nullopt, nullptr, {}, true);
    SceneManager::LoadScene("Empty");
    Step();
    EXPECT_FALSE(UIDialogMessage::isModalShow);
    EXPECT_FALSE(UIDialogMessage::InShowing);
    EXPECT_FALSE(UIDialogMessage::dontHide);
    EXPECT_NE(UIDialogMessage::instance, nullptr);
}

}  // namespace
}  // namespace hw
