// The grid's rules on bare buildings (no models): conversions, vacancy, best spot, storage
// spread and selection.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "definitions/BuildingDef.h"
#include "grid/BEGround.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "town/Building.h"
#include "town/SceneBase.h"

using namespace hw;

namespace {

class GroundTest : public ::testing::Test {
  protected:
    void SetUp() override { MakeGround(Vec2(32, 32)); }
    void TearDown() override { BEGround::buildingSelected.reset(); }

    void MakeGround(Vec2 size) {
        GameObject* go = GameObject::Create("Ground");
        go->SetActive(false);
        ground = go->AddComponent<BEGround>();
        ground->GridSize = size;
        go->SetActive(true);
        ground->Buildings.assign(14, {});
    }

    // A building without a model, standing (landed) on `tile` with footprint `size`.
    Building* Put(Vec2 tile, Vec2 size, int type = 3, bool landed = true) {
        GameObject* go = GameObject::Create("b", ground->gameObject());
        Building* b = go->AddComponent<Building>();
        b->ground = ground;
        b->Type = type;
        b->tileSize = size;
        b->tilePos = tile;
        if (landed) {
            b->CheckLandable();
            b->Land(true, false);
        }
        ground->Buildings[static_cast<std::size_t>(type)].push_back(b);
        return b;
    }

    Building* WithCapacity(int type, int gold, PayType produces = PayType::None) {
        auto def = std::make_unique<BuildingDef>();
        def->Capacity = {gold, 0, 0};
        def->eProductionType = produces;
        Building* b = Put(Vec2(static_cast<float>(next_), 0), Vec2(1, 1), type);
        next_ += 1;
        b->def = def.get();
        b->Level = 1;
        defs_.push_back(std::move(def));
        return b;
    }

    Engine engine;
    BEGround* ground = nullptr;
    std::vector<std::unique_ptr<BuildingDef>> defs_;
    int next_ = 0;
};

struct TileCase {
    Vec3 point;
    Vec2 size;
    Vec2 tile;
};

TEST_F(GroundTest, WorldPointsMapToTilesThatKeepTheFootprintInside) {
    const TileCase cases[] = {
        {{0, 0, 0}, {4, 4}, {14, 14}},  // a 4×4 dropped at the origin
        {{0, 0, 0}, {1, 1}, {15, 15}},
        {{0.6f, 0, -0.2f}, {1, 1}, {16, 15}},  // the tile whose centre lies at or below
        {{-100, 0, -100}, {3, 3}, {0, 0}},     // far outside: the nearest edge position
        {{100, 0, 100}, {3, 3}, {29, 29}},
        {{100, 0, -100}, {2, 2}, {30, 0}},
    };
    for (const TileCase& c : cases) {
        Vec2 t = ground->GetTilePos(c.point, c.size);
        EXPECT_EQ(t, c.tile) << c.point.x << "," << c.point.z << " size " << c.size.x;
    }
}

TEST_F(GroundTest, TilesMapToFootprintCentres) {
    EXPECT_EQ(ground->TilePosToWorldPos({0, 0}, {1, 1}), Vec3(-15.5f, 0.01f, -15.5f));
    EXPECT_EQ(ground->TilePosToWorldPos({14, 14}, {4, 4}), Vec3(0, 0.01f, 0));
    // Only clamped from above: a footprint past the far edge is pulled back inside.
    EXPECT_EQ(ground->TilePosToWorldPos({40, 31}, {2, 2}), Vec3(15, 0.01f, 15));
    // Round trip for every tile of a 3×3 footprint.
    for (int x = 0; x <= 29; x += 7)
        for (int y = 0; y <= 29; y += 5)
            EXPECT_EQ(ground->GetTilePos(ground->TilePosToWorldPos(Vec2(x, y), {3, 3}), {3, 3}),
                      Vec2(x, y));
}

TEST_F(GroundTest, VacancyNeedsTheWholeFootprintInsideAndEmpty) {
    Put({10, 10}, {2, 2});
    struct Case {
        Vec2 tile, size;
        bool vacant;
    } cases[] = {
        {{30, 0}, {3, 3}, false},  // x = G − 2: one column outside, even though the rest is empty
        {{29, 29}, {3, 3}, true},  {{-1, 0}, {1, 1}, false},
        {{0, 32}, {1, 1}, false},  {{7, 7}, {3, 3}, true},  // ends just before the building
        {{9, 9}, {2, 2}, false},                            // overlaps one corner
        {{11, 11}, {1, 1}, false}, {{12, 10}, {1, 2}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ground->IsVacant(c.tile, c.size), c.vacant) << c.tile.x << "," << c.tile.y;
    EXPECT_EQ(ground->GetBuilding(40, 0), nullptr);
    EXPECT_EQ(ground->GetBuilding(-1, 3), nullptr);
}

TEST_F(GroundTest, LiftingFreesTheCellsAndLandingFillsThem) {
    Building* b = Put({5, 6}, {3, 2});
    for (int x = 5; x < 8; ++x)
        for (int y = 6; y < 8; ++y) EXPECT_EQ(ground->GetBuilding(x, y), b);
    EXPECT_EQ(ground->GetBuilding(8, 6), nullptr);
    b->Land(false, false);
    for (int x = 5; x < 8; ++x)
        for (int y = 6; y < 8; ++y) EXPECT_EQ(ground->GetBuilding(x, y), nullptr);
    EXPECT_EQ(b->tilePosOld, Vec2(5, 6));
}

TEST_F(GroundTest, LandingOnATakenSpotGoesBackToWhereItWasLifted) {
    Put({10, 10}, {3, 3});
    Building* b = Put({0, 0}, {3, 3});
    b->Land(false, false);
    b->Move(ground->TilePosToWorldPos({11, 11}, {3, 3}));
    EXPECT_FALSE(b->Landable);  // the grid shows red
    b->Land(true, false);
    EXPECT_TRUE(b->Landed);
    EXPECT_EQ(b->tilePos, Vec2(0, 0));
    EXPECT_EQ(ground->GetBuilding(1, 1), b);

    // Never placed and dropped on a taken spot: it lands on tile (0, 0) when that is free.
    Building* fresh = Put({0, 0}, {2, 2}, 3, false);
    b->Land(false, false);
    fresh->Move(ground->TilePosToWorldPos({10, 10}, {2, 2}));
    fresh->Land(true, false);
    EXPECT_TRUE(fresh->Landed);
    EXPECT_EQ(fresh->tilePos, Vec2(0, 0));
}

TEST_F(GroundTest, BestVacantSpotIsNearestTheViewWithLowerYOnTies) {
    ground->gameObject()->SetActive(false);
    MakeGround(Vec2(4, 4));
    // Without a camera the view centre is the origin: tile (1, 1) for a 1×1 footprint here.
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
            if (!((x == 1 && y == 2) || (x == 2 && y == 1))) Put(Vec2(x, y), {1, 1});
    Building* b = Put({0, 0}, {1, 1}, 3, false);
    ASSERT_TRUE(ground->MoveToVacantTilePos(b));
    EXPECT_EQ(b->tilePos, Vec2(2, 1));  // (1, 2) is as near, but lies higher in y

    b->CheckLandable();
    b->Land(true, false);
    Put({1, 2}, {1, 1});
    Building* last = Put({3, 3}, {1, 1}, 3, false);
    EXPECT_FALSE(ground->MoveToVacantTilePos(last));  // full: nothing moves
    EXPECT_EQ(last->tilePos, Vec2(3, 3));
}

TEST_F(GroundTest, StoredAmountIsSpreadByCapacity) {
    struct Case {
        std::vector<int> capacities;
        float value;
        std::vector<float> shares;
    } cases[] = {
        {{1000, 3000}, 100, {25, 75}},
        {{2000}, 100, {100}},
        {{1000, 0, 3000, 0}, 400, {100, 0, 300, 0}},
        // No capacity at all: nothing to divide by; the last building holds the whole amount.
        {{0, 0, 0}, 90, {0, 0, 90}},
    };
    for (const Case& c : cases) {
        for (auto& list : ground->Buildings) list.clear();
        std::vector<Building*> bs;
        for (int cap : c.capacities) bs.push_back(WithCapacity(5, cap));
        ground->DistributeByCapacity(0, c.value);
        for (std::size_t i = 0; i < bs.size(); ++i)
            EXPECT_FLOAT_EQ(bs[i]->Capacity[0], c.shares[i]) << "case of " << c.capacities.size();
    }
}

TEST_F(GroundTest, ProducersHoldNoneOfTheTownsStockExceptInBattle) {
    Building* mine = WithCapacity(3, 1000, PayType::Gold);
    Building* vault = WithCapacity(5, 1000);
    EXPECT_EQ(ground->GetCapacityTotal(0), 1000);
    ground->DistributeByCapacity(0, 600);
    EXPECT_FLOAT_EQ(mine->Capacity[0], 0);
    EXPECT_FLOAT_EQ(vault->Capacity[0], 600);

    GameObject* sceneObject = GameObject::Create("Battle");
    sceneObject->AddComponent<SceneBase>()->Init(SceneType::Battle);
    ground->DistributeByCapacity(0, 600);
    EXPECT_FLOAT_EQ(mine->Capacity[0], 300);
    EXPECT_FLOAT_EQ(vault->Capacity[0], 300);
}

TEST_F(GroundTest, SelectionRules) {
    Building* a = Put({2, 2}, {2, 2});
    Building* b = Put({8, 8}, {2, 2});
    ground->BuildingSelect(a);
    EXPECT_EQ(BEGround::buildingSelected.get(), a);
    EXPECT_TRUE(a->bSelected);
    ground->BuildingSelect(b);
    EXPECT_EQ(BEGround::buildingSelected.get(), b);
    EXPECT_FALSE(a->bSelected);
    ground->BuildingSelect(b);  // tapping the selected building again unselects it
    EXPECT_EQ(BEGround::buildingSelected.get(), nullptr);
    EXPECT_FALSE(b->bSelected);

    // A bought building that was never placed keeps the selection.
    Building* bought = Put({0, 0}, {2, 2}, 3, false);
    bought->Level = 0;
    ground->BuildingSelect(bought);
    ground->BuildingSelect(a);
    EXPECT_EQ(BEGround::buildingSelected.get(), bought);
    ground->BuildingSelect(nullptr);
    EXPECT_EQ(BEGround::buildingSelected.get(), bought);
}

TEST_F(GroundTest, DeletingEverythingLeavesAnEmptyGrid) {
    Building* a = Put({2, 2}, {2, 2});
    Put({8, 8}, {3, 3}, 5);
    ground->BuildingSelect(a);
    ground->BuildingDeleteAll();
    EXPECT_EQ(BEGround::buildingSelected.get(), nullptr);
    for (auto& list : ground->Buildings) EXPECT_TRUE(list.empty());
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 32; ++y) ASSERT_EQ(ground->GetBuilding(x, y), nullptr);
}

}  // namespace
