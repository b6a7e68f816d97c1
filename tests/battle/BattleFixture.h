#pragma once
// A headless battle for tests: the town fixture's engine and folder plus a physics world, the
// battle scene as the game builds it (raid mode, seeded), and helpers to write a small town
// file and to place troops and buildings by hand.
#include <sstream>

#include "battle/BEHealth.h"
#include "battle/BEUnit.h"
#include "battle/BEUnitManager.h"
#include "battle/BattleScene.h"
#include "battle/BattleTown.h"
#include "battle/SceneBattle.h"
#include "definitions/PrefKeys.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/TownFixture.h"

namespace hw::test {

class BattleTest : public TownTest {
  protected:
    void SetUp() override {
        TownTest::SetUp();
        physics_ = std::make_unique<PhysicsWorld>();
        engine_->AddSystem(physics_.get());
    }
    void TearDown() override {
        engine_->RemoveSystem(physics_.get());
        TownTest::TearDown();
        physics_.reset();
    }

    struct Placed {
        int type, level, x, y;
    };
    // A town file with these buildings and amounts of Gold and Elixir.
    void WriteTown(const std::vector<Placed>& buildings, double gold = 0, double elixir = 0) {
        std::ostringstream s;
        s << "<?xml version=\"1.0\"?>\n<Map>\n  <ConfigVersion value=\"1\"/>\n"
          << "  <Gold value=\"" << gold << "\"/>\n  <Elixir value=\"" << elixir << "\"/>\n";
        for (const Placed& b : buildings)
            s << "  <Building Type=\"" << b.type << "\" Level=\"" << b.level << "\" TilePosX=\""
              << b.x << "\" TilePosY=\"" << b.y << "\"/>\n";
        s << "</Map>\n";
        WriteFile(ConfigPath(), s.str());
    }

    // The attacker's own town file: 900 Gold, 800 Elixir, 40 medals, a town hall of
    // `hallLevel` and two camps holding `camp1` and `camp2` (troops per type).
    void WritePlayerTown(int hallLevel, const std::string& camp1, const std::string& camp2) {
        std::ostringstream s;
        s << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Map>\n"
          << "  <ConfigVersion value=\"1\" />\n  <Gold value=\"900\" />\n"
          << "  <Elixir value=\"800\" />\n  <emtiyaz value=\"40\" />\n"
          << "  <Building Type=\"0\" Level=\"" << hallLevel
          << "\" TilePosX=\"14\" TilePosY=\"14\" />\n";
        int y = 2;
        for (const std::string* camp : {&camp1, &camp2}) {
            s << "  <Building Type=\"8\" Level=\"1\" TilePosX=\"2\" TilePosY=\"" << y
              << "\"><Unit value=\"" << *camp << "\" /></Building>\n";
            y += 6;
        }
        s << "</Map>\n";
        WriteFile(ConfigPath(), s.str());
    }

    // The raid scene on the town file, with its first frame run.
    SceneBattle* StartRaid(std::uint64_t seed = 7, int townLevel = 3) {
        prefs::aitype.Set(0);
        prefs::townlevel.Set(townLevel);
        BattleSceneOptions o;
        o.display = false;
        o.seed = seed;
        battle_ = BuildBattleScene(o);
        EXPECT_NE(battle_, nullptr);
        Step(0.02f);
        return battle_;
    }

    // A battle field with no raiders and no town file: for placing things by hand.
    SceneBattle* StartEmptyField() {
        SceneBattle* b = StartRaid();
        if (auto* raiders = GameObject::Find("aiattacker")) GameObject::Destroy(raiders);
        BEUnitManager::instance->RemoveAll();
        Step(0.02f);
        return b;
    }

    // A building on the field at tile (x, z), its corner, as the raid's set-up would make it.
    Building* Place(int type, int level, int x, int z) {
        Building* b = Ground().BuildingAdd(type, level);
        b->Move(x, z);
        b->Land(true, false);
        battletown::Prepare(*b);
        if (b->bt && b->bt->Category != TargetType::Deco && b->bt->Category != TargetType::Wall)
            battle_->Buildings.push_back(b);
        battle_->firstBuildingCount = static_cast<int>(battle_->Buildings.size());
        return b;
    }

    // A troop of `type` at a ground point; with `ready` it has landed already.
    BEUnit* Drop(int type, Vec3 at, bool ready = true) {
        BEUnit* u = BEUnitManager::instance->Add(0, type, 1, at, math::Identity());
        for (int i = 0; u && ready && !u->isunitReady && i < 40; ++i) Steps(1);
        return u;
    }
    static Vec3 At(Building* b) { return b->transform().position(); }
    static BEHealth* HealthOf(Building* b) {
        return b->goCenter ? b->goCenter->GetComponent<BEHealth>() : nullptr;
    }

    // A new program for the next case of a table.
    void Fresh() {
        engine_->RemoveSystem(physics_.get());
        engine_.reset();
        physics_ = std::make_unique<PhysicsWorld>();
        engine_ = std::make_unique<Engine>();
        engine_->AddSystem(physics_.get());
        battle_ = nullptr;
    }

    // Battle steps of 0.02 s, one per frame.
    void Steps(int n) { Step(0.02f, n); }

    // A finger straight above a ground point, and a tap there as the camera reports it.
    static Ray Down(Vec3 at) { return Ray{at + Vec3(0, 10, 0), Vec3(0, -1, 0)}; }
    void Tap(Vec3 at) {
        battle_->OnTouchDown(Down(at));
        battle_->OnTouchUp(Down(at));
        battle_->OnTouch(Down(at));
        Steps(1);
    }

    std::unique_ptr<PhysicsWorld> physics_;
    SceneBattle* battle_ = nullptr;
};

}  // namespace hw::test
