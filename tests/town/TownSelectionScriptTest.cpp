// Selecting buildings the way a player does, in a small town written for it: while one is
// selected the others keep their shadows on the grass; a tap from the hall straight onto a rock
// gives the rock the command bar; the rock is named without a level, just above it rather than
// at the hall's height. The pictures are kept in artefacts/ of the test's working folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "grid/BEGround.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/render/Renderer.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/TextLabel3D.h"
#include "platform/ui/Text.h"
#include "support/ScriptRun.h"
#include "support/TempFolder.h"
#include "town/Building.h"
#include "town/SceneTown.h"
#include "ui/UICommand.h"

using namespace hw;

namespace {

// Hall, builder lodge, a rock left of the hall and a pine below it.
constexpr const char* kTown = R"(<?xml version="1.0" encoding="utf-8"?>
<Map>
  <ConfigVersion value="1" />
  <Time value="6/1/2024 12:00:00 PM" />
  <ExpTotal value="0" />
  <Gem value="500" />
  <Gold value="1000" />
  <Elixir value="1000" />
  <Building Type="0" Level="1" TilePosX="14" TilePosY="14" InUpgrade="False" UpgradeCompleted="False" UpgradeTimeLeft="0" Production="0" />
  <Building Type="1" Level="1" TilePosX="18" TilePosY="14" InUpgrade="False" UpgradeCompleted="False" UpgradeTimeLeft="0" Production="0" />
  <Building Type="10" Level="3" TilePosX="10" TilePosY="14" InUpgrade="False" UpgradeCompleted="False" UpgradeTimeLeft="0" Production="0" stufChild="14" />
  <Building Type="10" Level="2" TilePosX="14" TilePosY="10" InUpgrade="False" UpgradeCompleted="False" UpgradeTimeLeft="0" Production="0" stufChild="0" />
</Map>
)";

TextLabel3D* LabelLine(const Building& b, const char* line) {
    GameObject* label = b.uiInfo.get();
    GameObject* go = label ? label->FindChild(std::string("Info/") + line) : nullptr;
    return go ? go->GetComponentInChildren<TextLabel3D>(true) : nullptr;
}

std::string LabelText(const Building& b, const char* line) {
    TextLabel3D* text = LabelLine(b, line);
    return text ? text->text : "<none>";
}

// How high above the ground a label line stands.
float LabelHeight(const Building& b, const char* line) {
    TextLabel3D* text = LabelLine(b, line);
    return text ? text->transform().TransformPoint(text->center).y : -1;
}

TEST(TownSelectionScript, OthersKeepTheirShadowsAndScenerySaysNoLevel) {
    test::TempFolder temp("selection");
    ASSERT_TRUE(temp.ok());
    const std::string data = temp.path() + "/data";
    std::filesystem::create_directories(data);
    std::ofstream(data + "/Config.xml") << kTown;
    std::filesystem::create_directories("artefacts");
    const std::string script = temp.path() + "/select.txt";
    std::ofstream(script) << R"(wait 10
tap 640 330                  # the hall
wait 30
shot artefacts/selection-1-hall.png
tap 553 415                  # the rock
wait 30
shot artefacts/selection-2-rock.png
)";
    SceneTown::ResetStatics();
    Random::InitState(7);
    test::PlayScript(script, data, [] {
        Building* rock = BEGround::buildingSelected.get();
        ASSERT_NE(rock, nullptr);
        ASSERT_TRUE(rock->IsScenery());
        EXPECT_EQ(LabelText(*rock, "Name"), "Scenery");
        EXPECT_EQ(LabelText(*rock, "Level"), "");
        ASSERT_NE(UICommand::instance, nullptr);
        const UICommand& bar = *UICommand::instance;
        EXPECT_EQ(bar.building.get(), rock) << "the bar still shows the hall";
        EXPECT_EQ(bar.Info->text(), "Scenery");
        EXPECT_TRUE(bar.Buttons.size() == 1 && bar.Buttons[0].ct == CommandType::Remove);
        EXPECT_LT(LabelHeight(*rock, "Name"), 1.5f) << "a rock is less than half a unit high";
        Building* hall = BEGround::instance->Buildings[0].front().get();
        EXPECT_NEAR(LabelHeight(*hall, "Name"), 3.2f, 0.01f) << "the hall's label stays put";

        // Everything else is drawn beneath the selection, but what lies on the ground stays
        // above the grass (which is drawn in the default layer).
        const int grass = SortingLayers::IndexOf("Default");
        int shadows = 0;
        for (Building* b : BEGround::instance->AllBuildings()) {
            if (b == rock) continue;
            EXPECT_EQ(LabelText(*b, "Level").empty(), b->IsScenery()) << "type " << b->Type;
            if (!b->goCenter) continue;
            for (Renderer* r : b->goCenter->GetComponentsInChildren<Renderer>(false)) {
                if (!r->isFlat()) continue;
                ++shadows;
                EXPECT_GE(SortingLayers::IndexOf(r->sortingLayerName), grass)
                    << "a flat part of type " << b->Type << " went under the grass";
            }
        }
        EXPECT_GE(shadows, 3);
        EXPECT_TRUE(std::filesystem::exists("artefacts/selection-2-rock.png"));
    });
}

}  // namespace
