// The passing alert and the Gem offers: what is offered, what accepting buys, and the cases
// where nothing may change hands.
#include <gtest/gtest.h>

#include "TownUiFixture.h"
#include "definitions/PrefKeys.h"
#include "platform/io/UtcClock.h"

using namespace hw;

namespace {

// Raises Gem offers and passing alerts, answers the offers as a player would, and compares
// currencies and jobs before and after. The fixture collects each question in asked, where the
// button text holds the price; a refusal leaves asked empty and shows an alert text instead.
// Currencies are static, so tests set amounts and storage limits themselves before each offer.
class GemOfferTest : public test::TownUiTest {};

TEST_F(GemOfferTest, MissingGoldIsOfferedForGemsAndAddedOnYes) {
    ASSERT_TRUE(StartWith("", 0, "1000", "2000"));
    SceneTown::Gold.MaxSet(5000);
    // Only the shortage is sold: 1500 wanted minus 1000 owned is 500.
    const int gems = TBDatabase::GetGemByRes(500);
    alert::GemResource(0, 1500);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].buttons, std::to_string(gems));
    EXPECT_EQ(asked[0].title, Localisation::GetString("gem_resource_title"));
    const double before = Gem();
    Answer(0);
    EXPECT_EQ(Gold(), 1500);
    EXPECT_EQ(Gem(), before - gems);

    // Too few Gems: nothing changes hands.
    SceneTown::Gold.ChangeTo(1000);
    // One Gem below the price is the closest case that must fail.
    SceneTown::Gem.ChangeTo(gems - 1);
    alert::GemResource(0, 1500);
    Answer(0);
    EXPECT_EQ(Gold(), 1000);
    EXPECT_EQ(Gem(), gems - 1);
}

TEST_F(GemOfferTest, APriceOverTheStorageIsRefusedWithANotice) {
    ASSERT_TRUE(StartWith("", 0, "1000", "2000"));
    SceneTown::Gold.MaxSet(5000);
    for (int price : {6000, 1000}) {
        // 6000 exceeds the 5000 limit outright, while 1000 is tried with the storage already full.
        // Both must end in the notice and not in an offer.
        if (price == 1000) SceneTown::Gold.ChangeTo(5000);  // full storage
        alert::GemResource(0, price);
        EXPECT_TRUE(asked.empty()) << price;
        EXPECT_EQ(AlertText(), Localisation::GetString("alarm_small_storage")) << price;
    }
}

TEST_F(GemOfferTest, BusyBuildersOfferTheCheapestWorkAndNothingWithoutWork) {
    ASSERT_TRUE(StartWith(B(1, 1, 24, 24) + B(1, 1, 24, 20) + B(3, 1, 4, 4) + B(7, 1, 4, 20)));
    Step();
    // No busy builder: an offer of 0 that changes nothing.
    alert::GemLastWork();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].buttons, "0");
    const double gems = Gem();
    Answer(0);
    EXPECT_EQ(Gem(), gems);

    Building* slow = At(3, {4, 4});
    Building* quick = At(7, {4, 20});
    for (auto [b, seconds] : {std::pair{slow, 3000.0f}, std::pair{quick, 300.0f}}) {
        b->InUpgrade = true;
        // The times are set by hand so that the barracks, with 300 s left, is cheaper to finish
        // than the quarry with 3000 s.
        b->UpgradeTimeTotal = b->UpgradeTimeLeft = seconds;
        Workers().SetWorker(b);
    }
    const int cheap = quick->GetUpgradeFinishGemCount();
    ASSERT_LT(cheap, slow->GetUpgradeFinishGemCount());
    alert::GemLastWork();
    EXPECT_EQ(asked.back().buttons, std::to_string(cheap));
    Answer(0);
    EXPECT_EQ(Gem(), gems - cheap);
    // The job is marked complete as soon as the offer is accepted, before any frame runs.
    EXPECT_TRUE(quick->UpgradeCompleted);
    EXPECT_FALSE(slow->UpgradeCompleted);
}

TEST_F(GemOfferTest, ANewerAlertReplacesTheOldOneAndFades) {
    ASSERT_TRUE(StartWith(""));
    alert::showalert("first");
    Step(1.0f, 3);
    alert::showalert("second");
    EXPECT_EQ(AlertText(), "second");
    Step(1.0f, 3);  // 3 s into the second: the first's 4 s would have run out
    EXPECT_EQ(AlertText(), "second");
    // The flag reads false while an alert is up and true once its 4 s are over.
    EXPECT_FALSE(alert::instance->showing);
    Step(1.0f, 2);
    EXPECT_TRUE(alert::instance->showing);
    Step(1.0f / 60, 600);
    EXPECT_EQ(AlertText(), "");
}

TEST_F(GemOfferTest, SpeedUpTimeAddsUp) {
    ASSERT_TRUE(StartWith(""));
    prefs::speedtimeleft.Set(DateTime::FromSeconds(UtcClock::Now().ToSeconds() + 100));
    alert::instance->addspeed = 2;
    alert::instance->addtime = 300;
    alert::instance->addrewards();
    // The new time is added to what is left: 100 + 300 = 400 seconds.
    EXPECT_EQ(alert::getSpeedlefttime(), 400);
    EXPECT_EQ(prefs::xtime.Get(), 2);
    EXPECT_EQ(alert::instance->addtime, 0);
    EXPECT_NE(AlertText().find(BENumber::SecToString(400)), std::string::npos) << AlertText();
}

}  // namespace
