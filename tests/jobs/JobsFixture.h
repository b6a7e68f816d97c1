#pragma once
// A headless town for the job tests: a town file written from a few building lines (its Time
// some seconds before the fixed clock, for the catch-up of a closed game), the interface hooks
// captured, and helpers for placing buildings and reading currencies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BEUnit.h"
#include "battle/BEUnitManager.h"
#include "grid/BEGround.h"
#include "grid/BEWorkerManager.h"
#include "platform/io/Culture.h"
#include "support/TownFixture.h"
#include "town/JobHooks.h"

namespace hw::test {

class JobsTest : public TownTest {
  protected:
    void SetUp() override {
        TownTest::SetUp();
        JobHooks::showalert = [this](const std::string& t) { alerts.push_back(t); };
        JobHooks::messageBox = [this](const std::string& t, const std::string&,
                                      const std::string& title) {
            messages.push_back(title + ": " + t);
        };
        JobHooks::GemResource = [this](int payType, int amount) {
            gemOffers.push_back({payType, amount});
        };
    }
    void TearDown() override {
        JobHooks::Reset();
        TownTest::TearDown();
    }

    // One Building element of the town file.
    static std::string B(int type, int level, int x, int y, const std::string& state = "",
                         const std::string& children = "") {
        std::string e =
            "<Building Type=\"" + std::to_string(type) + "\" Level=\"" + std::to_string(level) +
            "\" TilePosX=\"" + std::to_string(x) + "\" TilePosY=\"" + std::to_string(y) + "\" " +
            (state.empty()
                 ? std::string(
                       R"(InUpgrade="False" UpgradeCompleted="False" UpgradeTimeLeft="0" Production="0")")
                 : state);
        return children.empty() ? e + " />\n" : e + ">" + children + "</Building>\n";
    }

    // Starts a town of a level-3 hall at tile (14, 14) and `buildings`, written `secondsAgo`.
    SceneTown* StartWith(const std::string& buildings, std::int64_t secondsAgo = 0,
                         const std::string& gold = "2000", const std::string& elixir = "2000") {
        DateTime written = DateTime::FromSeconds(now_.ToSeconds() - secondsAgo);
        WriteFile(ConfigPath(),
                  "<Map><ConfigVersion value=\"1\" /><Time value=\"" +
                      culture::FormatDateTime(written) +
                      "\" /><ExpTotal value=\"0\" /><Gem value=\"500\" /><Gold value=\"" + gold +
                      "\" /><Elixir value=\"" + elixir + "\" />" + B(0, 3, 14, 14) + buildings +
                      "</Map>");
        return StartTown(startOptions);
    }

    Building* Place(int type, int level, Vec2 tile) {
        BEGround& g = Ground();
        BuildingType* bt = TBDatabase::GetBuildingType(type);
        return g.BuildingAdd(type, level,
                             g.TilePosToWorldPos(tile, Vec2(static_cast<float>(bt->TileX),
                                                            static_cast<float>(bt->TileZ))));
    }

    // The building of `type` standing on `tile`.
    Building* At(int type, Vec2 tile) {
        for (Building* b : Of(type))
            if (b->tilePos == tile) return b;
        return nullptr;
    }

    BEWorkerManager& Workers() { return *BEWorkerManager::instance; }
    BEUnitManager& Units() { return *BEUnitManager::instance; }

    // The interface tests start the town with its display and dialogs.
    TownSceneOptions startOptions{false};
    std::vector<std::string> alerts, messages;
    std::vector<std::pair<int, int>> gemOffers;
};

}  // namespace hw::test
