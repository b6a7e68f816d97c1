// The cloud fade's puffs are rounded panels seen through while they fade. Drawn translucent by
// the software renderer, such a panel must come out as one even colour over the ground: no
// brighter line where two of its triangles overlap, no darker one where they leave a gap,
// wherever the puff stands between pixels as it slides. Pictures go to artefacts/.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "flow/CloudCover.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/io/Files.h"
#include "platform/render/OffscreenBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Builders.h"
#include "platform/ui/CanvasGroup.h"
#include "support/TempFolder.h"

using namespace hw;

namespace {

class CloudPictureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.ok());
        Files::SetDocumentsFolder(temp_.path());
        Screen::SetSize(1280, 720, 1.0f);
        engine_ = std::make_unique<Engine>();
        offscreen_ = OffscreenBackend::Create(1280, 720);
        ASSERT_NE(offscreen_, nullptr);
        render_ = std::make_unique<RenderSystem>(offscreen_.get());
        engine_->AddSystem(render_.get());
        std::filesystem::create_directories("artefacts");
    }
    void TearDown() override {
        engine_->RemoveSystem(render_.get());
        engine_.reset();
        render_.reset();
    }

    // The colours inside the box around a shape (screen pixels, y down), within the picture.
    std::set<std::tuple<int, int, int>> ColoursIn(Vec2 centre, Vec2 size) const {
        std::set<std::tuple<int, int, int>> out;
        const int x0 = std::max(0, static_cast<int>(centre.x - size.x / 2) - 2);
        const int x1 =
            std::min(offscreen_->width() - 1, static_cast<int>(centre.x + size.x / 2) + 2);
        const int y0 = std::max(0, static_cast<int>(centre.y - size.y / 2) - 2);
        const int y1 =
            std::min(offscreen_->height() - 1, static_cast<int>(centre.y + size.y / 2) + 2);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const Color c = offscreen_->PixelAt(x, y);
                out.emplace(static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
                            static_cast<int>(c.b * 255 + 0.5f));
            }
        return out;
    }

    test::TempFolder temp_{"clouds"};
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<OffscreenBackend> offscreen_;
    std::unique_ptr<RenderSystem> render_;
};

}  // namespace

TEST_F(CloudPictureTest, ATranslucentPuffIsOneEvenColourWhereverItStands) {
    struct Shape {
        std::string name;
        Vec2 size;
        float radius;
    };
    // The fade's puffs: a shaded body (a capsule) and lobes (discs: their rounded corners
    // meet), in the sizes of the cover.
    std::vector<Shape> shapes;
    for (float s : {420.0f, 460.0f, 540.0f}) {
        shapes.push_back(
            {"lobe" + std::to_string(static_cast<int>(s)), {s * 0.62f, s * 0.62f}, s * 0.31f});
        shapes.push_back({"body" + std::to_string(static_cast<int>(s)), {s, s * 0.62f}, s * 0.31f});
    }
    Canvas* canvas = ui::MakeCanvas("Clouds");
    canvas->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.36f;
    for (const Shape& s : shapes) {
        Image* puff = ui::MakePanel(canvas->gameObject(), s.name, ui::Centered(s.size),
                                    Color{1, 1, 1, 1}, s.radius);
        // Sliding as the fade's puffs do: across in steps that are not whole pixels, down in
        // steps that are (rounded corners that meet are a rounding error apart, and a whole
        // pixel between them is where that shows).
        for (int step = 0; step < 24; ++step) {
            const Vec2 at{-380.0f + 31.37f * static_cast<float>(step),
                          -120.0f + 11.0f * static_cast<float>(step)};
            ui::RectOf(puff->gameObject())->setAnchoredPosition(at);
            engine_->Step(1.0f / 60);
            const Vec2 centre{640 + at.x, 360 - at.y};
            EXPECT_EQ(ColoursIn(centre, s.size).size(), 2u)
                << s.name << " at " << at.x << ", " << at.y << ": ground and puff only";
            if (step == 6) {
                ASSERT_TRUE(offscreen_->SavePng("artefacts/cloud-" + s.name + ".png"));
            }
        }
        puff->gameObject()->SetActive(false);
    }
}

TEST_F(CloudPictureTest, TheCoverHalfWayIsKeptAsAPicture) {
    GameObject* cover = clouds::MakeCover();
    clouds::Cover(cover, 0.6f);
    for (int f = 0; f < 18; ++f) engine_->Step(1.0f / 60);
    EXPECT_TRUE(cover->activeSelf());
    ASSERT_TRUE(offscreen_->SavePng("artefacts/cloud-cover-half.png"));
}
