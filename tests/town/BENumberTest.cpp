/*
 * Checks BENumber, a value with a range that also renders itself as text. The plain tests cover
 * clamping, the fill ratio and the text of each kind; the fixture test binds a label and an image
 * and checks that they follow each change until their object is destroyed.
 */
#include <gtest/gtest.h>

#include "definitions/GameDataFixture.h"
#include "platform/core/GameObject.h"
#include "town/BENumber.h"

using namespace hw;

TEST(SecToStringTest, DurationForms) {
    // At most two units are shown, starting at the largest: 90061 is 1D 1H 1M 1S and reads "1D
    // 1H". When the second unit is zero its place stays empty, but the space remains, as in "1M ".
    const std::pair<long, const char*> cases[] = {
        {0, "0S"},         {59, "59S"},     {60, "1M "},     {61, "1M 1S"},
        {3599, "59M 59S"}, {3600, "1H "},   {3661, "1H 1M"}, {86400, "1D "},
        {90061, "1D 1H"},  {172800, "2D "}, {-5, "-5S"},
    };
    for (auto [sec, text] : cases) EXPECT_EQ(BENumber::SecToString(sec), text) << sec;
}

TEST(BENumberTest, SettersClampButMaxSetDoesNot) {
    BENumber n(IncType::VALUEwithMAX, 0, 3000, 1200);
    EXPECT_EQ(n.Target(), 1200);
    n.ChangeTo(5000);
    EXPECT_EQ(n.Current(), 3000);
    // 3000 - 4000 would be -1000, so the value stops at the minimum, 0.
    n.ChangeDelta(-4000);
    EXPECT_EQ(n.Target(), 0);
    n.ChangeTo(500);
    n.MaxSet(100);
    EXPECT_EQ(n.Target(), 500);
    EXPECT_EQ(n.ToString(), "500 / 100");
    // The ratio is measured from the minimum: (150 - 100) / (300 - 100) = 0.25.
    EXPECT_FLOAT_EQ(BENumber(IncType::VALUE, 100, 300, 150).Ratio(), 0.25f);
    // The start value is taken as passed.
    EXPECT_EQ(BENumber(IncType::VALUE, 0, 10, 50).Target(), 50);
}

TEST(BENumberTest, TextByKind) {
    struct Case {
        IncType type;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {IncType::VALUE, 12345.9, "12,345"},
        {IncType::VALUE, -1500.7, "-1,500"},
        {IncType::VALUEwithMAX, 1500, "1,500 / 3,000"},
        {IncType::TIME, 3725.9, "1H 2M"},
        {IncType::NONE, 10, ""},
    };
    // The low minimum keeps -1500.7 within range. Fractions are cut toward zero, giving "-1,500"
    // and not "-1,501".
    for (const Case& c : cases) EXPECT_EQ(BENumber(c.type, -1e9, 3000, c.value).ToString(), c.text);
    EXPECT_EQ(BENumber(IncType::VALUE, 0, 100, 7.9).ToStringAddValue(1.5), "10");
}

class BENumberUiTest : public test::GameDataTest {};

TEST_F(BENumberUiTest, BoundTextAndFillFollowTheValue) {
    GameObject* go = GameObject::Create("Label");
    Text* text = go->AddComponent<Text>();
    Image* fill = go->AddComponent<Image>();
    BENumber n(IncType::VALUE, 0, 1000, 250);
    n.AddUIText(text);
    n.AddUIImage(fill);
    EXPECT_EQ(text->text(), "250");
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.25f);
    n.ChangeDelta(500);
    EXPECT_EQ(text->text(), "750");
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.75f);
    n.MaxSet(0);  // no storage: an empty range
    // With minimum and maximum both 0 there is no span to divide by: the value, still 750, counts
    // as full, and 0 counts as empty.
    EXPECT_EQ(fill->fillAmount(), 1.0f);
    n.ChangeTo(0);
    EXPECT_EQ(fill->fillAmount(), 0.0f);

    // A destroyed label is simply no longer updated.
    GameObject::Destroy(go);
    engine_->Step(0.016f);
    n.MaxSet(100);
    n.ChangeTo(5);
    EXPECT_EQ(n.Target(), 5);
    EXPECT_EQ(n.UIText.get(), nullptr);
}
