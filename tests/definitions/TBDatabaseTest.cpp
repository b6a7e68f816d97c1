/*
 * Follows TBDatabase from definition file to lookup: gem prices, experience tables, reading and
 * saving Database.xml, reports on faulty files, and repeated starts within one test. A test that
 * needs its own data writes a small XML file with WriteResource and then calls CreateInScene,
 * which answers null on failure; the static lookups work on the database created last. The file or
 * preference must therefore be in place before CreateInScene, and a later change to it takes
 * effect with the next call.
 */
#include <gtest/gtest.h>

#include "GameDataFixture.h"
#include "definitions/PrefKeys.h"
#include "definitions/TBDatabase.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"

using namespace hw;

namespace {

// A small definition file; `building` and `army` replace the default types.
std::string DatabaseXml(const std::string& building, const std::string& army = "") {
    // The LoadedVersion checks further down rely on this 5.
    return "<Database><ConfigVersion value=\"5\"/><Building>" + building + "</Building><Army>" +
           army + "</Army></Database>";
}

// Builds one type with a single level. An attribute list that is passed in replaces the default as
// a whole, so a test changing one attribute must repeat the others; the missing-attribute case
// uses this to leave out MaxCount. The name also selects the template: level 1 of A belongs to
// Prefabs/Building/A_1.
std::string BuildingXml(int id, const std::string& name, const std::string& levelAttrs = "",
                        const std::string& typeAttrs = "") {
    std::string level = levelAttrs.empty()
                            ? "HitPoint=\"100\" BuildPrice=\"10,0,0\" BuildTime=\"60\" "
                              "TownHallLevelRequired=\"1\" Capacity=\"0,0,0\" "
                              "Production=\"0,0,0\" TrainingQueueMax=\"0\" TroopCapacity=\"0\""
                            : levelAttrs;
    std::string attrs =
        typeAttrs.empty() ? "TileSize=\"3,3\" Category=\"Building\" MaxCount=\"1,2\"" : typeAttrs;
    return "<BuildingType ID=\"" + std::to_string(id) + "\" Name=\"" + name + "\" " + attrs +
           "><Info Info=\"i\" Desc=\"d\"/><BuildingDef " + level + "/></BuildingType>";
}

// Targets is a parameter so that a test can pass a word the reader must refuse. Desc is a text
// key, not the text itself.
std::string ArmyXml(int id, const std::string& name, const std::string& targets = "Ground") {
    return "<ArmyType ID=\"" + std::to_string(id) + "\" Name=\"" + name +
           "\" FavoriteTarget=\"Resource\" DamageType=\"Splash\" Targets=\"" + targets +
           "\" HousingSpace=\"2\" TrainingTime=\"30\" MoveSpeed=\"2.5\" AttackSpeed=\"1\" "
           "BarrackLevelRequired=\"1\" AttackRange=\"0.75\"><Info Info=\"i\" "
           "Desc=\"troop_desc_0\"/>"
           "<ArmyDef DamagePerSecond=\"8\" HitPoint=\"45\" TrainingCost=\"25\" ResearchCost=\"0\" "
           "LaboratoryLevelRequired=\"0\" ResearchTime=\"0\"/></ArmyType>";
}

class DatabaseTest : public test::GameDataTest {};

}  // namespace

TEST(GemPricingTest, GemBySecond) {
    // The expected prices fit whole-number division. Above a minute, every 72 seconds add a gem:
    // 131 gives 1 + 71/72 = 1 and 132 gives 1 + 72/72 = 2. Above a day the step is 345 seconds, so
    // a week gives 500 + 518400/345 = 2002 rather than a round 2000.
    const std::pair<int, int> cases[] = {
        {-5, 0},  {0, 0},     {1, 1},     {60, 1},      {61, 1},        {131, 1},        {132, 2},
        {133, 2}, {3600, 50}, {3601, 50}, {86400, 500}, {604800, 2002}, {1000000, 3148},
    };
    for (auto [sec, gems] : cases) EXPECT_EQ(TBDatabase::GetGemBySec(sec), gems) << sec;
}

TEST(GemPricingTest, GemByResourceRoundsHalvesToEven) {
    // At the low end 100 units cost one gem: 150 and 250 are 1.5 and 2.5 gems, and both round to
    // the even 2. Half a unit still costs a gem, while nothing or less is free. Five million lies
    // on the line from 1200 gems at one million to 6000 at ten million: 1200 + 4800 * 4/9 = 3333.
    const std::pair<float, int> cases[] = {
        {-1, 0},         {0, 0},          {0.5f, 1},        {100, 1},          {150, 2},
        {250, 2},        {350, 4},        {1000, 10},       {10000, 50},       {100000, 250},
        {1000000, 1200}, {5000000, 3333}, {10000000, 6000}, {25000000, 15333},
    };
    for (auto [res, gems] : cases) EXPECT_EQ(TBDatabase::GetGemByRes(res), gems) << res;
}

TEST_F(DatabaseTest, ExperienceTablesAndLevels) {
    ASSERT_NE(TBDatabase::CreateInScene(), nullptr);
    EXPECT_EQ(TBDatabase::GetLevelExp(1), 50);
    // Up to level 199 a level needs 50 times its number, from 200 on each needs 500 more than the
    // one before: 9950 + 30 * 500 = 24950 for level 229. The total for level 200 is 50 * (1 + ...
    // + 199) = 995000.
    EXPECT_EQ(TBDatabase::GetLevelExp(199), 9950);
    EXPECT_EQ(TBDatabase::GetLevelExp(200), 10450);
    EXPECT_EQ(TBDatabase::GetLevelExp(229), 24950);
    const std::pair<int, int> totals[] = {{1, 0}, {2, 50}, {3, 150}, {200, 995000}, {230, 1316750}};
    for (auto [level, total] : totals) EXPECT_EQ(TBDatabase::GetLevelExpTotal(level), total);

    // A level begins exactly at its total: 49 is still level 1 and 50 is level 2. The total of
    // level 230 already answers -1, as a negative amount does.
    const std::pair<int, int> levels[] = {{0, 1},         {49, 1},       {50, 2}, {150, 3},
                                          {1316749, 229}, {1316750, -1}, {-1, -1}};
    for (auto [exp, level] : levels) EXPECT_EQ(TBDatabase::GetLevel(exp), level) << exp;
}

TEST_F(DatabaseTest, CurrenciesAndGemPacks) {
    // The stored tutorial step decides the length of the currency list: three entries at 11, a
    // fourth at 12. It has to be set before the database is created.
    prefs::tutfinished.Set(11);
    TBDatabase* db = TBDatabase::CreateInScene();
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(TBDatabase::GetPayCount(), 3);
    EXPECT_EQ(db->Pays[0].Name, "Gold");
    EXPECT_EQ(db->Pays[0].textColor, "<color=lime>");
    EXPECT_EQ(db->Pays[2].textColor, "<color=lightblue>");
    EXPECT_EQ(TBDatabase::GetPayDef(-1), nullptr);
    {
        LogCapture log;
        EXPECT_EQ(TBDatabase::GetPayDef(3), nullptr);
        EXPECT_TRUE(log.Contains("GetPayDef(3)"));
    }

    ASSERT_EQ(TBDatabase::GetInAppItemCount(), 5);
    EXPECT_EQ(TBDatabase::GetInAppItem(4)->Name, "Crate of Diamonds");
    EXPECT_EQ(TBDatabase::GetInAppItem(4)->Gem, 8000);
    EXPECT_EQ(TBDatabase::GetInAppItem(0)->Price, "4.99$");
    EXPECT_EQ(TBDatabase::GetInAppwithItem("yaqut3"), TBDatabase::GetInAppItem(2));
    EXPECT_EQ(TBDatabase::GetInAppwithItem("yaqut5"), TBDatabase::GetInAppItem(4));
    // A name that matches no numbered pack answers the first pack instead of null.
    EXPECT_EQ(TBDatabase::GetInAppwithItem("gems_big"), TBDatabase::GetInAppItem(0));

    prefs::tutfinished.Set(12);
    // A new database is needed to pick up the changed step. The local db still points at the first
    // one, so the checks below use the static calls.
    ASSERT_NE(TBDatabase::CreateInScene(), nullptr);
    ASSERT_EQ(TBDatabase::GetPayCount(), 4);
    EXPECT_EQ(TBDatabase::GetPayDef(3)->ID, 3);
    EXPECT_EQ(TBDatabase::GetPayDef(3)->Name, "Gem");
}

TEST_F(DatabaseTest, LookupsAnswerNoneOrReportAnError) {
    WriteResource("Database",
                  DatabaseXml(BuildingXml(0, "A") + BuildingXml(1, "B"), ArmyXml(0, "X")));
    ASSERT_NE(TBDatabase::CreateInScene(), nullptr);
    LogCapture log;
    // Quiet answers of none.
    EXPECT_EQ(TBDatabase::GetBuildingDef(1, 0), nullptr);
    // One past the last troop is a quiet none, whereas one past the last building is a logged
    // fault below.
    EXPECT_EQ(TBDatabase::GetArmyType(1), nullptr);
    EXPECT_EQ(TBDatabase::GetArmyDef(0, 0), nullptr);
    EXPECT_EQ(TBDatabase::GetPayDefIcon(-1), nullptr);
    EXPECT_EQ(log.lines().size(), 0u);
    // Faults: logged, and none instead of a crash.
    struct Fault {
        bool none;
        const char* message;
    };
    // The lookups run while this array is being built, so the capture must already be open and the
    // empty-log check has to come first.
    const Fault faults[] = {
        {TBDatabase::GetBuildingType(2) == nullptr, "GetBuildingType(2)"},
        {TBDatabase::GetBuildingType(-1) == nullptr, "GetBuildingType(-1)"},
        {TBDatabase::GetBuildingDef(0, 2) == nullptr, "GetBuildingDef(0, 2)"},
        {TBDatabase::GetArmyType(-1) == nullptr, "GetArmyType(-1)"},
        {TBDatabase::GetArmyDef(0, 2) == nullptr, "no level 2"},
        {TBDatabase::GetArmyDef(3, 1) == nullptr, "GetArmyDef(3)"},
        {TBDatabase::GetInAppItem(5) == nullptr, "GetInAppItem(5)"},
    };
    for (const Fault& f : faults) {
        EXPECT_TRUE(f.none) << f.message;
        EXPECT_TRUE(log.Contains(f.message)) << f.message;
    }
    EXPECT_EQ(TBDatabase::GetBuildingType(1)->Name, "B");
    EXPECT_EQ(TBDatabase::GetBuildingDef(1, 1)->BuildPrice[0], 10);
}

TEST_F(DatabaseTest, ReadsEveryFieldOfTheFile) {
    // Tile sizes 2 and 4 would reveal swapped axes, and 30 and 40 swapped queue and troop limits.
    WriteResource("Database",
                  DatabaseXml(BuildingXml(0, "A",
                                          "HitPoint=\"250\" BuildPrice=\"0,300,0\" "
                                          "BuildTime=\"3600\" TownHallLevelRequired=\"2\" "
                                          "Capacity=\"0,1000,0\" Production=\"0,500,0\" "
                                          "TrainingQueueMax=\"30\" TroopCapacity=\"40\"",
                                          "TileSize=\"2,4\" Category=\"3\" MaxCount=\"0,1,2\""),
                              ArmyXml(0, "X", "GroundnAir")));
    TBDatabase* db = TBDatabase::CreateInScene();
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(TBDatabase::LoadedVersion, 5);
    const BuildingType& t = db->Buildings[0];
    EXPECT_EQ(t.TileX, 2);
    EXPECT_EQ(t.TileZ, 4);
    EXPECT_EQ(t.Category, TargetType::Tower);  // the number is accepted too
    EXPECT_EQ(t.MaxCount, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(t.Info, "i");
    const BuildingDef& d = t.Defs[0];
    EXPECT_EQ(d.HitPoint, 250);
    // Derived rather than read: the square root of 3600 seconds.
    EXPECT_EQ(d.RewardExp, 60);
    EXPECT_EQ(d.TownHallLevelRequired, 2);
    EXPECT_EQ(d.eProductionType, PayType::Elixir);
    EXPECT_EQ(d.Capacity[1], 1000);
    EXPECT_EQ(d.TrainingQueueMax, 30);
    EXPECT_EQ(d.TroopCapacity, 40);
    // The level above has no damage attribute, so the field stays 0.
    EXPECT_EQ(d.DamagePerSecond, 0);

    const ArmyType& a = db->Armies[0];
    EXPECT_EQ(a.eFavoriteTarget, FavoriteTarget::Resource);
    EXPECT_EQ(a.eDamageType, DamageType::Splash);
    EXPECT_EQ(a.eTargets, TargetMove::GroundnAir);
    EXPECT_EQ(a.HousingSpace, 2);
    EXPECT_FLOAT_EQ(a.AttackRange, 0.75f);
    EXPECT_FLOAT_EQ(a.MoveSpeed, 2.5f);
    EXPECT_EQ(a.Defs[0].TrainingCost, 25);
    // The description is the localised text of its key (the test folder has no language file).
    EXPECT_EQ(a.Desc, "^troop_desc_0");
}

TEST_F(DatabaseTest, MalformedFilesAreReportedNamingTheElement) {
    struct Case {
        const char* what;
        std::string xml;
        std::vector<std::string> reported;
        std::size_t buildingsKept;
    };
    const std::string good = BuildingXml(0, "Hall");
    // Reports count elements from 1, so the second building is BuildingType[2] although its ID is
    // 1. What was read before the fault stays: Hall is kept when Mine or a troop is faulty, but a
    // file that is not XML or has the wrong root leaves no buildings. Category words are
    // case-sensitive, which is why 'building' is refused.
    const Case cases[] = {
        {"bad number",
         DatabaseXml(good + BuildingXml(1, "Mine",
                                        "HitPoint=\"1x0\" BuildPrice=\"10,0,0\" BuildTime=\"6\" "
                                        "TownHallLevelRequired=\"1\" Capacity=\"0,0,0\" "
                                        "Production=\"0,0,0\" TrainingQueueMax=\"0\" "
                                        "TroopCapacity=\"0\"")),
         {"BuildingType[2 Name=\"Mine\"]/BuildingDef[1]", "'HitPoint'", "'1x0'"},
         1},
        {"short price list",
         DatabaseXml(good + BuildingXml(1, "Mine",
                                        "HitPoint=\"1\" BuildPrice=\"10,0\" BuildTime=\"6\" "
                                        "TownHallLevelRequired=\"1\" Capacity=\"0,0,0\" "
                                        "Production=\"0,0,0\" TrainingQueueMax=\"0\" "
                                        "TroopCapacity=\"0\"")),
         {"'BuildPrice'", "three numbers"},
         1},
        {"unknown category",
         DatabaseXml(good + BuildingXml(1, "Mine", "",
                                        "TileSize=\"3,3\" Category=\"building\" MaxCount=\"1\"")),
         {"BuildingType[2 Name=\"Mine\"]", "'Category'", "'building'"},
         1},
        {"unknown troop target",
         DatabaseXml(good, ArmyXml(0, "Flyer", "Sky")),
         {"ArmyType[1 Name=\"Flyer\"]", "'Targets'", "'Sky'"},
         1},
        {"missing attribute",
         DatabaseXml(good + BuildingXml(1, "Mine", "", "TileSize=\"3,3\" Category=\"Building\"")),
         {"BuildingType[2 Name=\"Mine\"]", "missing attribute 'MaxCount'"},
         1},
        {"not XML", "<Database><Building>", {"not well-formed XML at line 1"}, 0},
        {"empty", "", {"not well-formed XML"}, 0},
        {"other root",
         "<Databse><Building>" + good + "</Building></Databse>",
         {"root element is 'Databse'"},
         0},
    };
    int failures = 0;
    // The handler is static and this lambda refers to a local counter, so it has to be removed
    // before the test ends.
    TBDatabase::SetFailureHandler([&](const std::string&) { ++failures; });
    for (const Case& c : cases) {
        WriteResource("Database", c.xml);
        LogCapture log;
        // A failed start answers null but leaves instance set, which gives access to the error
        // text and the partly filled lists.
        EXPECT_EQ(TBDatabase::CreateInScene(), nullptr) << c.what;
        ASSERT_NE(TBDatabase::instance, nullptr);
        EXPECT_FALSE(TBDatabase::instance->loaded());
        for (const std::string& part : c.reported) {
            EXPECT_NE(TBDatabase::instance->loadError().find(part), std::string::npos)
                << c.what << ": " << TBDatabase::instance->loadError() << " lacks " << part;
            EXPECT_TRUE(log.Contains(part)) << c.what;
        }
        EXPECT_TRUE(log.Contains("cannot start")) << c.what;
        EXPECT_EQ(TBDatabase::instance->Buildings.size(), c.buildingsKept) << c.what;
    }
    EXPECT_EQ(failures, static_cast<int>(std::size(cases)));
    TBDatabase::SetFailureHandler(nullptr);
}

TEST_F(DatabaseTest, AMissingFileIsReported) {
    // Writing an unrelated file moves the resource root to the test's own folder, which has no
    // Database.xml; otherwise the game's own file would be found.
    WriteResource("Other", "<x/>");
    LogCapture log;
    EXPECT_EQ(TBDatabase::CreateInScene(), nullptr);
    EXPECT_TRUE(log.Contains("Database.xml: the definition file is missing"));
}

TEST_F(DatabaseTest, PositionsDecideTypeNumbers) {
    // The IDs contradict the order on purpose. The load still succeeds, the first element becomes
    // type 0, and the mismatch is only logged.
    WriteResource("Database", DatabaseXml(BuildingXml(1, "One") + BuildingXml(0, "Zero")));
    LogCapture log;
    ASSERT_NE(TBDatabase::CreateInScene(), nullptr);
    EXPECT_EQ(TBDatabase::GetBuildingType(0)->Name, "One");
    EXPECT_TRUE(log.Contains("has ID 1 but is number 0"));
}

TEST_F(DatabaseTest, SaveWritesAFileThatReadsBackTheSame) {
    TBDatabase* db = TBDatabase::CreateInScene();
    ASSERT_NE(db, nullptr);
    LogCapture log;
    // Save writes into the documents folder, which the fixture places in a temporary directory, so
    // the game's own resource file is not overwritten.
    ASSERT_TRUE(db->Save());
    const std::string path = Files::Join(Files::DocumentsFolder(), "Database.xml");
    EXPECT_TRUE(log.Contains("TBDatabase.Save() " + path));
    std::optional<std::string> text = Files::ReadAll(path);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("<ConfigVersion value=\"2\""), std::string::npos);

    const std::size_t buildings = db->Buildings.size(), armies = db->Armies.size();
    // Copied by value, since LoadFromText below refills the same database and a reference into the
    // old list could dangle.
    const BuildingDef last = db->Buildings[buildings - 1].Defs.back();
    const float range = db->Armies[1].AttackRange;
    ASSERT_TRUE(db->LoadFromText(*text, "saved"));
    EXPECT_EQ(db->Buildings.size(), buildings);
    EXPECT_EQ(db->Armies.size(), armies);
    EXPECT_EQ(db->Buildings[buildings - 1].Defs.back().BuildPrice, last.BuildPrice);
    EXPECT_EQ(db->Buildings[buildings - 1].Defs.back().BuildTime, last.BuildTime);
    EXPECT_FLOAT_EQ(db->Armies[1].AttackRange, range);
}

namespace {

// A database whose types all have templates, as the game's own has.
class KeptDatabaseTest : public DatabaseTest {
  protected:
    // Template names are the type's name and the level number, so A_1 and X_1 must match the names
    // used in WithHitPoint.
    void WriteWithTemplates(const std::string& xml) {
        WriteResource("Prefabs/Building/A_1", "<Object name=\"A_1\"/>");
        WriteResource("Prefabs/Army/X_1", "<Object name=\"X_1\"/>");
        WriteResource("Database", xml);
    }
    // Takes text rather than a number so that a test can also pass a malformed value such as 1x0.
    static std::string WithHitPoint(const std::string& hitPoint) {
        return DatabaseXml(BuildingXml(0, "A",
                                       "HitPoint=\"" + hitPoint +
                                           "\" BuildPrice=\"10,0,0\" BuildTime=\"60\" "
                                           "TownHallLevelRequired=\"1\" Capacity=\"0,0,0\" "
                                           "Production=\"0,0,0\" TrainingQueueMax=\"0\" "
                                           "TroopCapacity=\"0\""),
                           ArmyXml(0, "X"));
    }
};

}  // namespace

TEST_F(KeptDatabaseTest, EverySceneStartSeesTheFileAsItIsThen) {
    WriteWithTemplates(WithHitPoint("100"));
    TBDatabase* first = TBDatabase::CreateInScene();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->Buildings[0].Defs[0].prefab, nullptr);
    // What a scene does to its lists stays in that scene.
    first->Buildings[0].Defs[0].HitPoint = 7;
    first->Armies[0].TrainingTime = 1;
    // The version is static and outlives a scene, so the next start must set it back to 5 even
    // though the file has not changed.
    TBDatabase::LoadedVersion = 1;

    TBDatabase* again = TBDatabase::CreateInScene();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Buildings[0].Defs[0].HitPoint, 100);
    EXPECT_EQ(again->Armies[0].TrainingTime, 30);
    EXPECT_EQ(again->Armies[0].Desc, "^troop_desc_0");
    EXPECT_EQ(TBDatabase::LoadedVersion, 5);

    // Edits of the same length, and a longer one.
    for (const char* hitPoint : {"200", "201", "1000"}) {
        // WriteResource leaves the root alone when it is already the test's folder, so the
        // database has to notice the new content by itself. From 100 to 200 to 201 the file keeps
        // its size, which a comparison of sizes would miss.
        WriteWithTemplates(WithHitPoint(hitPoint));
        TBDatabase* edited = TBDatabase::CreateInScene();
        ASSERT_NE(edited, nullptr) << hitPoint;
        EXPECT_EQ(edited->Buildings[0].Defs[0].HitPoint, std::stoi(hitPoint));
    }
}

TEST_F(KeptDatabaseTest, AFaultyFileIsReportedAtEveryStartUntilItIsMended) {
    const std::string good = WithHitPoint("100");
    int failures = 0;
    TBDatabase::SetFailureHandler([&](const std::string&) { ++failures; });
    WriteWithTemplates(good);
    ASSERT_NE(TBDatabase::CreateInScene(), nullptr);
    // The first fault cuts off the closing bracket and breaks the XML; the second is well-formed
    // but holds a bad number, so both stages of reading are covered.
    const std::string faults[] = {good.substr(0, good.size() - 1), WithHitPoint("1x0")};
    for (const std::string& fault : faults) {
        WriteResource("Database", fault);
        // Two starts each, so that neither the earlier good load nor a remembered failure can hide
        // the second report.
        for (int start = 0; start < 2; ++start) {
            LogCapture log;
            EXPECT_EQ(TBDatabase::CreateInScene(), nullptr);
            EXPECT_TRUE(log.Contains("cannot start"));
        }
    }
    std::filesystem::remove(Resources::root() + "/Database.xml");
    for (int start = 0; start < 2; ++start) {
        LogCapture log;
        EXPECT_EQ(TBDatabase::CreateInScene(), nullptr);
        EXPECT_TRUE(log.Contains("the definition file is missing"));
    }
    // Two faults and the missing file, started twice each: 3 * 2 = 6.
    EXPECT_EQ(failures, 6);
    TBDatabase::SetFailureHandler(nullptr);

    // The same text as at the beginning must load again after the failures in between.
    WriteResource("Database", good);
    TBDatabase* mended = TBDatabase::CreateInScene();
    ASSERT_NE(mended, nullptr);
    EXPECT_EQ(mended->Buildings[0].Defs[0].HitPoint, 100);
}

TEST_F(DatabaseTest, AfterTheTemplatesAreDroppedTheDefinitionsHoldTheNewOnes) {
    ASSERT_NE(TBDatabase::CreateInScene(), nullptr);
    ASSERT_NE(TBDatabase::CreateInScene(), nullptr);
    // Drops the templates that the earlier starts loaded; the next start must take up the new ones
    // instead of keeping pointers to the old.
    Resources::ClearCache();
    ASSERT_NE(TBDatabase::CreateInScene(), nullptr);
    ArmyType* troop = TBDatabase::GetArmyType(0);
    BuildingType* hall = TBDatabase::GetBuildingType(0);
    ASSERT_TRUE(troop && hall);
    const GameObject* troopTemplate = troop->GetDefine(1)->prefab.get();
    const GameObject* hallTemplate = hall->GetDefine(1)->prefab.get();
    EXPECT_EQ(troopTemplate, Resources::Load("Prefabs/Army/" + troop->Name + "_1"));
    EXPECT_EQ(hallTemplate, Resources::Load("Prefabs/Building/" + hall->Name + "_1"));
    // Two null pointers would also have compared equal above, so this shows that real templates
    // were found.
    ASSERT_TRUE(troopTemplate && hallTemplate);
    EXPECT_EQ(troopTemplate->name(), troop->Name + "_1");
}
