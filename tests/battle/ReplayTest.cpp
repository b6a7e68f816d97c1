// Replays: an attack with drops, a held drop and both items is kept as a file and plays back,
// at another frame rate, to the same outcome and state hash without changing the town; files
// that do not read or come from other definitions are refused; only the last ten are kept.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "BattleFixture.h"
#include "battle/BattleButton.h"
#include "battle/BattleReplay.h"
#include "opponents/VorganAttackSkip.h"
#include "platform/io/Files.h"
#include "platform/io/PlayerPrefs.h"

using namespace hw;
using hw::test::BattleTest;

namespace {

class ReplayTest : public BattleTest {
  protected:
    void SetUp() override {
        BattleTest::SetUp();
        BattleReplay::lastWritten.clear();
    }
    void WritePlayerTown() { BattleTest::WritePlayerTown(3, "6,4,3,2", "2,2,0,0,2,2"); }
    SceneBattle* Begin(std::shared_ptr<const BattleReplay> replay = nullptr) {
        prefs::aitype.Set(1);
        prefs::townlevel.Set(3);
        prefs::maxcapacity.Set(20000);
        prefs::warcost.Set(100);
        prefs::towngold.Set(900);
        BattleSceneOptions o;
        o.display = false;
        o.seed = 31;
        o.replay = std::move(replay);
        battle_ = BuildBattleScene(o);
        EXPECT_NE(battle_, nullptr);
        Step(0.02f);
        return battle_;
    }
    std::vector<std::string> Kept() { return Files::List(Doc(BattleReplay::kFolder), "*.xml"); }

    // A battle as a player fights it: taps of several troop types, a held drop that follows
    // the finger, the multi-missile and the bomb, and the retreat.
    void Fight(SceneBattle* b) {
        Steps(100);
        const Vec3 edge{-21, 0, -6};
        for (int i = 0; i < 4; ++i) Tap(edge + Vec3(0, 0, 1.7f * static_cast<float>(i)));
        b->Input(BattleInput::Kind::SelectUnit, 2);
        Steps(1);
        Tap(Vec3(-6, 0, -21));
        Tap(Vec3(-4.5f, 0, -21.3f));
        b->OnTouchDown(Down(Vec3(21, 0, 4)));
        b->OnLongPress(Down(Vec3(21, 0, 4)));
        Steps(20);
        b->OnDrag(Down(Vec3(21, 0, -3.25f)));
        Steps(30);
        b->OnTouchUp(Down(Vec3(21, 0, -3.25f)));
        Steps(150);
        b->Input(BattleInput::Kind::SelectItem, 1);
        Steps(1);
        Tap(Vec3(0.3f, 0, -0.4f));
        Steps(200);
        b->Input(BattleInput::Kind::SelectItem, 0);
        Steps(1);
        Tap(Vec3(2, 0, 1));
        Steps(1200);
        b->OnButtonRetreat();
        b->OnButtonRetreat();
        Steps(2);
    }
    // The preferences a battle could hand to the town.
    std::string TownKeys() {
        return std::to_string(prefs::mineswar.Get()) + "/" +
               std::to_string(prefs::heattacked.Get()) + "/" +
               std::to_string(prefs::aiattacked.Get()) + "/" + std::to_string(prefs::AddGem.Get()) +
               "/" + prefs::gameKilled.Get() + "/" + std::to_string(prefs::vorgan_attack.Get()) +
               "/" + std::to_string(prefs::deftimer.Has());
    }
};

}  // namespace

TEST_F(ReplayTest, AnAttackReplaysToTheSameOutcomeAndLeavesTheTownAsItWas) {
    WritePlayerTown();
    SceneBattle* b = Begin();
    Fight(b);
    ASSERT_TRUE(b->GameEnd);
    EXPECT_GT(b->outcome.percent, 0) << "the fight did something";
    EXPECT_GE(b->recordedInputs.size(), 12u);
    const BattleOutcome fought = b->outcome;
    ASSERT_FALSE(BattleReplay::lastWritten.empty());
    ASSERT_EQ(Kept().size(), 1u);

    std::string error;
    std::shared_ptr<const BattleReplay> replay =
        BattleReplay::Read(BattleReplay::lastWritten, error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(*replay->outcome, fought);
    EXPECT_FALSE(replay->raid);
    EXPECT_EQ(replay->townLevel, 3);
    EXPECT_EQ(replay->camps, (std::vector<int>{8, 6, 3, 2, 2, 2, 0, 0, 0, 0}));

    // The town and the preferences as the battle left them; the replay must change neither.
    const std::string town = ReadFile(ConfigPath());
    EXPECT_FLOAT_EQ(prefs::mineswar.Get(), 100) << "the battle paid its war cost";
    prefs::heattacked.Set(0);
    const std::string keys = TownKeys();

    Fresh();
    b = Begin(replay);
    EXPECT_TRUE(b->replaying());
    for (int i = 0; i < 3000 && !b->GameEnd; ++i) Step(1.0f / 60);  // not the recording's rate
    ASSERT_TRUE(b->GameEnd);
    EXPECT_EQ(b->outcome, fought) << b->outcome.Describe() << " vs " << fought.Describe();
    Steps(100);
    EXPECT_EQ(ReadFile(ConfigPath()), town);
    EXPECT_EQ(TownKeys(), keys) << "no war cost, raid timer, Gem bonus or record";
    EXPECT_EQ(Kept().size(), 1u) << "watching is not kept as a battle of its own";
}

TEST_F(ReplayTest, AFileThatDoesNotReadOrComesFromOtherDefinitionsIsRefused) {
    BattleReplay good;
    good.id = "5@100";
    good.seed = 5;
    good.townLevel = 2;
    good.definitions = BattleReplay::DefinitionsHash();
    auto town = std::make_shared<pugi::xml_document>();
    town->append_child("Map");
    good.town = town;
    good.outcome = BattleOutcome{};
    const std::string path = good.Write(docs_);
    ASSERT_FALSE(path.empty());
    std::string error;
    ASSERT_TRUE(BattleReplay::Read(path, error)) << error;

    const std::string text = ReadFile(path);
    auto with = [&](const std::string& from, const std::string& to) {
        std::string t = text;
        const std::size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? t : t.replace(at, from.size(), to);
    };
    struct Case {
        std::string text, message;
        bool otherDefinitions = false;
    };
    const Case cases[] = {
        {text.substr(0, text.size() / 2), "not well-formed"},
        {"<?xml version=\"1.0\"?><Reply version=\"1\"/>", "not <Replay>"},
        {with("version=\"1\" id", "version=\"2\" id"), "version 2"},
        {with("mode=\"attack\"", "mode=\"siege\""), "neither attack nor raid"},
        {with("townlevel=\"2\"", "townlevel=\"9\""), "townlevel '9'"},
        {with("<Outcome", "<Outcom"), "not a recorded battle"},
        {with("definitions=\"", "definitions=\"0"), "other game definitions", true},
    };
    for (const Case& c : cases) {
        WriteFile(path, c.text);
        bool other = false;
        error.clear();
        EXPECT_EQ(BattleReplay::Read(path, error, &other), nullptr) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(other, c.otherDefinitions) << c.message;
    }
    // The Replay button on such a file plays nothing and stays in the result.
    BattleReplay::lastWritten = path;
    EXPECT_FALSE(SceneBattle::ReplayLast());
    EXPECT_EQ(BattleReplay::TakePending(), nullptr);

    // Nothing the reader would refuse is written.
    BattleReplay bad = good;
    bad.id = "6@101";
    bad.inputs.push_back({BattleInput::Kind::Drop, -1, Vec3(NAN, 0, 0), 3});
    EXPECT_TRUE(bad.Write(docs_).empty());
    bad.inputs.clear();
    bad.id = "../../Config";  // a name must come from a battle's id
    EXPECT_TRUE(bad.Write(docs_).empty());
    EXPECT_EQ(Kept().size(), 1u);
}

TEST_F(ReplayTest, OnlyTheLastTenAreKept) {
    Files::MakeFolders(Doc(BattleReplay::kFolder));
    WriteFile(Doc(BattleReplay::kFolder) + "/notes.xml", "<mine/>");  // not ours: left alone
    BattleReplay r;
    r.seed = 1;
    for (int i = 0; i < 12; ++i) {
        r.id = std::to_string(40 - i) + "@" + std::to_string(99990 + i);  // across a digit
        ASSERT_FALSE(r.Write(docs_).empty());
    }
    std::vector<std::string> names;
    for (const std::string& p : Kept()) names.push_back(std::filesystem::path(p).filename());
    ASSERT_EQ(names.size(), 11u);
    EXPECT_EQ(names.front(), "000000000099992-38.xml") << "the two oldest are gone";
    EXPECT_EQ(names[9], "000000000100001-29.xml");
    EXPECT_EQ(names.back(), "notes.xml");
}

TEST_F(ReplayTest, ARaidReplaysOnTheTownAsItStoodThenWithItsSkip) {
    WriteFile(ConfigPath(), ReadFile(std::string(HW_TEST_DATA) + "/RaidTown.xml"));
    prefs::vorgan_attack.Set(1);
    SceneBattle* b = StartRaid(9, 4);
    Steps(50 * 12);
    ASSERT_TRUE(b->InGame);
    GameObject::Find("VorganAttackSkip")->GetComponent<VorganAttackSkip>()->EndAttack();
    Steps(2);
    ASSERT_TRUE(b->GameEnd);
    ASSERT_TRUE(b->snapshot.skipped);
    const BattleOutcome raided = b->outcome;
    std::string error;
    std::shared_ptr<const BattleReplay> replay =
        BattleReplay::Read(BattleReplay::lastWritten, error);
    ASSERT_TRUE(replay) << error;
    EXPECT_TRUE(replay->raid);
    EXPECT_EQ(replay->townLevel, 4);

    // The town has changed since (the raid's losses, and more): the replay plays the old one.
    WriteTown({{0, 1, 14, 14}}, 5, 5);
    const std::string town = ReadFile(ConfigPath());
    prefs::vorgan_attack.Set(0);
    Fresh();
    BattleSceneOptions o;
    o.display = false;
    o.replay = replay;
    b = battle_ = BuildBattleScene(o);
    for (int i = 0; i < 2000 && !b->GameEnd; ++i) Step(0.04f);  // two steps a frame
    ASSERT_TRUE(b->GameEnd);
    EXPECT_EQ(b->outcome, raided) << b->outcome.Describe() << " vs " << raided.Describe();
    EXPECT_TRUE(b->snapshot.skipped) << "the recorded skip, not the announcement";
    EXPECT_EQ(ReadFile(ConfigPath()), town);
}

// An attack kept by an earlier build must still end exactly as it did: any change to how a
// battle steps shows here. After a change of the definitions or templates it cannot play the
// same and is skipped; record it again then with
//   HW_KEEP_ATTACK=$PWD/tests/battle/data/KeptAttack.xml build-test/test_battle
//     --gtest_filter='ReplayTest.AnAttackKeptBefore*'
TEST_F(ReplayTest, AnAttackKeptBeforeStillEndsAsItDid) {
    if (const char* keep = std::getenv("HW_KEEP_ATTACK")) {
        WritePlayerTown();
        Fight(Begin());
        ASSERT_FALSE(BattleReplay::lastWritten.empty());
        WriteFile(keep, ReadFile(BattleReplay::lastWritten));
        GTEST_SKIP() << "kept the attack in " << keep;
    }
    std::string error;
    bool otherDefinitions = false;
    std::shared_ptr<const BattleReplay> kept =
        BattleReplay::Read(std::string(HW_TEST_DATA) + "/KeptAttack.xml", error, &otherDefinitions);
    if (otherDefinitions) GTEST_SKIP() << error << "; record it again (see the test)";
    ASSERT_TRUE(kept) << error;
    SceneBattle* b = Begin(kept);
    for (int i = 0; i < 3000 && !b->GameEnd; ++i) Step(0.02f);
    ASSERT_TRUE(b->GameEnd);
    EXPECT_EQ(b->outcome, *kept->outcome)
        << b->outcome.Describe() << " vs " << kept->outcome->Describe();
}
