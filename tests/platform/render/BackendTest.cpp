/*
 * Renders small scenes through the engine and checks the result as pixels, draw-call counts, text
 * measurements and PNG files. A test builds its scene first, calls Render to set up drawing, steps
 * the engine one frame, and then reads the offscreen canvas or the recorded draw list. Interface
 * content comes from a TestDrawer on the test's stack, registered by address before the frame and
 * removed after it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "RenderFixture.h"
#include "platform/core/Log.h"
#include "platform/render/Drawer.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/SdlCanvas.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel3D.h"

using namespace hw;
using hw::test::RenderTest;

class BackendTest : public RenderTest {};

namespace {
// An interface layer for the tests: whatever it is told to add, every frame.
struct TestDrawer : Drawer {
    // Must be set before the first frame, because calling an empty std::function throws.
    std::function<void(DrawList&)> add;
    void Draw(DrawList& list) override { add(list); }
};
}  // namespace

TEST_F(BackendTest, SameTextureCommandsShareOneCallAndClipsCutTheInterface) {
    IsoCamera({0, 0, 0}, 10);
    for (int i = 0; i < 30; ++i)
        Box("b", {static_cast<float>(i % 6) * 1.5f - 4, 0, static_cast<float>(i / 6) * 1.5f - 4},
            {1, 1, 1}, Color(0.5f, 0.5f, 0.5f));
    TestDrawer ui;
    ui.add = [](DrawList& list) {
        // The clip spans 100 to 150 on both axes and the rectangle 80 to 180, so 120 is inside
        // both, while 90 and 160 are inside the rectangle only.
        ClipRect clip{100, 100, 50, 50};
        list.AddRect(80, 80, 100, 100, Color(1, 0, 0), DrawPass::Interface, 1, clip);
    };
    Drawers::Add(&ui);
    Render(true);
    engine_->Step(1.0f / 60);
    Drawers::Remove(&ui);
    // Thirty boxes in one batch, the clipped rectangle in another.
    EXPECT_EQ(offscreen_->canvas().stats().geometryCalls, 2);
    EXPECT_EQ(offscreen_->PixelAt(120, 120), Color(1, 0, 0));
    EXPECT_NE(offscreen_->PixelAt(90, 90), Color(1, 0, 0));  // inside the rect, outside the clip
    EXPECT_NE(offscreen_->PixelAt(160, 160), Color(1, 0, 0));
    // The interface pass comes after the world whatever the order numbers say.
    EXPECT_EQ(render_->drawList().commands.back().pass, DrawPass::Interface);
}

TEST_F(BackendTest, TextIsDrawnWithTheGameFontAndMeasuredAsDrawn) {
    // Both guesses are taken before Render(true), while the estimate is still in use; the last
    // check compares against guessI.
    const Vec2 guessI = TextMetrics::Get().Measure("iiii", 20);
    const Vec2 guessW = TextMetrics::Get().Measure("WWWW", 20);
    EXPECT_EQ(guessI, guessW);  // without a font only the letter count is known
    IsoCamera({0, 0, 0}, 8);
    auto* label = GameObject::Create("label")->AddComponent<TextLabel3D>();
    label->text = "WWWW";
    label->fontSize = 32;
    label->shadow = false;
    Render(true);
    if (!offscreen_->canvas().fonts().ok()) GTEST_SKIP() << "no font installed";
    EXPECT_LT(TextMetrics::Get().Measure("iiii", 20).x, TextMetrics::Get().Measure("WWWW", 20).x);
    engine_->Step(1.0f / 60);
    // White letters over the camera's background, around the anchor at the screen's middle.
    int bright = 0;
    // Counts bright pixels in a 160 × 40 window centred on (640, 360); each comparison adds 0 or
    // 1.
    for (int y = 340; y < 380; ++y)
        for (int x = 560; x < 720; ++x) bright += offscreen_->PixelAt(x, y).r > 0.9f;
    EXPECT_GT(bright, 100);
    EXPECT_EQ(offscreen_->canvas().stats().texts, 1);
    offscreen_.reset();  // the estimate is back once the font goes
    // The engine is given a raw pointer, so the system is taken out of it before reset destroys
    // the object.
    if (render_) engine_->RemoveSystem(render_.get());
    render_.reset();
    EXPECT_EQ(TextMetrics::Get().Measure("iiii", 20), guessI);
}

TEST_F(BackendTest, SpritesDrawFromTheAtlasTexture) {
    IsoCamera({0, 0, 0}, 4);
    auto* s = GameObject::Create("coin")->AddComponent<SpriteRenderer>();
    s->setSprite("Gold");
    s->size = {2, 2};
    Render(true);
    // With half the view height at 4 units, one unit is 360 / 4 = 90 pixels, so the sample 40
    // pixels below the centre is about 0.44 units down.
    engine_->Step(1.0f / 60);
    // The coin's face is gold: much more red and green than blue.
    Color c = offscreen_->PixelAt(640, 360 + 40);
    EXPECT_GT(c.r, 0.8f);
    EXPECT_GT(c.g, 0.5f);
    EXPECT_LT(c.b, 0.4f);
}

TEST_F(BackendTest, ScreenshotsAreWrittenWholeOrNotAtAll) {
    IsoCamera();
    Box("b", {0, 0, 0}, {1, 1, 1}, Color(0.2f, 0.6f, 0.9f));
    Render(true);
    engine_->Step(1.0f / 60);
    std::string path = root_ + "/shot.png";
    ASSERT_TRUE(offscreen_->SavePng(path));
    std::ifstream in(path, std::ios::binary);
    // Zero-filled, so a failed or short read makes the comparison fail instead of reading garbage.
    // A PNG signature has its letters in bytes 1 to 3, after one non-text byte.
    char magic[8] = {};
    in.read(magic, 8);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    EXPECT_FALSE(Files::Exists(path + ".tmp"));

    LogCapture log;
    EXPECT_FALSE(offscreen_->SavePng(root_ + "/no/such/folder/shot.png"));
    EXPECT_TRUE(log.Contains("cannot write"));
    EXPECT_EQ(OffscreenBackend::Create(0, 720), nullptr);
}

TEST_F(BackendTest, WithoutACameraOnlyTheInterfaceIsDrawn) {
    Box("b", {0, 0, 0}, {1, 1, 1}, Color::White());
    TestDrawer ui;
    ui.add = [](DrawList& list) {
        list.AddRect(0, 0, 10, 10, Color::White(), DrawPass::Interface, 0);
    };
    Drawers::Add(&ui);
    Render();
    engine_->Step(1.0f / 60);
    Drawers::Remove(&ui);
    // The single command is the interface rectangle, which shows that the box added none.
    EXPECT_EQ(render_->drawList().commands.size(), 1u);
    EXPECT_EQ(render_->drawList().clearColor, render_->clearColorWithoutCamera);
}

TEST_F(BackendTest, ColoursReachThePixelsRoundedToTheNearestByte) {
    // The last row probes both ends: 0.002 × 255 = 0.51 becomes 1, and 0.998 × 255 = 254.49
    // becomes 254.
    struct Case {
        Color color;
        Rgba8 pixel;
    };
    // 0.3 × 255 = 76.5 and 0.5 × 255 = 127.5 round up; out-of-range channels are clamped.
    const Case cases[] = {
        {Color(0.3f, 0.5f, 1.0f), {77, 128, 255}},
        {Color(-0.2f, 1.7f, 0.1f), {0, 255, 26}},
        {Color(0.002f, 0.998f, 0.6f), {1, 254, 153}},
    };
    TestDrawer ui;
    ui.add = [&](DrawList& list) {
        // The squares start at x = 0, 20 and 40 and are 10 wide, so the reads at 5, 25 and 45 land
        // well inside them, away from the edges.
        for (int i = 0; i < 3; ++i)
            list.AddRect(static_cast<float>(i) * 20, 0, 10, 10, cases[i].color,
                         DrawPass::Interface, i);
    };
    Drawers::Add(&ui);
    Render(true);
    engine_->Step(1.0f / 60);
    Drawers::Remove(&ui);
    for (int i = 0; i < 3; ++i) {
        const Rgba8 drawn = offscreen_->PixelAt(i * 20 + 5, 5);
        EXPECT_EQ(drawn, cases[i].pixel) << "case " << i;
    }
}
