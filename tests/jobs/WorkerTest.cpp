// Builder workers: one per hut, seated on running jobs at load, turning before they walk in a
// straight line, and free again the frame after their building's job ends.
#include <gtest/gtest.h>

#include <cmath>

#include "JobsFixture.h"
#include "platform/core/GameObject.h"

using namespace hw;

namespace {

class WorkerTest : public test::JobsTest {
  protected:
    static float Degrees(const Vec3& a, const Vec3& b) {
        float c = glm::dot(glm::normalize(a), glm::normalize(b));
        return std::acos(std::clamp(c, -1.0f, 1.0f)) * 180.0f / math::kPi;
    }
    static Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }
};

TEST_F(WorkerTest, OneWorkerPerHutSeatedOnRunningJobsAndFreedTheFrameAfterTheJobEnds) {
    ASSERT_TRUE(StartWith(
        B(1, 1, 4, 4) + B(1, 1, 4, 8) +
        B(3, 2, 20, 8,
          R"(InUpgrade="True" UpgradeCompleted="False" UpgradeTimeLeft="3" Production="0")") +
        B(10, 1, 26, 26,
          R"(InUpgrade="True" UpgradeCompleted="False" UpgradeTimeLeft="40" Production="0" stufChild="2")")));
    BEWorkerManager& pool = Workers();
    ASSERT_EQ(pool.Workers.size(), 2u);
    EXPECT_EQ(pool.AStar.width, 64);
    EXPECT_EQ(pool.AStar.height, 64);
    Vec3 corner = pool.AStar.GetTilePos(0, 0);
    EXPECT_FLOAT_EQ(corner.x, -15.75f);
    EXPECT_FLOAT_EQ(corner.z, -15.75f);
    EXPECT_FALSE(pool.WorkerAvailable());
    EXPECT_EQ(pool.GetAvailableWorkerCount(), 0);

    // Each worker starts on its building's corner point instead of walking from afar.
    Building* quarry = At(3, {20, 8});
    ASSERT_TRUE(quarry);
    BEWorker* onQuarry = nullptr;
    for (auto& w : pool.Workers)
        if (w->WorkBuilding.get() == quarry) onQuarry = w.get();
    ASSERT_TRUE(onQuarry);
    Vec3 quarryCorner = pool.AStar.GetTilePos(40, 16);
    EXPECT_LT(glm::length(onQuarry->transform().position() - quarryCorner), 0.1f);

    // The upgrade runs out; its worker is free by the frame after.
    int frames = 0;
    while (quarry->InUpgrade && frames < 100) {
        EXPECT_EQ(pool.GetAvailableWorkerCount(), 0);
        Step(0.25f);
        ++frames;
    }
    ASSERT_FALSE(quarry->InUpgrade);
    EXPECT_EQ(quarry->Level, 3);
    Step(0.25f);
    EXPECT_EQ(pool.GetAvailableWorkerCount(), 1);
    EXPECT_FALSE(onQuarry->HasWork());
    // A free worker is not reserved by being handed out; setting work makes it busy.
    EXPECT_EQ(pool.GetAvailableWorker(), onQuarry);
    EXPECT_EQ(pool.GetAvailableWorker(), onQuarry);
    pool.SetWorker(quarry);
    EXPECT_EQ(onQuarry->WorkBuilding.get(), quarry);
    pool.SetWorker(quarry);  // none free: nothing changes
    EXPECT_EQ(pool.GetAvailableWorkerCount(), 0);
}

TEST_F(WorkerTest, AWorkerTurnsOnTheSpotThenWalksStraightAndHeadsHomeWhenTheJobIsFinished) {
    ASSERT_TRUE(StartWith(B(1, 1, 4, 4) + B(3, 1, 20, 20)));
    ASSERT_EQ(Workers().Workers.size(), 1u);
    BEWorker* worker = Workers().Workers[0].get();
    Building* quarry = At(3, {20, 20});
    ASSERT_TRUE(quarry->Upgrade());
    Workers().SetWorker(quarry);
    ASSERT_EQ(worker->WorkBuilding.get(), quarry);

    // Facing straight away from the quarry, at a known point.
    worker->SetPosition(10, 10);
    Vec3 start = worker->transform().position();
    Vec3 target = quarry->transform().position();
    worker->transform().setRotation(math::LookRotation(Flat(start - target)));
    Step(0.1f);
    EXPECT_LT(glm::length(worker->transform().position() - start), 1e-5f) << "turns first";
    EXPECT_NEAR(Degrees(worker->transform().forward(), start - target), 0.5f * 180.0f / math::kPi,
                0.5f);  // 5 rad/s for 0.1 s
    int turning = 1;
    while (Degrees(worker->transform().forward(), target - worker->transform().position()) >= 5) {
        EXPECT_LT(glm::length(worker->transform().position() - start), 1e-5f);
        Step(0.1f);
        ASSERT_LT(++turning, 20);
    }
    // Then a straight line at 2 units per second, stopping on the building.
    Vec3 from = worker->transform().position();
    Step(0.5f);
    EXPECT_NEAR(glm::length(worker->transform().position() - from), 1.0f, 1e-4f);
    Vec3 walked = worker->transform().position() - start;
    EXPECT_LT(glm::length(glm::cross(glm::normalize(walked), glm::normalize(target - start))),
              1e-3f);
    Step(0.5f, 40);
    EXPECT_LT(glm::length(worker->transform().position() - target), 1e-3f);

    // Finished at once with Gems: free and on its way home from the next frame.
    quarry->UpgradeCompleted = true;
    Step(0.1f);
    EXPECT_FALSE(worker->HasWork());
    ASSERT_TRUE(worker->workerfac);
    Vec3 home = worker->workerfac->transform().position();
    Step(0.5f, 60);
    EXPECT_LT(glm::length(worker->transform().position() - home), 1e-3f);
}

TEST_F(WorkerTest, ADeletedBuildingLetsItsWorkerGo) {
    ASSERT_TRUE(StartWith(B(1, 1, 4, 4)));
    BEGround& g = Ground();
    // A purchase under its first construction, cancelled: the building goes, the worker is free.
    Building* site = g.BuildingAdd(3, 0, g.TilePosToWorldPos({20, 20}, {3, 3}));
    ASSERT_TRUE(site->Upgrade());
    Workers().SetWorker(site);
    ASSERT_EQ(Workers().GetAvailableWorkerCount(), 0);
    site->UpgradeCancel();
    Step();
    Step();
    EXPECT_EQ(Workers().GetAvailableWorkerCount(), 1);
    EXPECT_TRUE(Of(3).empty());
}

}  // namespace
