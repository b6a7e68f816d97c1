// The battle is heard: every kind of shot makes its sound as it leaves, what it sets off where
// it lands makes its own, and a falling building or wall is heard going down. Shots come from
// the pool, so the second of a kind is heard like the first.
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "battle/BEWeapon.h"
#include "flow/audioManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"

namespace hw::test {
namespace {

constexpr int kSpearman = 0, kHall = 0, kWall = 2;

class BattleSoundTest : public BattleTest {
  protected:
    void SetUp() override {
        BattleTest::SetUp();
        Listen();
    }
    void TearDown() override {
        Deafen();
        BattleTest::TearDown();
    }
    void Listen() {
        audio_ = std::make_unique<AudioSystem>(
            AudioSystem::Options{.device = AudioSystem::Device::Null});
        engine_->AddSystem(audio_.get());
    }
    void Deafen() {
        if (engine_ && audio_) engine_->RemoveSystem(audio_.get());
        audio_.reset();
    }
    // An empty field with the battle's sounds.
    void Field() {
        StartEmptyField();
        audioManager::CreateInScene();
        Steps(1);
    }
    int Plays(const char* name) const { return audio_->playCount(name); }

    std::unique_ptr<AudioSystem> audio_;
};

TEST_F(BattleSoundTest, EveryShotIsHeardAsItLeavesAndWhereItLands) {
    struct Case {
        const char* shot;
        const char* fired;  // heard as it leaves
        const char* lands;  // heard where it hits, or none
    } cases[] = {
        {"Cannonball", "shotCannon", "hit"},
        {"Arrow", "shotArrow", nullptr},
        {"Bolt", "shotArrow", "hit"},
        {"Stone", "shotArrow", "hit"},
        {"Bomb", nullptr, "explosion"},
        {"Fireball", "flame", "explosion"},
        {"Beam", "laser", "hit"},
        {"Strike", nullptr, "hit"},
        {"Flame", "flame", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        Field();
        BEUnit* target = Drop(kSpearman, Vec3(4, 0, 0), false);
        target->Health->health = target->Health->maxHealth = 100000;
        GameObject* gun = GameObject::Create("Gun");
        gun->transform().setPosition(Vec3(0, 0.3f, 0));
        gun->transform().setRotation(math::LookRotation(Vec3(1, 0, 0)));
        BEWeapon* w = gun->AddComponent<BEWeapon>();
        w->bulletPrefab = std::string("Prefabs/Battle/Shots/") + c.shot;
        w->damage = 1;
        w->frequency = 2;  // a shot every half second
        w->goTarget = target->gameObject();
        const int fired = c.fired ? Plays(c.fired) : 0;
        const int lands = c.lands ? Plays(c.lands) : 0;
        w->Step(0.02f);
        ASSERT_EQ(w->shotsFired, 1);
        if (c.fired) {
            EXPECT_EQ(Plays(c.fired), fired + 1);
        }
        Steps(90);  // the weapon goes on firing on the battle's steps
        if (c.lands) {
            EXPECT_GE(Plays(c.lands), lands + 1) << "where it lands";
        }
        if (c.fired) {
            // One flame burns on while its weapon aims; shots come and go, from the pool.
            const bool flame = std::string(c.shot) == "Flame";
            EXPECT_GE(w->shotsFired, flame ? 1 : 2);
            const int expected = flame ? 1 : w->shotsFired;
            EXPECT_EQ(Plays(c.fired) - fired, expected);
        }
        Deafen();
        Fresh();
        Listen();
    }
}

TEST_F(BattleSoundTest, AFallingBuildingOrWallIsHeard) {
    struct Case {
        int type, x;
        const char* sound;
    } cases[] = {{kHall, 4, "explosion"}, {kWall, 10, "buildingDestroyed"}};
    Field();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound);
        Building* b = Place(c.type, 1, c.x, 4);
        BEHealth* h = HealthOf(b);
        ASSERT_NE(h, nullptr);
        const int before = Plays(c.sound);
        Steps(1);
        EXPECT_EQ(Plays(c.sound), before) << "standing, it is silent";
        h->OnDamage(h->maxHealth + 1, Vec3(1, 0, 0));
        Steps(5);
        EXPECT_EQ(Plays(c.sound), before + 1);
    }
}

// The battle's music makes way for the tune of its end instead of playing on under it.
TEST_F(BattleSoundTest, TheBattleMusicMakesWayForTheEndTune) {
    SceneBattle* b = StartRaid();
    audioManager::CreateInScene();
    Steps(1);
    audioManager::play("musicBattle");
    Steps(200);  // the raid has begun
    audioData* music = audioManager::ins->Find("musicBattle");
    ASSERT_TRUE(music && music->source);
    ASSERT_TRUE(b->InGame);
    EXPECT_TRUE(music->source->isPlaying());
    b->Input(BattleInput::Kind::Retreat, 1);  // skipped: the raid ends as a defeat
    Steps(150);                               // the result 1 s on, its tune 1 s later
    EXPECT_TRUE(b->GameEnd);
    EXPECT_EQ(Plays("musicDefeat"), 1);
    EXPECT_FALSE(music->source->isPlaying()) << "the battle's loop plays on under the tune";
}

}  // namespace
}  // namespace hw::test
