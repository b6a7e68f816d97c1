#include <gtest/gtest.h>

#include "UiFixture.h"

using namespace hw;
using namespace hw::uitest;

using HitTest = UiTest;

namespace {
std::string HitName(Vec2 p) {
    Graphic* g = UI::Raycast(p);
    return g ? g->gameObject()->name() : "";
}
}  // namespace

TEST_F(HitTest, NestedRectanglesTopMostFirst) {
    Canvas* canvas = ui::MakeCanvas();
    Image* outer = ui::MakePanel(canvas->gameObject(), "Outer", ui::Centered({400, 300}));
    Image* inner = ui::MakePanel(outer->gameObject(), "Inner", ui::Centered({200, 100}));
    Text* label = ui::MakeText(inner->gameObject(), "Label", "x", 20, ui::Fill(0));
    ui::MakePanel(outer->gameObject(), "Later", ui::At(ui::Anchor::Left, {0, 0}, {120, 120}));

    struct Case {
        Vec2 point;
        const char* hit;
    };
    const Case cases[] = {
        {{640, 360}, "Inner"},  // the label is no raycast target
        {{450, 250}, "Outer"},  // inside the outer panel only
        {{445, 360}, "Later"},  // a later sibling lies on top
        {{100, 100}, ""},       // nothing there
        {{440, 210}, "Outer"},  // the edge counts
    };
    for (const auto& c : cases) EXPECT_EQ(HitName(c.point), c.hit) << c.point.x << "," << c.point.y;

    label->raycastTarget = true;
    EXPECT_EQ(HitName({640, 360}), "Label");
    inner->gameObject()->SetActive(false);
    EXPECT_EQ(HitName({640, 360}), "Outer");
    outer->raycastTarget = false;
    EXPECT_EQ(HitName({640, 360}), "");
}

TEST_F(HitTest, GroupsMasksAndCanvasOrder) {
    Canvas* low = ui::MakeCanvas("Low", 0);
    Canvas* high = ui::MakeCanvas("High", 5);
    ui::MakePanel(low->gameObject(), "Under", ui::Fill(0));
    Image* dialog = ui::MakePanel(high->gameObject(), "Dialog", ui::Centered({400, 300}));
    Image* child = ui::MakePanel(dialog->gameObject(), "Child",
                                 ui::At(ui::Anchor::Right, {100, 0}, {200, 50}));

    EXPECT_EQ(HitName({640, 360}), "Dialog");
    EXPECT_EQ(HitName({50, 50}), "Under");
    EXPECT_EQ(HitName({880, 360}), "Child");  // reaches out of its parent

    // A mask cuts off what reaches out of it.
    dialog->gameObject()->AddComponent<RectMask>();
    EXPECT_EQ(HitName({880, 360}), "Under");
    EXPECT_EQ(HitName({820, 360}), "Child");

    // A group that does not block raycasts lets pointers through to the canvas below;
    // a transparent one still blocks.
    auto* group = dialog->gameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0;
    EXPECT_EQ(HitName({640, 360}), "Dialog");
    group->blocksRaycasts = false;
    EXPECT_EQ(HitName({640, 360}), "Under");
    group->blocksRaycasts = true;

    // The lower canvas takes over once it sorts higher; a switched-off canvas takes nothing.
    low->sortingOrder = 10;
    EXPECT_EQ(HitName({640, 360}), "Under");
    low->gameObject()->SetActive(false);
    EXPECT_EQ(HitName({640, 360}), "Dialog");
    EXPECT_FALSE(UI::IsScreenPointOverUI({50, 50}));
    (void)child;
}

TEST_F(HitTest, PointerAndEachFingerAreAskedSeparately) {
    Canvas* canvas = ui::MakeCanvas();
    ui::MakeButton(canvas->gameObject(), "Button", "OK",
                   ui::At(ui::Anchor::BottomLeft, {0, 0}, {200, 100}));
    inject::PinchBegin({50, 650}, {900, 200});
    Step();
    EXPECT_TRUE(UI::IsPointerOverUI(0));
    EXPECT_FALSE(UI::IsPointerOverUI(1));
    EXPECT_FALSE(UI::IsPointerOverUI(7));  // no such finger
    EXPECT_TRUE(UI::IsPointerOverUI());    // the first finger is the pointer
    inject::PinchMove({600, 300}, {100, 680});
    Step();
    EXPECT_FALSE(UI::IsPointerOverUI(0));
    EXPECT_TRUE(UI::IsPointerOverUI(1));
}

// Pointers and the interface are both in window points; only drawing is in device pixels, so a
// 2× screen hits the same buttons as a 1× one (the camera's guard asks the same question).
TEST_F(HitTest, ButtonsAreHitAtEveryPixelScale) {
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        Screen::SetSize(1280, 720, scale);
        Canvas* canvas = ui::MakeCanvas();
        int clicks = 0;
        Button* button = ui::MakeButton(canvas->gameObject(), "Button", "OK",
                                        ui::At(ui::Anchor::BottomRight, {0, 0}, {200, 100}));
        button->onClick.AddListener([&] { ++clicks; });
        inject::Move({1200, 680});
        Step();
        EXPECT_TRUE(UI::IsPointerOverUI());
        inject::Move({1000, 600});
        Step();
        EXPECT_FALSE(UI::IsPointerOverUI());
        inject::PinchBegin({1200, 680}, {100, 100});
        Step();
        EXPECT_TRUE(UI::IsPointerOverUI(0));
        EXPECT_FALSE(UI::IsPointerOverUI(1));
        inject::PinchEnd({1200, 680}, {100, 100});
        Step(2);
        EXPECT_EQ(clicks, 1);       // the finger that pressed the button let go on it
        InputState::Get().Reset();  // back to a desktop with a mouse
        Tap({1150, 650});
        EXPECT_EQ(clicks, 2);
        GameObject::Destroy(canvas->gameObject());
        Step();
    }
}
