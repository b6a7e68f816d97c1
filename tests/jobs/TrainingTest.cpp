// The training queue and army camps: troops trained in order with the leftover time flowing on,
// only as far as camps have room, walking to their places; camps and queues saved and loaded,
// with an unfinished battle's losses spread over the camps.
#include <gtest/gtest.h>

#include "JobsFixture.h"
#include "definitions/PrefKeys.h"
#include "platform/core/GameObject.h"
#include "platform/io/PlayerPrefs.h"

using namespace hw;

namespace {

class TrainingTest : public test::JobsTest {
  protected:
    static std::string Camp(int x, int y, const std::string& units, int level = 1) {
        return B(8, level, x, y, "", "<Unit value=\"" + units + "\" />");
    }
    static int Figures(Building* camp, int type) {
        int n = 0;
        for (auto& r : camp->Troops[static_cast<std::size_t>(type)])
            if (r) ++n;
        return n;
    }
};

// The troop counters are set afresh by every scene, so a trained troop writes the town alone:
// a barracks at work must not rewrite (and flush) the preference file for every troop.
TEST_F(TrainingTest, ATrainedTroopWritesTheTownButNotThePreferences) {
    ASSERT_TRUE(StartWith(B(7, 1, 4, 20) + Camp(20, 20, "0,0,0,0,0,0,0,0,0,0")));
    Step(1.5f);  // the save a load asks for after a second
    Building* yard = At(7, {4, 20});
    ASSERT_TRUE(yard->UnitGenAdd(0, 1));
    const std::string prefsBefore = ReadFile(Doc("prefs.xml"));
    Step(25.0f);
    EXPECT_EQ(prefs::unit(0).Get(), 1);
    EXPECT_NE(ReadFile(ConfigPath()).find(R"(<Unit value="1,0,0,0,0,0,0,0,0,0" />)"),
              std::string::npos);
    EXPECT_EQ(ReadFile(Doc("prefs.xml")), prefsBefore);
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());

    // A key that does matter still goes out with the next save, the counters with it.
    prefs::xtime.Set(2);
    Town().Save();
    Step();
    const std::string prefsAfter = ReadFile(Doc("prefs.xml"));
    EXPECT_NE(prefsAfter.find(R"(key="xtime" value="2")"), std::string::npos);
    EXPECT_NE(prefsAfter.find(R"(key="unit_0" value="1")"), std::string::npos);
}

TEST_F(TrainingTest, ThreeTroopsOfTwentySecondsAfterFortyFiveSeconds) {
    ASSERT_TRUE(StartWith(B(7, 1, 4, 20) + Camp(20, 20, "0,0,0,0,0,0,0,0,0,0")));
    Building* yard = At(7, {4, 20});
    Building* camp = At(8, {20, 20});
    ASSERT_TRUE(yard->UnitGenAdd(0, 3));
    EXPECT_EQ(yard->UnitGenHousingSpaceTotal, 3);
    Step(45.0f);
    EXPECT_EQ(camp->GetUnitCount(0), 2);
    EXPECT_EQ(Figures(camp, 0), 2);
    ASSERT_EQ(yard->queUnitGen.size(), 1u);
    EXPECT_EQ(yard->queUnitGen.front().Count, 1);
    EXPECT_FLOAT_EQ(yard->queUnitGen.front().timeLeft, 15);
    EXPECT_FLOAT_EQ(yard->UnitGenTimeLeftTotal(), 15);
    EXPECT_EQ(yard->UnitGenHousingSpaceTotal, 1);
    EXPECT_EQ(Units().GetLiveUnitCount(), 2);
    EXPECT_EQ(prefs::unit(0).Get(), 2);
    const std::string file = ReadFile(ConfigPath());
    EXPECT_NE(file.find(R"(<Unit value="2,0,0,0,0,0,0,0,0,0" />)"), std::string::npos);
    EXPECT_NE(file.find(R"(<GenQue unitID="0" Count="1" timeLeft="15" />)"), std::string::npos);

    // The new troops walk from the barracks to places 0 and 1, facing where they go.
    BEUnit* first = camp->Troops[0][0].get();
    BEUnit* second = camp->Troops[0][1].get();
    EXPECT_EQ(first->goTarget.get(), camp->GetUnitOffset(0));
    EXPECT_EQ(second->goTarget.get(), camp->GetUnitOffset(1));
    EXPECT_NE(camp->GetUnitOffset(0), camp->GetUnitOffset(1));
    Step(0.1f);
    Vec3 to = first->goTarget->transform().position() - first->transform().position();
    EXPECT_GT(glm::dot(first->transform().forward(), glm::normalize(Vec3(to.x, 0, to.z))), 0.99f);
    Step(0.25f, 40);
    for (BEUnit* u : {first, second}) {
        Vec3 d = u->goTarget->transform().position() - u->transform().position();
        EXPECT_LE(glm::length(Vec2(d.x, d.z)), 0.1f);
        EXPECT_EQ(u->currState, uState::attacking);  // arrived
    }
}

TEST_F(TrainingTest, WithoutCampRoomNothingTrainsAndTheTroopWaits) {
    ASSERT_TRUE(StartWith(B(7, 1, 4, 20) + Camp(20, 20, "20,0,0,0,0,0,0,0,0,0")));
    Building* yard = At(7, {4, 20});
    ASSERT_TRUE(yard->UnitGenAdd(0, 3));
    Step(100.0f);
    EXPECT_EQ(yard->queUnitGen.front().Count, 3);
    EXPECT_FLOAT_EQ(yard->queUnitGen.front().timeLeft, 20);
    EXPECT_EQ(At(8, {20, 20})->GetUnitCount(0), 20);
}

TEST_F(TrainingTest, LeftoverTimeFlowsToTheNextEntryInOneStep) {
    ASSERT_TRUE(StartWith(B(7, 1, 4, 20) + Camp(20, 20, "0,0,0,0,0,0,0,0,0,0")));
    Building* yard = At(7, {4, 20});
    TBDatabase::GetArmyType(0)->TrainingTime = 10;
    ASSERT_TRUE(yard->UnitGenAdd(0, 2));
    ASSERT_TRUE(yard->UnitGenAdd(2, 1));  // 30 s
    ASSERT_EQ(yard->queUnitGen.size(), 2u);
    Step(25.0f);
    EXPECT_EQ(At(8, {20, 20})->GetUnitCount(0), 2);
    EXPECT_EQ(At(8, {20, 20})->GetUnitCount(2), 0);
    ASSERT_EQ(yard->queUnitGen.size(), 1u);
    EXPECT_EQ(yard->queUnitGen.front().unitID, 2);
    EXPECT_FLOAT_EQ(yard->queUnitGen.front().timeLeft, 25);
}

TEST_F(TrainingTest, TheQueueRefusesOnlyOnceItsQueuedSpaceReachesTheMaximum) {
    ASSERT_TRUE(StartWith(B(7, 1, 4, 20) + B(7, 1, 10, 20)));
    Building* full = At(7, {4, 20});
    ASSERT_TRUE(full->UnitGenAdd(0, 20));  // TrainingQueueMax 20
    EXPECT_EQ(full->UnitGenAdd(1, 1), nullptr);
    EXPECT_EQ(full->UnitGenAdd(0, 1), nullptr);
    EXPECT_EQ(full->queUnitGen.size(), 1u);
    Building* almost = At(7, {10, 20});
    ASSERT_TRUE(almost->UnitGenAdd(0, 19));
    GenQueItem* brute = almost->UnitGenAdd(3, 1);  // housing space 5
    ASSERT_TRUE(brute);
    EXPECT_EQ(almost->UnitGenHousingSpaceTotal, 24);
    EXPECT_EQ(almost->UnitGenAdd(0, 1), nullptr);
    // Lowered again, the queue takes more, on the entry of the type.
    almost->UnitGenRemove(3, 1);
    EXPECT_EQ(almost->UnitGenHousingSpaceTotal, 19);
    EXPECT_EQ(almost->UnitGenAdd(0, 1), &almost->queUnitGen.front());
    EXPECT_EQ(almost->queUnitGen.front().Count, 20);
    // The emptied entry leaves the queue on the next step.
    Step();
    EXPECT_EQ(almost->queUnitGen.size(), 1u);
}

TEST_F(TrainingTest, ClosedGameTrainsAsFarAsTheCampsAllow) {
    ASSERT_TRUE(StartWith(B(7, 1, 4, 20, "", R"(<GenQue unitID="0" Count="20" timeLeft="7" />)") +
                              Camp(20, 20, "15,0,0,0,0,0,0,0,0,0"),
                          86400));
    Building* yard = At(7, {4, 20});
    Building* camp = At(8, {20, 20});
    EXPECT_EQ(camp->GetUnitCount(0), 20);
    EXPECT_EQ(Figures(camp, 0), 20);
    ASSERT_EQ(yard->queUnitGen.size(), 1u);
    EXPECT_EQ(yard->queUnitGen.front().Count, 15);
    EXPECT_FLOAT_EQ(yard->queUnitGen.front().timeLeft, 20);
}

TEST_F(TrainingTest, CampsAndQueuesComeBackFromTheFileWithLossesSpreadOverTheCamps) {
    prefs::gameKilled.Set("0/0/0/4,1,0,0,0,0,0,0,0,0");
    // The second queue entry does not fit any more (the queue is full): it is dropped.
    ASSERT_TRUE(StartWith(
        Camp(20, 20, "3,0,2,0,0,0,0,0,0,0") + Camp(26, 20, "2,1,0,0,0,0,0,0,0,0") +
        B(7, 1, 4, 20, "",
          R"(<GenQue unitID="0" Count="20" timeLeft="7" /><GenQue unitID="1" Count="2" timeLeft="5" />)")));
    Building* a = At(8, {20, 20});
    Building* b = At(8, {26, 20});
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetUnitCount(0), 0);
    EXPECT_EQ(a->GetUnitCount(2), 2);
    EXPECT_EQ(b->GetUnitCount(0), 1);
    EXPECT_EQ(b->GetUnitCount(1), 0);
    ASSERT_TRUE(SceneTown::casualtis);
    EXPECT_EQ((*SceneTown::casualtis)[0], 0);
    EXPECT_EQ((*SceneTown::casualtis)[1], 0);
    // Troops stand at places 0, 1 … in type order, facing the identity rotation.
    ASSERT_EQ(Figures(a, 2), 2);
    for (int i = 0; i < 2; ++i) {
        BEUnit* u = a->Troops[2][static_cast<std::size_t>(i)].get();
        GameObject* place = a->GetUnitOffset(i);
        EXPECT_EQ(u->goTarget.get(), place);
        EXPECT_LT(glm::length(u->transform().position() - place->transform().position()), 1e-3f);
        EXPECT_EQ(u->Type, 2);
        EXPECT_EQ(u->Level, 1);
    }
    EXPECT_EQ(Figures(b, 0), 1);
    EXPECT_EQ(b->Troops[0][0]->goTarget.get(), b->GetUnitOffset(0));
    Building* yard = At(7, {4, 20});
    ASSERT_EQ(yard->queUnitGen.size(), 1u);
    EXPECT_EQ(yard->queUnitGen.front().Count, 20);
    EXPECT_NEAR(yard->queUnitGen.front().timeLeft, 7, 0.05f);  // less the first frame
    Town().SaveNow();
    const std::string file = ReadFile(ConfigPath());
    EXPECT_NE(file.find(R"(<Unit value="0,0,2,0,0,0,0,0,0,0" />)"), std::string::npos);
    EXPECT_NE(file.find(R"(<Unit value="1,0,0,0,0,0,0,0,0,0" />)"), std::string::npos);
    EXPECT_EQ(file.find(R"(unitID="1")"), std::string::npos);

    // Moving a camp sends its troops to the new places.
    a->Land(false, false);
    a->Move(0, 0);
    a->Land(true, false);
    ASSERT_TRUE(a->Landed);
    EXPECT_EQ(a->Troops[2][0]->goTarget.get(), a->GetUnitOffset(0));
    EXPECT_EQ(a->Troops[2][0]->currState, uState::chase);
}

TEST_F(TrainingTest, TheUnitRegisterCountsLiveTroopsByType) {
    ASSERT_TRUE(StartWith(""));
    BEUnitManager& units = Units();
    BEUnit* u = units.Add(0, 3, 2, Vec3(1, 0, 2), math::Identity());
    ASSERT_TRUE(u);
    EXPECT_EQ(u->Type, 3);
    EXPECT_EQ(u->Level, 2);
    EXPECT_EQ(u->def, TBDatabase::GetArmyDef(3, 2));
    EXPECT_FLOAT_EQ(u->moveSpeed, 2);  // the Brute's
    EXPECT_FLOAT_EQ(u->AttackRange, 3);
    EXPECT_EQ(u->gameObject()->tag(), "Unit");
    EXPECT_FALSE(u->rb);
    EXPECT_EQ(units.Add(16, 0, 1, Vec3(0), math::Identity()), nullptr);
    EXPECT_EQ(units.Add(0, 0, 9, Vec3(0), math::Identity()), nullptr);
    units.Add(0, 3, 1, Vec3(0), math::Identity());
    units.Add(0, 8, 1, Vec3(0), math::Identity());
    EXPECT_EQ(units.GetLiveUnitCount(), 3);
    EXPECT_EQ(prefs::unit(3).Get(), 2);
    GameObject::Destroy(u->gameObject());
    Step();
    EXPECT_EQ(units.GetLiveUnitCount(), 2);
    EXPECT_EQ(prefs::unit(3).Get(), 1);
    units.RemoveAll();
    EXPECT_EQ(units.GetLiveUnitCount(), 0);
    Step();
    EXPECT_EQ(prefs::unit(3).Get(), 0);
    EXPECT_EQ(prefs::unit(8).Get(), 0);

    // Every troop type and level has a template; the flying ones are drawn raised.
    for (int t = 0; t < TBDatabase::GetArmyTypeCount(); ++t) {
        ArmyType* at = TBDatabase::GetArmyType(t);
        for (int level = 1; level <= static_cast<int>(at->Defs.size()); ++level) {
            const GameObject* prefab = at->GetDefine(level)->prefab.get();
            ASSERT_TRUE(prefab) << at->Name << " " << level;
            BEUnit* unit = prefab->GetComponent<BEUnit>();
            ASSERT_TRUE(unit) << at->Name;
            const bool air = at->Name == "Drake" || at->Name == "Glider";
            EXPECT_EQ(unit->eMovType, air ? MovType::Air : MovType::Ground) << at->Name;
            GameObject* body = prefab->FindChild("Figure/Body");
            ASSERT_TRUE(body) << at->Name;
            EXPECT_EQ(body->transform().localPosition().y > 0.5f, air) << at->Name;
        }
    }
}

}  // namespace
