// The playable town driven only by a player's taps: a fresh town, a Gold Quarry bought from the
// shop, placed with OK and finished with Gems; its Gold collected by tapping the bubble; a
// Training Yard and an Army Camp bought and built; five troops trained into the camp; and after a
// restart the town, the currencies and the troops as they were. The pictures of every step are
// kept in artefacts/ of the test's working folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "definitions/PrefKeys.h"
#include "grid/BEGround.h"
#include "online/OnlineSettings.h"
#include "platform/core/Random.h"
#include "platform/host/AppHost.h"
#include "platform/io/Files.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/UtcClock.h"
#include "support/ScriptRun.h"
#include "support/TempFolder.h"
#include "town/Building.h"
#include "town/SceneTown.h"

using namespace hw;

namespace {

// What the player sees of the town: buildings by type and level, currencies, troops.
struct TownState {
    std::vector<std::pair<int, int>> buildings;
    long gold = 0, elixir = 0, gem = 0;
    int troops = 0;
    bool operator==(const TownState&) const = default;
};

TownState Look() {
    TownState s;
    if (BEGround* g = BEGround::instance)
        for (Building* b : g->AllBuildings())
            if (b->Type != Building::kScenery) {
                s.buildings.push_back({b->Type, b->Level});
                if (b->Type == Building::kArmyCamp) s.troops += b->GetUnitCount(0);
            }
    s.gold = static_cast<long>(SceneTown::Gold.Target());
    s.elixir = static_cast<long>(SceneTown::Elixir.Target());
    s.gem = static_cast<long>(SceneTown::Gem.Target());
    return s;
}

class PlayerTownScript : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.ok());
        std::filesystem::create_directories("artefacts");
        // One moment for every start: no time passes while the game is closed.
        UtcClock::SetSource([] { return DateTime{2024, 6, 1, 12, 0, 0}; });
        // Offline: the game must not reach a service that another test runs on this machine.
        OnlineSettings::Set(OnlineSettings{});
    }
    void TearDown() override {
        UtcClock::SetSource(nullptr);
        OnlineSettings::Forget();
    }

    // Plays `lines` in a fresh start of the game on the same data folder; `speed` is the game
    // speed-up granted for this start (a reward the player may have), so waits take seconds.
    // `look` reads the town before the program ends.
    void Play(const std::string& name, const std::string& lines, int speed,
              const std::function<void()>& look) {
        const std::string script = temp_.path() + "/" + name + ".txt";
        std::ofstream(script) << lines;
        // The speed-up goes into the player's stored settings before the game reads them.
        Files::SetDocumentsFolder(temp_.path() + "/data");
        prefs::xtime.Set(speed);
        PlayerPrefs::Save();
        SceneTown::ResetStatics();
        Random::InitState(7);
        test::PlayScript(script, temp_.path() + "/data", look);
    }

    test::TempFolder temp_{"player"};
};

TEST_F(PlayerTownScript, AFreshTownIsBuiltTrainedAndComesBackAfterARestart) {
    TownState built, restarted;
    Play("1-quarry", R"(wait 20
shot artefacts/player-01-town.png
tap 1170 650                 # Shop
wait 40
shot artefacts/player-02-shop.png
tap 513 400                  # the Gold Quarry card
wait 30
shot artefacts/player-03-placing.png
tap 580 634                  # OK
wait 20
tap 640 330                  # the quarry under construction
wait 30
shot artefacts/player-04-construction.png
tap 700 634                  # Finish now
wait 30
shot artefacts/player-05-quarry.png
tap 1170 650                 # Shop
wait 40
tap 408 107                  # the army tab
wait 30
tap 194 400                  # a Stone Wall (it spends some of the full Gold storage)
wait 30
tap 580 634                  # OK
wait 20
tap 700 634                  # Cancel the next wall it proposes
wait 20
)",
         1, [] {
             ASSERT_NE(BEGround::instance, nullptr);
             EXPECT_EQ(BEGround::instance->GetBuildingCount(3), 1);
         });
    if (HasFatalFailure()) return;

    Play("2-army",
         R"(wait 200                     # the quarry fills (the speed-up starts after 1 s)
shot artefacts/player-06-bubble.png
tap 704 330                  # its collect bubble
wait 20
shot artefacts/player-07-collected.png
tap 1170 650                 # Shop
wait 40
tap 408 107                  # the army tab
wait 30
tap 513 400                  # the Training Yard card
wait 30
shot artefacts/player-08-yard.png
tap 580 634                  # OK
wait 20
tap 1170 650                 # Shop
wait 40
tap 408 107                  # the army tab
wait 30
tap 834 400                  # the Army Camp card
wait 30
shot artefacts/player-09-camp.png
tap 580 634                  # OK
wait 60                      # both are built in a moment at this speed
shot artefacts/player-10-built.png
tap 605 265                  # the Training Yard
wait 30
tap 760 634                  # Train
wait 30
tap 180 316                  # five Spearmen
wait 10
tap 180 316
wait 10
tap 180 316
wait 10
tap 180 316
wait 10
tap 180 316
wait 10
shot artefacts/player-11-training.png
tap 1160 77                  # close
wait 150                     # trained, and walking to the camp
shot artefacts/player-12-army.png
)",
         100, [&] { built = Look(); });
    if (HasFatalFailure()) return;

    EXPECT_EQ(built.troops, 5);
    EXPECT_GT(built.gold, 1000 - 50) << "the quarry's Gold was collected after the wall was paid";
    EXPECT_EQ(built.elixir, 1000 - 150 - 200 - 250 - 5 * 25);
    for (int type : {2, 3, 7, 8})
        EXPECT_EQ(std::count_if(built.buildings.begin(), built.buildings.end(),
                                [&](const auto& b) { return b.first == type && b.second == 1; }),
                  1)
            << "one level-1 building of type " << type;

    Play("3-restart", "wait 30\nshot artefacts/player-20-restart.png\n", 1,
         [&] { restarted = Look(); });
    EXPECT_EQ(restarted, built);
}

}  // namespace
