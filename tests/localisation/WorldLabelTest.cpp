// Persian world labels: building names and levels over buildings are laid out right to left
// with their letters joined, numbers keeping their order, as interface texts are.
#include <gtest/gtest.h>

#include "localisation/LocalisationComponents.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/TextLabel3D.h"

namespace hw {
namespace {

const std::string kLevel = "\xD8\xB3\xD8\xB7\xD8\xAD";  // "level" in Persian

TEST(WorldLabelSplit, PersianRunsRightToLeftWithNumbersInTheirOrder) {
    auto runs = SplitDirections(kLevel + " 12");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "12");  // leftmost: the number, read left to right
    EXPECT_FALSE(runs[0].rightToLeft);
    EXPECT_EQ(runs[1].text, kLevel + " ");
    EXPECT_TRUE(runs[1].rightToLeft);
    auto latin = SplitDirections("Level 12");
    ASSERT_EQ(latin.size(), 1u);
    EXPECT_FALSE(latin[0].rightToLeft);
}

class WorldLabelTest : public test::RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        RegisterLocalisationComponents();
    }
    void TearDown() override {
        TextLabel3D::splitDirections = nullptr;
        RenderTest::TearDown();
    }
};

TEST_F(WorldLabelTest, APersianLabelIsDrawnAsRunsCentredOnItsAnchor) {
    Camera* cam = IsoCamera({0, 0, 0}, 8);
    auto* label = GameObject::Create("Level")->AddComponent<TextLabel3D>();
    label->text = kLevel + " 12";
    label->shadow = false;
    Render();
    engine_->Step(1.0f / 60);
    const auto& texts = render_->drawList().texts;
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].utf8, "12");
    EXPECT_FALSE(texts[0].rightToLeft);
    EXPECT_EQ(texts[1].utf8, kLevel + " ");
    EXPECT_TRUE(texts[1].rightToLeft) << "shaped as Arabic script: the letters join";
    const float w0 = TextMetrics::Get().Measure("12", 18).x;
    EXPECT_NEAR(texts[1].position.x, texts[0].position.x + w0, 1e-3f) << "side by side";
    Vec3 anchor = cam->WorldToScreenPoint({0, 0, 0});
    const float right = texts[1].position.x + TextMetrics::Get().Measure(kLevel + " ", 18).x;
    EXPECT_NEAR((texts[0].position.x + right) / 2, anchor.x, 2.0f);
}

}  // namespace
}  // namespace hw
