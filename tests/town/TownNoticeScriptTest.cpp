// A town file with one damaged building, started the way a player starts the game: the window
// tells what happened, the rest of the town plays, and what the game saves reads back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/GameSetup.h"
#include "platform/core/GameObject.h"
#include "platform/host/AppHost.h"
#include "platform/io/Files.h"
#include "platform/ui/Text.h"
#include "support/ScriptRun.h"
#include "support/TempFolder.h"
#include "town/SceneTown.h"

using namespace hw;

namespace {

TEST(TownNoticeScript, ADamagedBuildingIsToldInTheWindowAndTheRestPlays) {
    test::TempFolder temp("notice");
    ASSERT_TRUE(temp.ok());
    const std::string data = temp.path() + "/data";
    std::filesystem::create_directories(data);
    std::ofstream(data + "/Config.xml") << R"(<?xml version="1.0" encoding="utf-8"?>
<Map>
  <ConfigVersion value="1" />
  <Time value="6/1/2024 12:00:00 PM" />
  <ExpTotal value="160" />
  <Gem value="321" />
  <Gold value="900" />
  <Building Type="0" Level="1" TilePosX="14" TilePosY="14" InUpgrade="False" UpgradeCompleted="False" UpgradeTimeLeft="0" Production="0" />
  <Building Type="1" Level="1" TilePosX="10" TilePosY="14" InUpgrade="False" UpgradeCompleted="False" UpgradeTimeLeft="0" Production="0" />
  <Building Type="41" Level="1" TilePosX="2" TilePosY="3" InUpgrade="False" UpgradeCompleted="False" UpgradeTimeLeft="0" Production="0" />
</Map>
)";
    std::filesystem::create_directories("artefacts");
    const std::string shot = "artefacts/town-damaged-notice.png";
    const std::string script = temp.path() + "/notice.txt";
    std::ofstream(script) << "wait 10\nshot " << shot << "\nwait 90\n";
    test::PlayScript(script, data, [&] {
        ASSERT_NE(SceneTown::instance, nullptr);
        EXPECT_FALSE(SceneTown::instance->bFirstRun);
        EXPECT_EQ(SceneTown::Gem.Target(), 321);
        GameObject* notice = GameObject::Find("PanelOverlay")->FindChild("Notice");
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(notice->activeSelf());
        const std::string shown = notice->FindChild("Text")->GetComponent<Text>()->text();
        EXPECT_NE(shown.find("Config.damaged.xml"), std::string::npos) << shown;
        EXPECT_TRUE(Files::Exists(shot));
        // A second after loading the town was saved again, without the damaged building.
        std::string readError;
        auto saved = Files::ReadAll(data + "/Config.xml");
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->find("Type=\"41\""), std::string::npos);
        EXPECT_TRUE(SceneTown::ReadsAsTown(*saved, false, readError)) << readError;
    });
}

}  // namespace
