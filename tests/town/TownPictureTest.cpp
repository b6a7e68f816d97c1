// The largest town drawn by the software renderer the fast way (lines as lines, opaque shapes
// unblended) and the plain way (every line a quad, every shape blended) looks the same. Both
// pictures are kept in artefacts/ of the test's working folder for a look by eye.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "platform/render/OffscreenBackend.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlCanvas.h"
#include "platform/ui/UiComponents.h"
#include "support/LargestTown.h"
#include "support/TownFixture.h"

using namespace hw;

namespace {

class TownPictureTest : public test::TownTest {
  protected:
    void TearDown() override {
        if (render_) engine_->RemoveSystem(render_.get());
        render_.reset();
        TownTest::TearDown();
    }

    // The largest town, read back from its file as a player would start it, with pictures.
    void StartLargestTown() {
        RegisterRenderComponents();
        RegisterUiComponents();
        StartTown({true});
        test::BuildLargestTown(*engine_, Town());
        Restart();
        offscreen_ = OffscreenBackend::Create(1280, 720);
        ASSERT_NE(offscreen_, nullptr);
        render_ = std::make_unique<RenderSystem>(offscreen_.get());
        engine_->AddSystem(render_.get());
        StartTown({true});
        Step(1.0f / 60, 3);
    }

    std::vector<Color> Picture() const {
        std::vector<Color> out;
        out.reserve(1280 * 720);
        for (int y = 0; y < 720; ++y)
            for (int x = 0; x < 1280; ++x) out.push_back(offscreen_->PixelAt(x, y));
        return out;
    }

    std::unique_ptr<OffscreenBackend> offscreen_;
    std::unique_ptr<RenderSystem> render_;
};

}  // namespace

TEST_F(TownPictureTest, LargestTownLooksTheSameDrawnTheFastWayAndThePlainWay) {
    StartLargestTown();
    ASSERT_GT(Ground().AllBuildings().size(), 150u);
    std::filesystem::create_directories("artefacts");

    offscreen_->canvas().setPlainDrawing(true);
    Step();
    EXPECT_EQ(offscreen_->canvas().stats().lines, 0);
    ASSERT_TRUE(offscreen_->SavePng("artefacts/town-largest-plain.png"));
    const std::vector<Color> plain = Picture();

    offscreen_->canvas().setPlainDrawing(false);
    Step();
    EXPECT_GT(offscreen_->canvas().stats().lines, 0);  // the grid went out as lines
    ASSERT_TRUE(offscreen_->SavePng("artefacts/town-largest-fast.png"));
    const std::vector<Color> fast = Picture();

    // Lines as lines set slightly other pixels than quads along them, and a checker cell's
    // colour is worked out once instead of blended; nothing else may change.
    int changed = 0;
    double total = 0;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const Color& a = plain[i];
        const Color& b = fast[i];
        const float d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        total += d;
        changed += d > 0.1f;
    }
    EXPECT_LT(changed, static_cast<int>(plain.size() / 200)) << "pixels changed by over 10 %";
    EXPECT_LT(total / static_cast<double>(plain.size()), 0.004) << "mean change per pixel";
}
