// Checking a town file before it is used, and the packed form, without a town.
#include <gtest/gtest.h>

#include <string>

#include "town/TownSave.h"

using namespace hw;

namespace {

// Table for a town of 14 building types, numbered 0 to 13, so the case with Type 14 is the first
// number past the end. Type 1 has the entry 1: Level 1 passes and Level 2 is refused. Changing an
// entry can turn a case below from good to bad.
TownLimits Limits() {
    TownLimits l;
    l.levelsPerType = {6, 1, 6, 8, 8, 10, 10, 6, 5, 3, 8, 6, 5, 4};
    // Troop ids run from 0 to 9, which makes unitID 10 the first one refused.
    l.troopTypeCount = 10;
    // Most cases hold no building or a single one that is not a Type 0; with the hall required,
    // the good ones among them would fail for that reason alone.
    l.requireTownHall = false;
    return l;
}

// The children go in as raw text without escaping, so a case must bring well-formed XML unless the
// fault is meant to be there.
std::string Map(const std::string& children) {
    return "<Map>" + children + "</Map>";
}

const char* kGoodBuilding =
    R"(<Building Type="0" Level="1" TilePosX="14" TilePosY="14" InUpgrade="False" )"
    R"(UpgradeCompleted="False" UpgradeTimeLeft="0" Production="0" />)";

// Each case carries one fault, so a refusal points at one rule. The good cases mark the near side
// of those rules, such as Level 0 or an element the game does not know.
TEST(TownFile, EveryFaultIsFoundBeforeAnythingIsUsed) {
    struct Case {
        const char* what;
        std::string text;
        bool ok;
    } cases[] = {
        {"a good file",
         Map(R"(<ConfigVersion value="1"/><Time value="6/1/2024 12:00:00 PM"/>)"
             R"(<ExpTotal value="50"/><Gold value="1,000.5"/>)") +
             "",
         true},
        {"a good building", Map(kGoodBuilding), true},
        {"elements it does not know", Map("<Extra foo='1'/>"), true},
        {"booleans in any case",
         Map(R"(<Building Type="2" Level="1" TilePosX="1" TilePosY="2" )"
             R"(InUpgrade="TRUE" UpgradeCompleted="false"/>)"),
         true},
        {"a level-0 building", Map(R"(<Building Type="3" Level="0" TilePosX="1" TilePosY="2"/>)"),
         true},
        {"not well-formed", "<Map><Gold value=\"1\"></Map>", false},
        {"empty", "", false},
        {"another root", "<Town/>", false},
        {"a number that does not parse", Map(R"(<Gold value="lots"/>)"), false},
        {"not a number", Map(R"(<Gem value="NaN"/>)"), false},
        {"a missing value", Map(R"(<Elixir/>)"), false},
        {"a bad date", Map(R"(<Time value="yesterday"/>)"), false},
        {"experience beyond int", Map(R"(<ExpTotal value="99999999999"/>)"), false},
        {"an unknown building type",
         Map(R"(<Building Type="14" Level="1" TilePosX="0" TilePosY="0"/>)"), false},
        {"a negative type", Map(R"(<Building Type="-1" Level="1" TilePosX="0" TilePosY="0"/>)"),
         false},
        {"a level the type lacks",
         Map(R"(<Building Type="1" Level="2" TilePosX="0" TilePosY="0"/>)"), false},
        {"a tile far outside",
         Map(R"(<Building Type="1" Level="1" TilePosX="1e30" TilePosY="0"/>)"), false},
        {"a bad boolean",
         Map(R"(<Building Type="1" Level="1" TilePosX="0" TilePosY="0" InUpgrade="yes"/>)"), false},
        {"a scenery variant past 22",
         Map(R"(<Building Type="10" Level="1" TilePosX="0" TilePosY="0" stufChild="23"/>)"), false},
        {"a bad troop count",
         Map(R"(<Building Type="8" Level="1" TilePosX="0" TilePosY="0"><Unit value="1,x,0"/></Building>)"),
         false},
        {"an unknown troop type",
         Map(R"(<Building Type="7" Level="1" TilePosX="0" TilePosY="0"><GenQue unitID="10" Count="1" timeLeft="3"/></Building>)"),
         false},
    };
    for (const Case& c : cases) {
        std::string error;
        // Text that is not well-formed gives no town here, and the && below then keeps Validate
        // from reaching through an empty result.
        auto town = townfile::Parse(c.text, false, error);
        bool ok = town && townfile::Validate(town->root, Limits(), error);
        EXPECT_EQ(ok, c.ok) << c.what << ": " << error;
        // A refusal must also say why. The string is new for each case, so a message from an
        // earlier one cannot satisfy this.
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << c.what;
        }
    }
}

// Only Parse and Write run here, not Validate, so the Building can do without a level and a tile.
TEST(TownFile, PackedFormHoldsTheChildrenAsOneText) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Map");
    root.append_child("Gold").append_attribute("value") = "1234";
    root.append_child("Building").append_attribute("Type") = "0";

    const std::string packed = townfile::Write(doc, true);
    std::string error;
    auto asPlain = townfile::Parse(packed, false, error);
    ASSERT_TRUE(asPlain);
    EXPECT_FALSE(asPlain->root.child("Gold"));  // read with the switch off: a map with no children
    // pugixml hands the text back with its escapes resolved, so the search is for a plain <
    // although the file holds &lt; there.
    EXPECT_NE(std::string(asPlain->root.text().get()).find("<Gold value=\"1234\""),
              std::string::npos);

    auto unpacked = townfile::Parse(packed, true, error);
    ASSERT_TRUE(unpacked) << error;
    // A missing child yields an empty string in pugixml, so a lost Gold fails the comparison
    // instead of crashing.
    EXPECT_STREQ(unpacked->root.child("Gold").attribute("value").value(), "1234");
    EXPECT_TRUE(unpacked->root.child("Building"));

    // A plain file read with the switch on is read as it is.
    auto plain = townfile::Parse(townfile::Write(doc, false), true, error);
    // The same doc is written a second time for this, so packing it earlier must have left its
    // tree unchanged.
    ASSERT_TRUE(plain);
    EXPECT_STREQ(plain->root.child("Gold").attribute("value").value(), "1234");
}

}  // namespace
