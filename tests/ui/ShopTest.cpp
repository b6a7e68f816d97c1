// The shop: tabs by mode, cards placed one after another, card states by town-hall level and
// count, buying one building per opening, and the offers when the player cannot buy.
#include <gtest/gtest.h>

#include "TownUiFixture.h"
#include "platform/ui/Toggle.h"
#include "ui/UIShop.h"
#include "ui/UIShopItem.h"

using namespace hw;

namespace {

class ShopTest : public test::TownUiTest {
  protected:
    UIShop& Shop() { return *UIShop::instance; }
    void Open(ShopType type) {
        SceneTown::okclick = true;
        UIShop::Show(type);
        Step(0.1f, 20);  // every card has popped in
    }
    UIShopItem* CardOf(int type) {
        for (int tab = 0; tab < 3; ++tab)
            for (UIShopItem* c : Shop().Cards(tab))
                if (c->bt && c->bt->ID == type) return c;
        return nullptr;
    }
    bool TabShown(int i) {
        return Shop().toggleButtons[static_cast<std::size_t>(i)]->gameObject()->activeSelf();
    }
};

TEST_F(ShopTest, GemModeShowsOneTabOfFivePacksSideBySide) {
    ASSERT_TRUE(StartWith(""));
    Open(ShopType::InApp);
    EXPECT_TRUE(TabShown(0));
    EXPECT_FALSE(TabShown(1));
    EXPECT_FALSE(TabShown(2));
    auto cards = Shop().Cards(0);
    ASSERT_EQ(cards.size(), 5u);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        EXPECT_FLOAT_EQ(ui::RectOf(cards[i]->gameObject())->anchoredPosition().x,
                        160.0f + 320.0f * i);
        EXPECT_NE(cards[i]->ia, nullptr);
        EXPECT_EQ(cards[i]->Price->text(), cards[i]->ia->Price);
    }
    EXPECT_FLOAT_EQ(ui::RectOf(Shop().contents[0].get())->sizeDelta.x, 1600);
    EXPECT_EQ(
        Shop().toggleButtons[0]->gameObject()->FindChild("Label")->GetComponent<Text>()->text(),
        "Buy Gem");
    // Tapping a pack buys nothing.
    const double gems = Gem();
    cards[0]->Clicked();
    EXPECT_EQ(Gem(), gems);
    EXPECT_TRUE(Shop().isShown());

    Open(ShopType::Normal);
    EXPECT_TRUE(TabShown(1));
    EXPECT_TRUE(TabShown(2));
    EXPECT_EQ(Shop().Cards(0).size(), UIShop::EconomyTypes().size());
    EXPECT_EQ(Shop().Cards(1).size(), UIShop::WarTypes().size());
}

TEST_F(ShopTest, CardsAtTheirLimitSayWhichHallLevelAllowsMore) {
    // A level-3 hall: Gold Quarries 3 of 3 (level 5 allows a fourth), Training Yards 1 of 2,
    // the hall's builder huts at their lasting limit of 5.
    ASSERT_TRUE(StartWith(B(3, 1, 2, 2) + B(3, 1, 2, 6) + B(3, 1, 2, 10) + B(7, 1, 24, 2) +
                          B(1, 1, 24, 8) + B(1, 1, 24, 11) + B(1, 1, 24, 14) + B(1, 1, 24, 17) +
                          B(1, 1, 24, 20)));
    Open(ShopType::Normal);
    struct Case {
        int type;
        bool available;
        std::string alert, count;
    };
    const Case cases[] = {
        {3, false, Localisation::GetStringWithValues("alarm_upgrade", 5), "3/3"},
        {7, true, "", "1/2"},
        {1, false, Localisation::GetString("alarm_maxnum"), "5/5"},
        {4, true, "", "0/3"},
    };
    for (const Case& c : cases) {
        UIShopItem* card = CardOf(c.type);
        ASSERT_NE(card, nullptr) << c.type;
        EXPECT_EQ(card->CountAvailable, c.available) << c.type;
        EXPECT_EQ(card->goDisabled->activeSelf(), !c.available) << c.type;
        EXPECT_EQ(card->alerttext, c.alert) << c.type;
        EXPECT_EQ(card->BuildCount->text(), c.count) << c.type;
    }
    // A card at its limit answers with its reason.
    CardOf(3)->Clicked();
    EXPECT_EQ(AlertText(), Localisation::GetStringWithValues("alarm_upgrade", 5));
    EXPECT_TRUE(Shop().isShown());
}

TEST_F(ShopTest, BuyingDropsTheBuildingSelectedOnceAnOpening) {
    ASSERT_TRUE(StartWith(B(1, 1, 24, 24)));
    Step();
    Open(ShopType::Normal);
    const double elixir = Elixir();
    CardOf(3)->Clicked();
    Building* bought = BEGround::buildingSelected.get();
    ASSERT_NE(bought, nullptr);
    EXPECT_EQ(bought->Type, 3);
    EXPECT_EQ(bought->Level, 0) << "a building with a build time comes under construction";
    EXPECT_FALSE(bought->OnceLanded);
    EXPECT_TRUE(bought->Landable) << "dropped on a free spot";
    EXPECT_EQ(Elixir(), elixir) << "paid on OK, not before";
    EXPECT_FALSE(Shop().isShown());
    EXPECT_FALSE(SceneTown::okclick);
    // The next tap of the same opening buys nothing.
    CardOf(4)->Clicked();
    EXPECT_EQ(Of(4).size(), 0u);
    // A wall has no build time: bought at level 1. Opening the shop drops the unplaced purchase.
    Open(ShopType::Normal);
    EXPECT_TRUE(Of(3).empty() || Of(3)[0]->isDestroying() || !IsAlive(Of(3)[0]->gameObject()));
    CardOf(2)->Clicked();
    ASSERT_NE(BEGround::buildingSelected.get(), nullptr);
    EXPECT_EQ(BEGround::buildingSelected->Level, 1);
}

TEST_F(ShopTest, ACardTakesNoPressUntilItHasPoppedIn) {
    ASSERT_TRUE(StartWith(B(1, 1, 24, 24)));
    Step();
    // A quick tap after the one that opened the shop lands on a card still fading in.
    SceneTown::okclick = true;
    UIShop::Show(ShopType::Normal);
    Step();
    UIShopItem* first = Shop().Cards(0).front();
    TapOn(first);
    EXPECT_EQ(BEGround::buildingSelected.get(), nullptr);
    EXPECT_TRUE(Shop().isShown());
    Step(0.1f, 3);  // 0.2 s delay and 0.1 s fade of the first card
    TapOn(first);
    ASSERT_NE(BEGround::buildingSelected.get(), nullptr) << "popped in, the card buys";
    EXPECT_EQ(BEGround::buildingSelected->Type, first->bt->ID);
}

TEST_F(ShopTest, WithoutABuilderOrMoneyTheCardOffersInstead) {
    ASSERT_TRUE(StartWith(B(1, 1, 24, 24) + B(3, 1, 4, 4), 0, "2000", "100"));
    Step();
    // Every builder busy: the offer to finish the cheapest work.
    Building* quarry = At(3, {4, 4});
    quarry->InUpgrade = true;
    quarry->UpgradeTimeLeft = quarry->UpgradeTimeTotal = 600;
    Workers().SetWorker(quarry);
    Open(ShopType::Normal);
    CardOf(7)->Clicked();  // 200 Elixir: short, so the Gem offer for Elixir
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, Localisation::GetString("gem_resource_title"));
    EXPECT_EQ(asked[0].buttons, std::to_string(TBDatabase::GetGemByRes(100)));
    CardOf(6)->Clicked();  // 300 Gold is affordable, but no builder is free
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].title, Localisation::GetString("build_nodrone_title"));
    // A builder hut brings its own builder.
    CardOf(1)->Clicked();
    ASSERT_NE(BEGround::buildingSelected.get(), nullptr);
    EXPECT_EQ(BEGround::buildingSelected->Type, 1);
}

}  // namespace
