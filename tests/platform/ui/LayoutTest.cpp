#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"

using namespace hw;
using namespace hw::uitest;

namespace {
void ExpectRect(const UiRect& r, float x, float y, float w, float h, const char* what) {
    EXPECT_NEAR(r.x, x, 0.01f) << what;
    EXPECT_NEAR(r.y, y, 0.01f) << what;
    EXPECT_NEAR(r.width, w, 0.01f) << what;
    EXPECT_NEAR(r.height, h, 0.01f) << what;
}
}  // namespace

using Layout = UiTest;

TEST_F(Layout, AnchorsPivotsAndTheScreenScale) {
    Canvas* canvas = ui::MakeCanvas();
    GameObject* root = canvas->gameObject();
    Image* panel = ui::MakePanel(root, "Panel", ui::Centered({400, 200}));
    RectTransform* p = ui::RectOf(panel->gameObject());
    GameObject* corner = ui::MakeObject(panel->gameObject(), "Corner",
                                        ui::At(ui::Anchor::TopLeft, {20, -10}, {100, 50}));
    GameObject* inset = ui::MakeObject(panel->gameObject(), "Inset", ui::Fill(10, 20, 30, 40));
    GameObject* bottom =
        ui::MakeObject(root, "Bar", ui::At(ui::Anchor::Bottom, {0, 20}, {160, 56}));

    ExpectRect(p->GetScreenRect(), 440, 260, 400, 200, "centred panel");
    ExpectRect(ui::RectOf(corner)->GetScreenRect(), 460, 270, 100, 50, "top-left child");
    ExpectRect(ui::RectOf(inset)->GetScreenRect(), 450, 280, 360, 140, "stretched with margins");
    ExpectRect(ui::RectOf(bottom)->GetScreenRect(), 560, 644, 160, 56, "bottom bar");
    EXPECT_EQ(ui::RectOf(inset)->rect().size(), Vec2(360, 140));

    // The layout scales with the screen's height; a wider screen gets a wider canvas.
    Screen::SetSize(2560, 1440);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2);
    ExpectRect(p->GetScreenRect(), 880, 520, 800, 400, "at 2x");
    ExpectRect(ui::RectOf(bottom)->GetScreenRect(), 1120, 1288, 320, 112, "bottom bar at 2x");
    Screen::SetSize(1920, 720);
    EXPECT_EQ(canvas->size(), Vec2(1920, 720));
    ExpectRect(p->GetScreenRect(), 760, 260, 400, 200, "wide screen");
    // A narrow screen scales with its width, so the whole reference width still fits.
    Screen::SetSize(800, 720);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.625f);
    EXPECT_EQ(canvas->size(), Vec2(1280, 1152));
    ExpectRect(ui::RectOf(bottom)->GetScreenRect(), 350, 672.5f, 100, 35, "bottom bar, narrow");
}

TEST_F(Layout, TransformAndAnchoredPositionStayInStep) {
    Canvas* canvas = ui::MakeCanvas();
    Image* panel = ui::MakePanel(canvas->gameObject(), "Panel", ui::Centered({400, 200}));
    RectTransform* p = ui::RectOf(panel->gameObject());
    RectTransform* corner = ui::RectOf(ui::MakeObject(
        panel->gameObject(), "Corner", ui::At(ui::Anchor::TopLeft, {20, -10}, {100, 50})));

    p->setAnchoredPosition({100, 50});
    EXPECT_EQ(p->transform().localPosition(), Vec3(100, 50, 0));
    // Moving the Transform (as a position tween does) moves the element.
    p->transform().setLocalPosition({0, -180, 0});
    EXPECT_EQ(p->anchoredPosition(), Vec2(0, -180));
    ExpectRect(p->GetScreenRect(), 440, 440, 400, 200, "moved by its transform");

    // A top-left anchored child: local position is measured from the parent's pivot.
    EXPECT_EQ(corner->transform().localPosition(), Vec3(-180, 90, 0));
    corner->transform().setLocalPosition({0, 0, 0});
    EXPECT_EQ(corner->anchoredPosition(), Vec2(200, -100));
    corner->setAnchoredPosition3D({20, -10, 5});
    EXPECT_EQ(corner->transform().localPosition(), Vec3(-180, 90, 5));

    // A parent that changes size keeps the child at its anchor.
    p->sizeDelta = {600, 200};
    EXPECT_EQ(corner->anchoredPosition(), Vec2(20, -10));
    EXPECT_EQ(corner->transform().localPosition(), Vec3(-280, 90, 5));

    // Scale shrinks the panel and its children about its pivot.
    p->sizeDelta = {400, 200};
    p->setAnchoredPosition({0, 0});
    p->transform().setLocalScale({0.5f, 0.5f, 1});
    ExpectRect(p->GetScreenRect(), 540, 310, 200, 100, "scaled panel");
    ExpectRect(corner->GetScreenRect(), 550, 315, 50, 25, "child of scaled panel");

    // Screen points map to the element's own units.
    Vec2 local = p->ScreenToLocal({640 + 50, 360 - 25});
    EXPECT_NEAR(local.x, 100, 0.01f);
    EXPECT_NEAR(local.y, 50, 0.01f);

    // setSize gives a stretched element an exact size.
    RectTransform* fill = ui::RectOf(ui::MakeObject(canvas->gameObject(), "Fill", ui::Fill(0)));
    fill->setSize({100, 50});
    EXPECT_EQ(fill->rect().size(), Vec2(100, 50));
}

TEST_F(Layout, DrawsInTreeOrderWithGroupOpacityMasksAndFills) {
    Canvas* canvas = ui::MakeCanvas();
    GameObject* root = canvas->gameObject();
    Image* a = ui::MakePanel(root, "A", ui::Centered({400, 200}), Color(1, 0, 0, 1), 0);
    Image* child =
        ui::MakePanel(a->gameObject(), "Child", ui::At(ui::Anchor::Left, {-50, 0}, {100, 100}),
                      Color(0, 0, 1, 1), 0);
    Image* b = ui::MakePanel(root, "B", ui::Centered({100, 100}), Color(0, 1, 0, 1), 0);
    Image* hidden = ui::MakePanel(root, "Hidden", ui::Centered({10, 10}), Color(1, 1, 0, 1), 0);
    hidden->gameObject()->SetActive(false);

    auto order = [&] {
        DrawList list = Draw(canvas);
        std::vector<Rgba8> colors;
        for (const DrawCommand* c : Shapes(list)) colors.push_back(ColorOf(list, *c));
        return colors;
    };
    EXPECT_EQ(order(), (std::vector<Rgba8>{a->color, child->color, b->color}));
    b->gameObject()->setSiblingIndex(0);
    EXPECT_EQ(order(), (std::vector<Rgba8>{b->color, a->color, child->color}));

    // Group opacity multiplies everything below it; a mask clips the children.
    a->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    a->gameObject()->AddComponent<RectMask>();
    DrawList list = Draw(canvas);
    auto shapes = Shapes(list);
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_EQ(ColorOf(list, *shapes[0]).a, 255);
    EXPECT_EQ(ColorOf(list, *shapes[1]).a, Rgba8::Byte(0.5f));
    EXPECT_EQ(ColorOf(list, *shapes[2]).a, Rgba8::Byte(0.5f));
    EXPECT_FALSE(shapes[1]->clip.enabled());
    ASSERT_TRUE(shapes[2]->clip.enabled());
    EXPECT_EQ(shapes[2]->clip.x, 440);
    EXPECT_EQ(shapes[2]->clip.w, 400);
    for (const DrawCommand& c : list.commands) EXPECT_EQ(c.pass, DrawPass::Interface);
    for (std::size_t i = 1; i < list.commands.size(); ++i)
        EXPECT_GT(list.commands[i].order, list.commands[i - 1].order);

    // A fully transparent group draws nothing (but still lays out).
    a->gameObject()->GetComponent<CanvasGroup>()->alpha = 0;
    EXPECT_EQ(Shapes(Draw(canvas)).size(), 1u);
}

TEST_F(Layout, RoundedPanelsAndHorizontalFills) {
    Canvas* canvas = ui::MakeCanvas();
    Image* panel = ui::MakePanel(canvas->gameObject(), "Panel", ui::Centered({200, 100}));
    Image* bar = ui::MakeFillBar(canvas->gameObject(), "Bar",
                                 ui::At(ui::Anchor::TopLeft, {0, 0}, {104, 20}));
    bar->setFillAmount(0.25f);
    DrawList list = Draw(canvas);
    auto shapes = Shapes(list);
    ASSERT_EQ(shapes.size(), 3u);          // panel, bar back, bar fill
    EXPECT_GT(shapes[0]->indexCount, 6u);  // rounded: more than two triangles
    ExpectRect(Bounds(list, *shapes[0]), 540, 310, 200, 100, "rounded panel");
    ExpectRect(Bounds(list, *shapes[2]), 2, 2, 25, 16, "quarter fill inside the 2-unit frame");

    // Rounded and filled at once: the cut keeps the rounded left end.
    panel->type = ImageType::Filled;
    panel->setFillAmount(0.5f);
    list = Draw(canvas);
    ExpectRect(Bounds(list, *Shapes(list)[0]), 540, 310, 100, 100, "half a rounded panel");

    // A ratio that is not a number (an empty range) shows an empty bar, not garbage.
    bar->setFillAmount(std::nanf(""));
    EXPECT_EQ(bar->fillAmount(), 0);
    EXPECT_EQ(Shapes(Draw(canvas)).size(), 2u);
}

TEST_F(Layout, TextsAlignWrapAndScale) {
    Canvas* canvas = ui::MakeCanvas();
    Text* t = ui::MakeText(canvas->gameObject(), "T", "abc", 20, ui::Centered({200, 40}));
    DrawList list = Draw(canvas);
    ASSERT_EQ(list.texts.size(), 1u);
    EXPECT_EQ(list.texts[0].utf8, "abc");
    EXPECT_EQ(list.texts[0].position, Vec2(625, 350));  // 30 wide, 20 high, centred
    EXPECT_EQ(list.texts[0].pixelSize, 20);

    struct Case {
        TextAnchor anchor;
        Vec2 position;
    };
    const Case cases[] = {{TextAnchor::UpperLeft, {540, 340}},
                          {TextAnchor::MiddleRight, {710, 350}},
                          {TextAnchor::LowerCenter, {625, 360}}};
    for (const auto& c : cases) {
        t->alignment = c.anchor;
        EXPECT_EQ(Draw(canvas).texts[0].position, c.position) << static_cast<int>(c.anchor);
    }

    // Wrapped to the rectangle, coloured runs, and sized with the screen.
    t->alignment = TextAnchor::UpperLeft;
    t->setText("alpha <color=lime>beta</color> gamma delta epsilon");
    ui::RectOf(t->gameObject())->sizeDelta = {200, 100};
    list = Draw(canvas);
    ASSERT_EQ(list.texts.size(), 4u);  // "alpha ", "beta", " gamma" / "delta epsilon"
    EXPECT_EQ(list.texts[1].utf8, "beta");
    EXPECT_EQ(list.texts[1].color, Color(0, 1, 0, 1));
    EXPECT_EQ(list.texts[3].utf8, "delta epsilon");
    EXPECT_EQ(list.texts[3].position.y, list.texts[0].position.y + 20);

    Screen::SetSize(2560, 1440);
    list = Draw(canvas);
    EXPECT_EQ(list.texts[0].pixelSize, 40);
    EXPECT_EQ(list.texts.size(), 4u);  // the same lines at twice the size

    // Right-to-left text is flagged for shaping.
    t->setText("نگه داشته شده!");
    list = Draw(canvas);
    ASSERT_FALSE(list.texts.empty());
    EXPECT_TRUE(list.texts[0].rightToLeft);

    // Best fit shrinks until the text fits its rectangle.
    Screen::SetSize(1280, 720);
    t->setText("abcdefghij");
    t->wrap = false;
    t->bestFit = true;
    ui::RectOf(t->gameObject())->sizeDelta = {50, 40};
    EXPECT_EQ(Draw(canvas).texts[0].pixelSize, 10);
}

TEST_F(Layout, ShadowsAndOutlinesDrawBehindTheirGraphic) {
    Canvas* canvas = ui::MakeCanvas();
    Text* t = ui::MakeText(canvas->gameObject(), "T", "ab", 20, ui::Centered({200, 40}));
    auto* shadow = t->gameObject()->AddComponent<Shadow>();
    shadow->effectDistance = {2, -2};
    DrawList list = Draw(canvas);
    ASSERT_EQ(list.texts.size(), 2u);
    EXPECT_EQ(list.texts[0].position, list.texts[1].position + Vec2(2, 2));
    EXPECT_EQ(list.texts[0].color, Color(0, 0, 0, 0.5f));
    EXPECT_EQ(list.texts[1].color, Color::White());
    shadow->setEnabled(false);
    t->gameObject()->AddComponent<Outline>();
    EXPECT_EQ(Draw(canvas).texts.size(), 5u);
}
