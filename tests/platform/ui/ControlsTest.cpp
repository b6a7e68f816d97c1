/*
 * Drives the UI widgets with simulated pointer, wheel and keyboard input and checks their state,
 * callbacks and drawn output. Tests build their widgets on a new canvas, queue input through
 * inject or InputState, and let Step process it before they look at the result; Tap and Drag
 * bundle a whole gesture, so checks can follow them directly. Callbacks count or record into
 * locals captured by reference, which shows both that an event fired and that it did not fire
 * twice. Expected positions are worked out by hand from the widget rectangles in a 1280 by 720
 * window, so changing a size or anchor means recalculating the points that are tapped.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "UiFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/ui/TextInputHook.h"
#include "platform/ui/UiComponents.h"

using namespace hw;
using namespace hw::uitest;

using Controls = UiTest;

namespace {
// Middle of the 1280 by 720 window, so it falls inside whatever ui::Centered places directly on
// the canvas.
constexpr Vec2 kCentre{640, 360};
}

TEST_F(Controls, ButtonClicksWhenPressAndReleaseAreOnIt) {
    Canvas* canvas = ui::MakeCanvas();
    int clicks = 0;
    Button* button = ui::MakeButton(canvas->gameObject(), "Ok", "OK", ui::Centered({160, 60}),
                                    [&] { ++clicks; });
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);

    // Through its label, even when the label takes pointers itself.
    button->gameObject()->FindChild("Text")->GetComponent<Text>()->raycastTarget = true;
    // The button covers x 560 to 720 and y 330 to 390, so (670, 370) is off centre but still on
    // it. The label now receives the pointer and the click has to reach the button above it in the
    // hierarchy.
    Tap(kCentre + Vec2(30, 10));
    EXPECT_EQ(clicks, 2);

    // Pressed on it and released elsewhere, or the other way round: no click.
    Drag(kCentre, {100, 100});
    Drag({100, 100}, kCentre);
    EXPECT_EQ(clicks, 2);

    // Pressed, slid off and back on before the release: still a click.
    inject::Press(kCentre);
    Step();
    // Each position gets its own Step, so that the button really sees the pointer leave and come
    // back while held.
    inject::Move({100, 100});
    Step();
    inject::Move(kCentre);
    Step();
    inject::Release(kCentre);
    Step();
    EXPECT_EQ(clicks, 3);

    // An action that throws is logged and does not stop the others.
    button->onClick.AddListener([] { throw std::runtime_error("boom"); });
    button->onClick.AddListener([&] { clicks += 10; });
    // The capture has to exist before the tap that logs. That tap runs three listeners in turn:
    // the first adds 1, the second throws, the third adds 10, so clicks goes from 3 to 14.
    LogCapture log;
    Tap(kCentre);
    EXPECT_EQ(clicks, 14);
    EXPECT_TRUE(log.Contains("boom"));
}

TEST_F(Controls, HoverPressAndDisabledTints) {
    Canvas* canvas = ui::MakeCanvas();
    Button* button = ui::MakeButton(canvas->gameObject(), "B", "B", ui::Centered({160, 60}));
    Graphic* bg = button->targetGraphic();
    ASSERT_EQ(bg, button->gameObject()->GetComponent<Image>());

    EXPECT_EQ(button->currentState(), SelectionState::Normal);
    inject::Move(kCentre);
    Step();
    EXPECT_EQ(button->currentState(), SelectionState::Highlighted);
    inject::Press(kCentre);
    Step();
    EXPECT_EQ(button->currentState(), SelectionState::Pressed);
    EXPECT_EQ(bg->tint(), button->colors.pressedColor);
    inject::Release(kCentre);
    // The pointer also has to leave; if it stayed on the button after the release, the state would
    // be Highlighted and not Normal.
    inject::Move({10, 10});
    Step(2);
    EXPECT_EQ(button->currentState(), SelectionState::Normal);
    EXPECT_EQ(bg->tint(), button->colors.normalColor);

    button->interactable = false;
    Step();
    EXPECT_EQ(button->currentState(), SelectionState::Disabled);
    DrawList list = Draw(canvas);
    // The first shape drawn is the button's background. Its alpha is compared with the graphic's
    // own colour, because the disabled look comes from a tint applied while drawing and leaves
    // bg->color as it was.
    const Rgba8 drawn = ColorOf(list, *Shapes(list)[0]);
    EXPECT_LT(drawn.a, Rgba8(bg->color).a);  // visibly greyed out
}

TEST_F(Controls, NonInteractableGroupsStopButtonsBelowThem) {
    Canvas* canvas = ui::MakeCanvas();
    Image* dialog = ui::MakePanel(canvas->gameObject(), "Dialog", ui::Centered({600, 400}));
    GameObject* row = ui::MakeObject(dialog->gameObject(), "Row", ui::Fill(0));
    int clicks = 0;
    Button* button = ui::MakeButton(row, "Ok", "OK", ui::Centered({160, 60}), [&] { ++clicks; });

    // The group sits two levels above the button, with the plain Row object between them, so the
    // test also covers inheritance through an object that has no group.
    auto* group = dialog->gameObject()->AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap(kCentre);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_EQ(button->currentState(), SelectionState::Disabled);
    EXPECT_TRUE(UI::IsScreenPointOverUI(kCentre));  // it still covers what lies below

    // A group below that ignores its parents is interactable again.
    auto* inner = row->AddComponent<CanvasGroup>();
    // The dialog's group is still not interactable here, so this click can only come from the
    // inner group cutting off its parents.
    inner->ignoreParentGroups = true;
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
    // The inner group follows its parents again, so the next click depends on the dialog's group
    // being switched back on.
    inner->ignoreParentGroups = false;
    group->interactable = true;
    Tap(kCentre);
    EXPECT_EQ(clicks, 2);

    // Hidden dialogs neither draw nor take taps.
    dialog->gameObject()->SetActive(false);
    Tap(kCentre);
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(UI::IsScreenPointOverUI(kCentre));
}

TEST_F(Controls, ClonedWidgetsUseTheirOwnParts) {
    Canvas* canvas = ui::MakeCanvas();
    int clicks = 0;
    Button* original =
        ui::MakeButton(canvas->gameObject(), "Template", "T",
                       ui::At(ui::Anchor::TopLeft, {0, 0}, {100, 50}), [&] { ++clicks; });
    Toggle* tab = ui::MakeToggle(canvas->gameObject(), "Tab", "Tab",
                                 ui::At(ui::Anchor::TopRight, {0, 0}, {100, 50}));

    GameObject* copy = GameObject::Instantiate(original->gameObject(), canvas->gameObject());
    // Anchored y points up while screen y points down. With the top left anchor, -670 puts the
    // copy's top edge 670 below the window's top, so it covers x 0 to 100 and y 670 to 720, and
    // the press at (50, 700) lands on it and not on the original.
    ui::RectOf(copy)->setAnchoredPosition({0, -720 + 50});  // bottom-left corner
    auto* button = copy->GetComponent<Button>();
    EXPECT_EQ(button->targetGraphic(), copy->GetComponent<Image>());
    inject::Press({50, 700});
    Step();
    EXPECT_EQ(copy->GetComponent<Image>()->tint(), button->colors.pressedColor);
    // If the copy still pointed at the original's Image, the press would tint the wrong button and
    // this would fail.
    EXPECT_EQ(original->gameObject()->GetComponent<Image>()->tint(), original->colors.normalColor);
    inject::Release({50, 700});
    Step();
    EXPECT_EQ(clicks, 1);  // the copied action

    GameObject* tabCopy = GameObject::Instantiate(tab->gameObject(), canvas->gameObject());
    auto* t2 = tabCopy->GetComponent<Toggle>();
    // The reference to the checkmark has to be remapped to the copy's own child, or switching the
    // copied toggle would show and hide the original's mark.
    EXPECT_EQ(t2->graphic(), tabCopy->FindChild("Checkmark")->GetComponent<Graphic>());
}

TEST_F(Controls, TogglesInAGroupActAsTabs) {
    Canvas* canvas = ui::MakeCanvas();
    GameObject* bar = ui::MakeObject(canvas->gameObject(), "Tabs", ui::Fill(0));
    auto* group = bar->AddComponent<ToggleGroup>();
    std::vector<std::string> events;
    Toggle* tabs[3];
    // Tabs are 180 wide and start at x 0, 200 and 400. The callback takes i by value, since the
    // loop variable is gone by the time a tab is tapped, and events by reference.
    for (int i = 0; i < 3; ++i) {
        tabs[i] = ui::MakeToggle(
            bar, "Tab" + std::to_string(i), "Tab",
            ui::At(ui::Anchor::TopLeft, {200.0f * i, 0}, {180, 60}), i == 0,
            [&events, i](bool on) { events.push_back(std::to_string(i) + (on ? "+" : "-")); },
            group);
    }
    EXPECT_TRUE(tabs[0]->isOn());
    EXPECT_TRUE(tabs[0]->graphic()->enabled());
    EXPECT_FALSE(tabs[1]->graphic()->enabled());

    // Tab 1 covers x 200 to 380 and y 0 to 60, so this is its middle. The old tab reports going
    // off before the new one reports going on, and starting tab 0 as on has left no "0+" in the
    // list.
    Tap({290, 30});  // tab 1
    EXPECT_EQ(events, (std::vector<std::string>{"0-", "1+"}));
    EXPECT_EQ(group->ActiveToggle(), tabs[1]);
    EXPECT_TRUE(tabs[1]->graphic()->enabled());
    EXPECT_FALSE(tabs[0]->graphic()->enabled());

    Tap({290, 30});  // the tab that is on stays on
    EXPECT_TRUE(tabs[1]->isOn());
    EXPECT_EQ(events.size(), 2u);

    // Setting the state from code goes through the group and notifies just as a tap does.
    tabs[2]->setIsOn(true);
    EXPECT_EQ(events, (std::vector<std::string>{"0-", "1+", "1-", "2+"}));
    tabs[2]->SetIsOnWithoutNotify(false);  // the last one on cannot go off
    EXPECT_TRUE(tabs[2]->isOn());

    // A toggle on its own flips both ways.
    Toggle* sound = ui::MakeToggle(canvas->gameObject(), "Sound", "Mute", ui::Centered({100, 40}));
    Tap(kCentre);
    EXPECT_TRUE(sound->isOn());
    Tap(kCentre);
    EXPECT_FALSE(sound->isOn());
}

TEST_F(Controls, SlidersFollowThePointerAndShowTheirValue) {
    Canvas* canvas = ui::MakeCanvas();
    std::vector<float> values;
    // 400 wide, fill area inset by 2: values map onto x 442…838.
    Slider* slider = ui::MakeSlider(canvas->gameObject(), "Volume", ui::Centered({400, 30}), 0, 100,
                                    50, [&](float v) { values.push_back(v); });
    RectTransform* fill = slider->fillRect();
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.5f);

    // A quarter of the 396 wide track is 99, so the press at x 541 gives 25. The handle jumps to
    // the pointer on the press, with no drag needed.
    inject::Press({442 + 396 * 0.25f, 360});
    Step();
    EXPECT_NEAR(slider->value(), 25, 0.01f);
    inject::Move({2000, 360});  // past the end: the maximum
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 100);
    inject::Release({2000, 360});
    Step();
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 1);
    // One call for 25 and one for 100. Neither the starting value of 50 nor the release at an
    // unchanged value is reported.
    EXPECT_EQ(values.size(), 2u);

    slider->wholeNumbers = true;
    slider->setValue(33.6f);
    // Whole numbers round to the nearest, so 33.6 becomes 34, and values set from code are clamped
    // to the range just as pointer input is.
    EXPECT_FLOAT_EQ(slider->value(), 34);
    slider->setValue(-5);
    EXPECT_FLOAT_EQ(slider->value(), 0);

    // A display-only bar (health) ignores the pointer.
    Slider* health =
        ui::MakeSlider(canvas->gameObject(), "Health", ui::At(ui::Anchor::Top, {0, 0}, {200, 20}),
                       0, 1, 0.75f, {}, false);
    // The bar covers x 540 to 740, so this is its left end, where a slider that took input would
    // drop to 0.
    Tap({540, 10});
    EXPECT_FLOAT_EQ(health->value(), 0.75f);
    EXPECT_FLOAT_EQ(health->normalizedValue(), 0.75f);
}

TEST_F(Controls, InputFieldsTakeTypedTextWhileFocused) {
    Canvas* canvas = ui::MakeCanvas();
    std::vector<std::pair<bool, UiRect>> requests;
    TextInputHook::SetHandler([&](bool on, const UiRect& r) { requests.push_back({on, r}); });
    InputField* field = ui::MakeInputField(canvas->gameObject(), "Name", ui::Centered({300, 50}),
                                           "your name", InputContentType::Standard, 6);
    std::string ended;
    field->onEndEdit.AddListener([&](const std::string& s) { ended = s; });
    Text* shown = field->textComponent();
    Graphic* hint = field->placeholder();
    EXPECT_TRUE(hint->enabled());

    inject::Text("ignored");  // not focused yet
    Step();
    EXPECT_EQ(field->text(), "");

    Tap(kCentre);
    ASSERT_TRUE(field->isFocused());
    // Guards the indexing below. The handler receives the field's rectangle along with the
    // request, hence the width of 300.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].first);
    EXPECT_EQ(requests[0].second.width, 300);

    inject::Text("Ali <b>\n");  // markup is text here; line breaks are not
    Step();
    // The six are A, l, i, the space, < and b; the closing > is already over the limit.
    EXPECT_EQ(field->text(), "Ali <b");  // six characters at most
    // The field's value is checked after one step, the Text that displays it after one more.
    Step();
    EXPECT_EQ(shown->text(), "Ali <b");
    EXPECT_FALSE(shown->richText);
    EXPECT_FALSE(hint->enabled());

    InputState::Get().QueueKeyDown(Key::Backspace);
    Step();
    InputState::Get().QueueText("ö");
    Step();
    // Six characters but seven bytes in UTF-8, so the limit of six counts characters.
    EXPECT_EQ(field->text(), "Ali <ö");
    InputState::Get().QueueKeyDown(Key::Backspace);
    Step();
    EXPECT_EQ(field->text(), "Ali <");  // the whole two-byte character went

    // Enter ends the edit: focus goes, onEndEdit gets the final text, and the handler is called
    // with false to withdraw text input.
    InputState::Get().QueueKeyDown(Key::Enter);
    Step();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, "Ali <");
    EXPECT_FALSE(requests.back().first);

    // Passwords show as stars; numbers take digits only; a tap elsewhere ends the edit.
    field->contentType = InputContentType::Password;
    Step();
    // One star for each of the five characters in "Ali <"; only the display changes with the
    // content type, even without focus.
    EXPECT_EQ(shown->text(), "*****");
    InputField* gold =
        ui::MakeInputField(canvas->gameObject(), "Gold", ui::At(ui::Anchor::Top, {0, 0}, {200, 40}),
                           "", InputContentType::IntegerNumber);
    Tap({640, 20});
    inject::Text("12a-3.5");
    Step();
    EXPECT_EQ(gold->text(), "1235");
    Tap({50, 400});
    EXPECT_FALSE(gold->isFocused());
    // The handler holds a reference to the local requests, so it must be removed before that goes
    // out of scope.
    TextInputHook::SetHandler(nullptr);
}

TEST_F(Controls, ScrollViewsDragWithInertiaAndSpringBackAtTheEdges) {
    Canvas* canvas = ui::MakeCanvas();
    // A strip of five 320-wide cards in a 640-wide view.
    ui::ScrollView v =
        ui::MakeScrollView(canvas->gameObject(), "Strip", ui::Centered({640, 440}), true, false);
    v.content->setSize({1600, 440});
    int clicks = 0;
    for (int i = 0; i < 5; ++i) {
        auto* card = ui::MakeButton(
            v.content->gameObject(), "Card" + std::to_string(i), "",
            ui::At(ui::Anchor::BottomLeft, {320.0f * i + 10, 10}, {300, 420}), [&] { ++clicks; });
        // With the pivot in the lower left corner, the anchored position places that corner: card
        // i covers 320i + 10 to 320i + 310 along the strip.
        ui::RectOf(card->gameObject())->pivot = {0, 0};
    }
    ScrollRect* s = v.scroll;
    EXPECT_FLOAT_EQ(s->horizontalNormalizedPosition(), 0);

    s->setHorizontalNormalizedPosition(1);
    // The content is 1600 wide in a 640 wide view, which leaves 960 to scroll. Position 1
    // therefore means x = -960, and 0.5 means -480.
    EXPECT_NEAR(v.content->anchoredPosition().x, -960, 0.01f);
    EXPECT_NEAR(s->horizontalNormalizedPosition(), 1, 1e-4f);
    s->setNormalizedPosition({0.5f, 0.5f});
    EXPECT_NEAR(v.content->anchoredPosition().x, -480, 0.01f);
    EXPECT_NEAR(v.content->anchoredPosition().y, 0, 0.01f);  // not scrollable vertically

    // A drag that starts on a card scrolls the strip and is no tap.
    // (10-pixel steps: the drag starts at 690, once past the threshold.)
    Drag({700, 360}, {600, 360}, 10);
    EXPECT_EQ(clicks, 0);
    float released = v.content->anchoredPosition().x;
    // From -480 the strip follows the finger from 690 to 600, 90 to the left, which gives -570;
    // the tolerance of 12 leaves room for the glide.
    EXPECT_NEAR(released, -570, 12);  // moved with the finger, then a first glide step
    Step(10);
    EXPECT_LT(v.content->anchoredPosition().x, released);  // and glides on
    Step(300);
    // An exact comparison: the glide has to come to a full stop and not just fade towards zero.
    EXPECT_EQ(s->velocity, Vec2(0, 0));

    // Dragged past the start it gives way less than the finger, then springs back.
    s->setHorizontalNormalizedPosition(0);
    Drag({400, 360}, {700, 360}, 3);
    float over = v.content->anchoredPosition().x;
    EXPECT_GT(over, 0);
    EXPECT_LT(over, 290);
    // The strip must be back at the start before the next tap, whose target depends on where the
    // cards lie.
    Step(120);
    EXPECT_NEAR(v.content->anchoredPosition().x, 0, 0.5f);

    // Taps still reach the cards; the wheel scrolls.
    Tap({500, 360});
    EXPECT_EQ(clicks, 1);
    // The wheel acts on what lies under the pointer, so the pointer is first moved over the view.
    inject::Move({640, 360});
    inject::Wheel(-2);
    Step();
    EXPECT_NEAR(v.content->anchoredPosition().x, -2 * s->scrollSensitivity, 0.01f);
    // Ten notches back from -2 would end eight past the start; unlike a drag, the wheel stops at
    // the edge without overshooting.
    inject::Wheel(10);
    Step();
    EXPECT_NEAR(v.content->anchoredPosition().x, 0, 0.01f);  // not past the start

    // Entries outside the view are clipped away, and cannot be tapped.
    DrawList list = Draw(canvas);
    for (const DrawCommand* c : Shapes(list)) {
        if (!c->clip.enabled()) continue;
        UiRect b = Bounds(list, *c);
        // The view ends at 320 + 640 = 960. Cards 0 and 1 start at 330 and 650, while card 2 would
        // start at 970 and so must not appear among the clipped shapes.
        EXPECT_LT(b.x, 960.0f);
    }
    Tap({1000, 360});  // where the third card would be, outside the view
    EXPECT_EQ(clicks, 1);
}

TEST_F(Controls, WidgetsFromTemplatesWorkOnceCloned) {
    // The template refers to components by type name, so the types are registered before it is
    // built.
    RegisterUiComponents();
    auto card = Resources::BuildFromXml(R"(
        <Object name="Card">
          <Component type="RectTransform" anchorMin="0 0" anchorMax="0 0" sizeDelta="300 420"
                     anchoredPosition="160 220"/>
          <Object name="Background">
            <Component type="RectTransform" anchorMin="0 0" anchorMax="1 1" sizeDelta="0 0"/>
            <Component type="Image" color="#203040" cornerRadius="8"/>
          </Object>
          <Component type="Button" targetGraphic="Background" pressedColor="0.5 0.5 0.5 1"/>
          <Object name="Price">
            <Component type="RectTransform" anchorMin="0 0" anchorMax="1 0" pivot="0.5 0"
                       sizeDelta="0 40"/>
            <Component type="Text" text="&lt;color=lime&gt;1,200&lt;/color&gt;" fontSize="24"
                       alignment="LowerCenter" raycastTarget="false"/>
          </Object>
        </Object>)",
                                        "card");
    ASSERT_NE(card, nullptr);
    Canvas* canvas = ui::MakeCanvas();
    GameObject* a = GameObject::Instantiate(card.get(), canvas->gameObject());
    GameObject* b = GameObject::Instantiate(card.get(), canvas->gameObject());
    ui::RectOf(b)->setAnchoredPosition({480, 220});
    // The anchored position gives the card's centre, measured from the lower left corner: x is 480
    // - 150 = 330, and the top is 720 - 220 - 210 = 290.
    EXPECT_EQ(ui::RectOf(b)->GetScreenRect(), (UiRect{330, 290, 300, 420}));

    int clicks = 0;
    b->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    inject::Press({480, 500});
    Step();
    // The template names its target graphic as "Background"; the clone has to resolve that to its
    // own child, so only b is tinted and a stays white.
    EXPECT_EQ(b->FindChild("Background")->GetComponent<Image>()->tint(),
              Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(a->FindChild("Background")->GetComponent<Image>()->tint(), Color::White());
    inject::Release({480, 500});
    Step();
    EXPECT_EQ(clicks, 1);

    DrawList list = Draw(canvas);
    ASSERT_EQ(list.texts.size(), 2u);
    // One text per clone, with b drawn second. The escaped tags in the XML become rich text
    // markup, which is taken out of the string and turned into the colour lime.
    EXPECT_EQ(list.texts[1].utf8, "1,200");
    EXPECT_EQ(list.texts[1].color, Color(0, 1, 0, 1));
    // The card's lower edge is at 290 + 420 = 710. The price is aligned to that edge, so its 24
    // high line starts 24 above it.
    EXPECT_EQ(list.texts[1].position.y, 710 - 24);
}
