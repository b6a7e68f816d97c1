// Buildings built from the game's templates: models and markers, wall connectors, scenery
// variants, layers while another building is selected, and loading onto a taken spot.
#include <gtest/gtest.h>

#include <functional>

#include "battle/BEUnit.h"
#include "battle/BEUnitManager.h"
#include "grid/BEGround.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/render/TextLabel3D.h"
#include "support/TownFixture.h"
#include "town/BuildingLook.h"

using namespace hw;

namespace {

class BuildingTest : public test::TownTest {
  protected:
    void SetUp() override {
        TownTest::SetUp();
        // An empty town: only the hall, at the origin.
        WriteFile(ConfigPath(), R"(<Map><ExpTotal value="0" />
<Building Type="0" Level="1" TilePosX="14" TilePosY="14" InUpgrade="False" UpgradeCompleted="False" UpgradeTimeLeft="0" Production="0" />
</Map>)");
        ASSERT_TRUE(StartTown());
    }
    void TearDown() override {
        Building::TurretRange = nullptr;
        TownTest::TearDown();
    }

    Building* Place(int type, int level, Vec2 tile) {
        BEGround& g = Ground();
        BuildingType* bt = TBDatabase::GetBuildingType(type);
        return g.BuildingAdd(type, level,
                             g.TilePosToWorldPos(tile, Vec2(static_cast<float>(bt->TileX),
                                                            static_cast<float>(bt->TileZ))));
    }
    static bool Shown(const Ref<GameObject>& go) { return go && go->activeSelf(); }
};

TEST_F(BuildingTest, ModelsCarryTheirLevelMarkersAndHideTheConstruction) {
    Building* hall = Of(0)[0];
    ASSERT_TRUE(hall->goCenter);
    EXPECT_EQ(hall->goCenter->name(), "Hearth Hall_1");
    GameObject* ups = Building::GetChildWithTag(hall->goCenter.get(), "ups");
    ASSERT_NE(ups, nullptr);
    ASSERT_GE(ups->childCount(), 6);
    Building* vault = Place(5, 4, {2, 2});
    GameObject* vaultUps = Building::GetChildWithTag(vault->goCenter.get(), "ups");
    ASSERT_NE(vaultUps, nullptr);
    for (int i = 0; i < vaultUps->childCount(); ++i)
        EXPECT_EQ(vaultUps->child(i)->activeSelf(), i < 4) << i;
    ASSERT_TRUE(vault->construction);
    EXPECT_FALSE(vault->construction->activeSelf());
    // Every type has a model; the camp one per level, with a place for every troop it holds.
    for (int type = 0; type < TBDatabase::GetBuildingCount(); ++type) {
        BuildingType* bt = TBDatabase::GetBuildingType(type);
        for (int level = 1; level <= static_cast<int>(bt->Defs.size()); ++level)
            EXPECT_TRUE(bt->GetDefine(level)->prefab) << bt->Name << " " << level;
    }
    Building* camp = Place(8, 3, {20, 20});
    EXPECT_EQ(camp->goCenter->name(), "Army Camp_3");
    EXPECT_GE(camp->goCenter->childCount() - 1, camp->def->TroopCapacity);
    // The builder's hut has the marker its worker comes home to.
    Building* hut = Place(1, 1, {26, 26});
    EXPECT_NE(Building::GetChildWithTag(hut->goCenter.get(), "workerfac"), nullptr);
}

TEST_F(BuildingTest, WallsShowTheirConnectorsTowardWallNeighbours) {
    Building* w4 = Place(2, 1, {4, 8});
    Building* w5 = Place(2, 1, {5, 8});
    Building* w6 = Place(2, 1, {6, 8});
    Building* above = Place(2, 1, {4, 9});
    EXPECT_TRUE(Shown(w4->goXInc));
    EXPECT_TRUE(Shown(w5->goXInc));
    EXPECT_FALSE(Shown(w6->goXInc));
    EXPECT_TRUE(Shown(w4->goZInc));
    EXPECT_FALSE(Shown(w5->goZInc));
    EXPECT_FALSE(Shown(above->goXInc));

    w5->Land(false, false);  // lifting the middle wall breaks both links that touch it
    EXPECT_FALSE(Shown(w5->goXInc));
    EXPECT_FALSE(Shown(w4->goXInc));
    w5->Land(true, false);
    EXPECT_TRUE(Shown(w4->goXInc));
    EXPECT_TRUE(Shown(w5->goXInc));

    // The connector toward +x reaches the neighbour's side of the tile, not the other way.
    GameObject* link = w4->goXInc.get();
    Vec3 centre(0);
    int n = 0;
    for (int i = 0; i < link->childCount(); ++i, ++n)
        centre += link->child(i)->transform().position();
    ASSERT_GT(n, 0);
    centre /= static_cast<float>(n);
    EXPECT_GT(centre.x, w4->transform().position().x + 0.2f);
    EXPECT_NEAR(centre.z, w4->transform().position().z, 0.1f);
}

TEST_F(BuildingTest, ABlockOfWallsLoadsWithEveryInnerLink) {
    // A 12 x 12 block (the hall-6 wall limit is 150): each wall refreshes only its direct
    // neighbours, so loading stays quick however the walls are packed.
    std::string map =
        "<Map>\n<Building Type=\"0\" Level=\"1\" TilePosX=\"14\" TilePosY=\"14\" />\n";
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            map += "<Building Type=\"2\" Level=\"1\" TilePosX=\"" + std::to_string(x) +
                   "\" TilePosY=\"" + std::to_string(y) + "\" />\n";
    WriteFile(ConfigPath(), map + "</Map>");
    Restart();
    ASSERT_TRUE(StartTown());
    ASSERT_EQ(Of(2).size(), 144u);
    for (Building* w : Of(2)) {
        const int x = static_cast<int>(w->tilePos.x), y = static_cast<int>(w->tilePos.y);
        EXPECT_EQ(Shown(w->goXInc), x < 11) << x << "," << y;
        EXPECT_EQ(Shown(w->goZInc), y < 11) << x << "," << y;
    }
}

TEST_F(BuildingTest, SceneryShowsExactlyOneVariantAndKeepsItAcrossASave) {
    Building* s = Place(10, 3, {3, 25});
    auto shown = [](Building* b) {
        int count = 0, which = -1;
        for (int i = 0; i < b->goCenter->childCount(); ++i)
            if (b->goCenter->child(i)->activeSelf()) ++count, which = i;
        return std::make_pair(count, which);
    };
    ASSERT_EQ(s->goCenter->childCount(), 23);
    EXPECT_EQ(shown(s), std::make_pair(1, s->stufChild));
    s->stufChild = 21;
    s->activestuf();
    EXPECT_EQ(shown(s), std::make_pair(1, 21));
    Town().SaveNow();
    Restart();
    ASSERT_TRUE(StartTown());
    Building* back = Of(10).at(0);
    EXPECT_EQ(back->stufChild, 21);
    EXPECT_EQ(shown(back), std::make_pair(1, 21));
    EXPECT_FALSE(back->goattack);  // scenery has no deployment marker
}

TEST_F(BuildingTest, WhileOneIsSelectedTheOthersAreDrawnBeneathIt) {
    Building* hall = Of(0)[0];
    Building* vault = Place(5, 1, {2, 2});
    Ground().BuildingSelect(vault);
    Step();
    EXPECT_EQ(hall->goCenter->layer(), 14);
    EXPECT_NE(vault->goCenter->layer(), 14);
    Ground().BuildingSelect(vault);
    Step();
    EXPECT_EQ(hall->goCenter->layer(), hall->defLayer);
}

// The label's height over a model is kept per template and parts shown; what is kept must be
// what working it out gives, for every model and level, and a model that no longer looks like
// its template is worked out afresh.
TEST_F(BuildingTest, AModelsKeptHeightIsTheOneWorkedOut) {
    // All on one spot: each is looked at as it is made, not where it lands.
    auto make = [&](int type, int level) { return Place(type, level, {20, 20}); };
    auto templateOf = [](Building* b) {
        const int n = b->Type == 8 ? b->Level : 1;
        return Resources::Load("Prefabs/Building/" + b->bt->Name + "_" + std::to_string(n));
    };
    for (int type = 0; type < TBDatabase::GetBuildingCount(); ++type) {
        BuildingType* bt = TBDatabase::GetBuildingType(type);
        for (int level = 1; level <= static_cast<int>(bt->Defs.size()); ++level)
            for (int copy = 0; copy < 2; ++copy) {
                Building* b = make(type, level);
                ASSERT_TRUE(b && b->goCenter) << bt->Name << " " << level;
                EXPECT_EQ(look::FreshModelTop(b->goCenter.get(), templateOf(b)),
                          look::ModelTop(b->goCenter.get(), 0))
                    << bt->Name << " " << level << " copy " << copy;
                Ground().BuildingDelete(b);
            }
    }
    Building* first = make(5, 1);
    Building* second = make(5, 1);
    const float kept = look::FreshModelTop(second->goCenter.get(), templateOf(second));
    ASSERT_EQ(kept, look::FreshModelTop(first->goCenter.get(), templateOf(first)));
    ASSERT_GT(kept, 0);
    struct Change {
        const char* what;
        std::function<void(GameObject&)> apply;
        bool newHeight = true;  // the model reaches another height than its template
    };
    const Change changes[] = {
        {"its level markers hidden", [](GameObject& m) { m.FindChild("ups")->SetActive(false); }},
        {"its body stretched",
         [](GameObject& m) { m.FindChild("Body")->transform().setLocalScale(Vec3(1, 3, 1)); }},
        {"the building lifted",
         [](GameObject& m) { m.parent()->transform().setLocalPosition(Vec3(0, 2, 0)); }, false},
        {"the building tilted",
         [](GameObject& m) { m.parent()->transform().setLocalEulerAngles(Vec3(20, 0, 0)); }},
    };
    for (const Change& change : changes) {
        Building* b = make(5, 1);
        change.apply(*b->goCenter);
        const float baseY = b->transform().position().y;
        EXPECT_EQ(look::FreshModelTop(b->goCenter.get(), templateOf(b)),
                  look::ModelTop(b->goCenter.get(), baseY))
            << change.what;
        if (change.newHeight) {
            EXPECT_NE(look::ModelTop(b->goCenter.get(), baseY), kept) << change.what;
        }
    }
    // A template read again after the cache was cleared is another template.
    Resources::ClearCache();
    Building* again = make(5, 1);
    EXPECT_EQ(look::FreshModelTop(again->goCenter.get(), templateOf(again)), kept);
}

TEST_F(BuildingTest, SelectingADefenceShowsItsRange) {
    Building::TurretRange = [](const GameObject&) { return 5.0f; };
    Building* cannon = Place(11, 1, {2, 2});
    Ground().BuildingSelect(cannon);
    ASSERT_TRUE(cannon->goRangeOut);
    EXPECT_TRUE(cannon->goRangeOut->activeSelf());
    EXPECT_EQ(cannon->goRangeOut->transform().localScale(), Vec3(10, 1, 10));
    EXPECT_TRUE(Shown(cannon->goArrowRoot));
    // Its label shows its name and level while it is selected.
    ASSERT_TRUE(cannon->uiInfo);
    GameObject* info = cannon->uiInfo->FindChild("Info");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->activeSelf());
    EXPECT_EQ(info->FindChild("Name")->GetComponent<TextLabel3D>()->text, "Cannon Post");
    EXPECT_EQ(info->FindChild("Level")->GetComponent<TextLabel3D>()->text, "Level 1");
    Ground().BuildingSelect(nullptr);
    EXPECT_FALSE(info->activeSelf());
    EXPECT_FALSE(cannon->goRangeOut->activeSelf());
    EXPECT_FALSE(Shown(cannon->goArrowRoot));
}

TEST_F(BuildingTest, ABoughtBuildingThatWasNeverBuiltGoesOnceUnselected) {
    Building* bought = Ground().BuildingAdd(3, 0);
    Ref<Building> handle(bought);
    bought->Move(Ground().TilePosToWorldPos({2, 2}, {3, 3}));
    Ground().BuildingSelect(bought);
    Step();
    EXPECT_TRUE(handle);  // selected: it stays
    bought->Land(true, false);
    bought->OnceLanded = true;
    bought->Select(false);
    BEGround::buildingSelected.reset();
    Step();
    Step();
    EXPECT_FALSE(handle);
    EXPECT_EQ(Ground().GetBuilding(3, 3), nullptr);
}

TEST_F(BuildingTest, LandingTheSelectionSendsTroopsBackToTheirCamps) {
    ASSERT_TRUE(BEUnitManager::instance);
    BEUnit* unit = BEUnitManager::instance->Add(0, 0, 1, Vec3(0), math::Identity());
    ASSERT_TRUE(unit);
    unit->currState = uState::doattack;
    Ground().BuildingSelect(Of(0)[0]);
    Ground().BuildingLand();
    EXPECT_EQ(unit->currState, uState::chase);
    EXPECT_EQ(BEGround::buildingSelected.get(), Of(0)[0]);  // the selection stays
}

TEST_F(BuildingTest, ALoadedBuildingOnATakenSpotMovesToAFreeOne) {
    WriteFile(ConfigPath(), R"(<Map>
<Building Type="0" Level="1" TilePosX="14" TilePosY="14" />
<Building Type="5" Level="1" TilePosX="15" TilePosY="15" />
</Map>)");
    Restart();
    ASSERT_TRUE(StartTown());
    ASSERT_EQ(Of(5).size(), 1u);
    Building* vault = Of(5)[0];
    EXPECT_TRUE(vault->Landed);
    EXPECT_NE(vault->tilePos, Vec2(15, 15));
    EXPECT_TRUE(Ground().IsVacant({14, 14}, {4, 4}) == false);
}

}  // namespace
