// The opponent town generator: the spiral's order, budgets, levels, walls, loot, the field's
// bounds, and the same town from the same seed.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "app/GameSetup.h"
#include "definitions/TBDatabase.h"
#include "opponents/SpiralWalk.h"
#include "opponents/aibuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/RandomStream.h"
#include "platform/core/Resources.h"
#include "platform/io/Files.h"
#include "support/TempFolder.h"

using namespace hw;

namespace {

// Gives each test its own documents folder, a fresh engine and a building database. The resource
// root is set and the components are registered before the database is created, and a failed
// assertion in SetUp keeps the test body from running.
class GeneratorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.ok());
        Files::SetDocumentsFolder(temp_.path());
        Resources::SetRoot(HW_RESOURCE_DIR);
        RegisterGameComponents();
        // The resource functions are static and outlive a single test, so what an earlier test
        // loaded is dropped before this one reads its definitions.
        Resources::ClearCache();
        engine_ = std::make_unique<Engine>();
        ASSERT_NE(TBDatabase::CreateInScene(), nullptr);
    }
    // Ends the engine while the temporary folder, a member of the fixture, still exists.
    void TearDown() override { engine_.reset(); }

    // The builder keeps only a pointer to the stream, so the stream must outlive it. Builders
    // given the same stream continue one sequence instead of each starting anew.
    aibuilder Builder(int thLevel, RandomStream& stream) {
        aibuilder b;
        b.THLevel = thLevel;
        b.random = &stream;
        return b;
    }

    test::TempFolder temp_{"generator"};
    std::unique_ptr<Engine> engine_;
};

// Turns walk positions into town tiles: places are 5 tiles apart around (14, 14), so position (-1,
// 1) becomes (9, 19). The 16 leaves room for far more places than the tests ask for, which makes
// count the limit here.
std::vector<std::pair<int, int>> Tiles(int count) {
    std::vector<std::pair<int, int>> tiles;
    SpiralWalk(16, count, [&](Vec2i p) { tiles.push_back({p.x * 5 + 14, p.y * 5 + 14}); });
    return tiles;
}

}  // namespace

TEST(SpiralWalkTest, VisitsTheOriginThenRingsInOrder) {
    // As offsets from the centre this is (0,0), (1,0), (1,1), (0,1), (-1,0), (-1,1), (-1,-1),
    // (1,-1), (0,-1). The order matters, because a town that runs out of budget stops part way
    // round a ring.
    const std::vector<std::pair<int, int>> nine{{14, 14}, {19, 14}, {19, 19}, {14, 19}, {9, 14},
                                                {9, 19},  {9, 9},   {19, 9},  {14, 9}};
    EXPECT_EQ(Tiles(9), nine);
    EXPECT_EQ(Tiles(1), (std::vector<std::pair<int, int>>{{14, 14}}));
    // A count of 0 still visits the origin, just as 1 does; only a negative count visits nothing.
    EXPECT_EQ(Tiles(0), (std::vector<std::pair<int, int>>{{14, 14}}));
    EXPECT_TRUE(Tiles(-1).empty());
    // Every ring visits each of its 8 i places once.
    std::set<std::pair<int, int>> seen;
    // The insert reports false for a place seen before, so a repeat fails at once. With 1000
    // visits allowed, the ring limit ends the walk: 1 + 8 + 16 + 24 + 32 = 81.
    SpiralWalk(5, 1000, [&](Vec2i p) { EXPECT_TRUE(seen.insert({p.x, p.y}).second); });
    EXPECT_EQ(seen.size(), 81u);  // rings 0 … 4: a 9 × 9 square
}

TEST_F(GeneratorTest, TownsStayOnTheFieldWithinTheirBudgets) {
    for (int th = 1; th <= 6; ++th)
        for (std::uint64_t seed = 1; seed <= 20; ++seed) {
            SCOPED_TRACE(testing::Message() << "town hall " << th << " seed " << seed);
            RandomStream stream(seed);
            aibuilder b = Builder(th, stream);
            std::unique_ptr<pugi::xml_document> doc = b.Build(100000);
            pugi::xml_node root = doc->child("Map");
            ASSERT_TRUE(root);
            std::vector<int> count(static_cast<std::size_t>(TBDatabase::GetBuildingCount()), 0);
            // One counter per tile of the 32 × 32 field, stored row by row: tile (14, 14) is at 14
            // + 14 * 32 = 462.
            std::vector<int> cells(32 * 32, 0);
            int placed = 0;
            for (pugi::xml_node e : root.children("Building")) {
                const int t = e.attribute("Type").as_int();
                const int level = e.attribute("Level").as_int();
                const int x = e.attribute("TilePosX").as_int(),
                          y = e.attribute("TilePosY").as_int();
                const BuildingType* bt = TBDatabase::GetBuildingType(t);
                ASSERT_NE(bt, nullptr);
                // This has to be an assertion that ends the test, since the footprint loop below
                // indexes cells with these coordinates.
                ASSERT_TRUE(aibuilder::OnField(x, y, bt->TileX, bt->TileZ)) << x << "," << y;
                EXPECT_GE(level, 1);
                EXPECT_LE(level, int(bt->Defs.size()));
                ++count[std::size_t(t)];
                if (t != aibuilder::kWallType) ++placed;
                // The comparison sees the counter before it is raised, so the first building on a
                // tile reads 0 and a second one reads 1 and fails.
                for (int i = 0; i < bt->TileX; ++i)
                    for (int j = 0; j < bt->TileZ; ++j)
                        EXPECT_EQ(cells[std::size_t((x + i) + (y + j) * 32)]++, 0)
                            << "two things on tile " << x + i << "," << y + j;
                // Type 0 is the town hall: its level is the requested one and it keeps the centre
                // place.
                if (t == 0) {
                    EXPECT_EQ(level, th);
                    EXPECT_EQ(x, 14);
                    EXPECT_EQ(y, 14);
                }
            }
            EXPECT_EQ(count[0], 1);
            // Types 0 and 1 are left out of this check; the hall was counted just above. MaxCount
            // is indexed from 0, so town hall 1 reads entry 0.
            for (int t = 2; t < int(count.size()); ++t) {
                EXPECT_LE(count[std::size_t(t)],
                          TBDatabase::GetBuildingType(t)->MaxCount[std::size_t(th - 1)]);
            }
            // The small towns fit whole: the hall plus maxbuild - 1 others.
            if (th <= 2) {
                EXPECT_EQ(placed, std::max(b.maxbuild, 1));
            }
            // Walls are not in placed, so they do not use up maxbuild. The hall stands even when
            // the budget is below one, hence the lower limit of 1.
            EXPECT_LE(placed, std::max(b.maxbuild, 1));
        }
}

TEST_F(GeneratorTest, OuterRingsLeaveOutWhatFallsOffTheField) {
    RandomStream stream(3);
    aibuilder b = Builder(6, stream);
    b.setMaxBD();
    // Set after setMaxBD so that this value is the one mainaddbuilding works with.
    b.maxBD[1] = 100;  // enough huts to fill ring 3 on every side
    // The count covers rings 0 to 3. Ring 3 lies 15 tiles from the centre, at 14 - 15 = -1 on the
    // left and 14 + 15 = 29 on the right.
    b.mainaddbuilding(16, 1 + 8 + 16 + 24, 5);
    bool anyLeft = false, anyRight = false;
    for (const aibuilder::Record& r : b.buildings) {
        const BuildingType* bt = TBDatabase::GetBuildingType(r.Type);
        EXPECT_TRUE(aibuilder::OnField(r.TilePosX, r.TilePosY, bt->TileX, bt->TileZ));
        // A building pushed back onto the field would show up at tile 0; it has to be left out
        // instead. On the right walls are not counted, so that a real building proves the ring was
        // reached.
        anyLeft |= r.TilePosX == 0;
        anyRight |= r.TilePosX == 29 && r.Type != aibuilder::kWallType;
    }
    EXPECT_FALSE(anyLeft);  // the left ring would stand at tile -1
    EXPECT_TRUE(anyRight);  // a 3-wide building at 29 still fits
}

TEST_F(GeneratorTest, TheSameSeedBuildsTheSameTown) {
    // Flattens a town into one line per element, with the attribute values in document order, so
    // that two towns compare as plain lists. Time is left out because it need not be equal in two
    // builds.
    auto town = [&](std::uint64_t seed) {
        RandomStream stream(seed);
        aibuilder b = Builder(5, stream);
        std::unique_ptr<pugi::xml_document> doc = b.Build(250000);
        std::vector<std::string> lines;
        for (pugi::xml_node e : doc->child("Map").children())
            if (std::string(e.name()) != "Time") {
                std::string line = e.name();
                for (pugi::xml_attribute a : e.attributes()) line += " " + std::string(a.value());
                lines.push_back(line);
            }
        return lines;
    };
    EXPECT_EQ(town(42), town(42));
    EXPECT_NE(town(42), town(43));
}

TEST_F(GeneratorTest, LevelsAreTheHighestAllowedOrOneBelow) {
    // Make level 3 of the gold quarry need town hall 4.
    BuildingType* quarry = TBDatabase::GetBuildingType(3);
    // With at least four levels the pair {top - 1, top} starts at 3 or higher and cannot overlap
    // {1, 2}.
    ASSERT_GE(quarry->Defs.size(), 4u);
    // Defs counts from 0, so indexes 0 and 1 are levels 1 and 2, open from town hall 1, and the
    // rest wait for town hall 4.
    for (std::size_t L = 0; L < quarry->Defs.size(); ++L)
        quarry->Defs[L].TownHallLevelRequired = L < 2 ? 1 : 4;
    RandomStream stream(5);
    struct Case {
        int th;
        std::set<int> levels;
    };
    const int top = int(quarry->Defs.size());
    // Town hall 3 can reach level 2 at most, so it draws from {1, 2}; town hall 4 unlocks the rest
    // and draws from the top two levels.
    for (const Case& c : {Case{3, {1, 2}}, Case{1, {1, 2}}, Case{4, {top - 1, top}}}) {
        aibuilder b = Builder(c.th, stream);
        std::set<int> seen;
        // Comparing the whole set needs both levels to turn up, which is why there are so many
        // draws; the fixed seed makes the result repeatable.
        for (int i = 0; i < 200; ++i) seen.insert(b.getbuildinglevel(3));
        EXPECT_EQ(seen, c.levels) << "town hall " << c.th;
        // The hall itself is not drawn: its level equals the town hall level.
        EXPECT_EQ(b.getbuildinglevel(0), c.th);
    }
}

TEST_F(GeneratorTest, WallsFollowTheirBudgetAndNeverDouble) {
    for (int budget : {0, 1000}) {
        RandomStream stream(9);
        aibuilder b = Builder(6, stream);
        b.setMaxBD();
        // Overrides the wall budget after setMaxBD: 0 must give no wall at all, while 1000 leaves
        // room for well over a hundred.
        b.maxBD[aibuilder::kWallType] = budget;
        b.mainaddbuilding(16, b.maxbuild, 5);
        std::set<std::pair<int, int>> tiles;
        int walls = 0;
        for (const aibuilder::Record& r : b.buildings)
            if (r.Type == aibuilder::kWallType) {
                ++walls;
                EXPECT_TRUE(tiles.insert({r.TilePosX, r.TilePosY}).second);
            }
        if (budget == 0) {
            EXPECT_EQ(walls, 0);
        } else {
            EXPECT_GT(walls, 100);
        }
    }
}

TEST_F(GeneratorTest, LootFollowsThePlayersStorage) {
    struct Case {
        int maxcapacity, low, high;
    };
    RandomStream stream(11);
    aibuilder b = Builder(3, stream);
    // The expected share shrinks as storage grows: 100000 gives 8% to 20%, and 4000000 gives 4% to
    // 10%. Below that range the loot stays at 500, even for no storage, and above it stops at
    // 1000000.
    for (const Case& c :
         {Case{100000, 8000, 20000}, Case{4000000, 160000, 400000}, Case{1000, 500, 500},
          Case{0, 500, 500}, Case{100000000, 1000000, 1000000}}) {
        // Each extreme starts at the opposite limit, so draws within the range pull them apart and
        // one outside it shows in lo or hi.
        int lo = c.high, hi = c.low;
        for (int i = 0; i < 300; ++i) {
            const int v = b.getresource(c.maxcapacity);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        EXPECT_GE(lo, c.low) << c.maxcapacity;
        EXPECT_LE(hi, c.high) << c.maxcapacity;
        if (c.low != c.high) {
            // A constant would pass the limits, so the draws must also cover more than half the
            // range, for example more than 6000 for a storage of 100000.
            EXPECT_GT(hi - lo, (c.high - c.low) / 2) << c.maxcapacity;
        }
    }
}

TEST_F(GeneratorTest, TheDocumentHasTheTownFilesForm) {
    RandomStream stream(2);
    aibuilder b = Builder(1, stream);
    // Places a single level 1 hall by hand, so the document depends on savemap alone and not on
    // the generator.
    b.buildings = {{0, 1, 14, 14}};
    std::unique_ptr<pugi::xml_document> doc = b.savemap(1234, 567);
    std::vector<std::string> names;
    for (pugi::xml_node e : doc->child("Map").children()) names.push_back(e.name());
    // Comparing the full list fixes the order of the elements and also fails on an extra one.
    EXPECT_EQ(names, (std::vector<std::string>{"ConfigVersion", "Time", "ExpTotal", "Gem", "Gold",
                                               "Elixir", "Shield", "Building"}));
    EXPECT_STREQ(doc->child("Map").child("Gold").attribute("value").value(), "1234");
    pugi::xml_node hall = doc->child("Map").child("Building");
    std::string attrs;
    for (pugi::xml_attribute a : hall.attributes())
        attrs += std::string(a.name()) + "=" + a.value() + " ";
    // Names, order and the capitalised False are compared as text, so a change to any of them
    // fails here.
    EXPECT_EQ(attrs,
              "Type=0 Level=1 TilePosX=14 TilePosY=14 InUpgrade=False UpgradeCompleted=False "
              "UpgradeTimeLeft=0 Production=0 ");
}
