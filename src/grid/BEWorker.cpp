/*
 * Walks a worker a little each frame and frees it when its job ends. Update heads for the assigned
 * building, or for the home marker when there is none, turning at a limited rate and stepping
 * forward once it roughly faces the target. BuildingWorkDone runs last in the same Update, so a
 * released worker starts for home on the next one.
 */
#include "grid/BEWorker.h"

#include <algorithm>
#include <cmath>

#include "grid/BEWorkerManager.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "town/Building.h"

namespace hw {

namespace {

// `from` turned toward `to` by at most maxRadians, keeping its length (both non-zero).
Vec3 RotateTowards(const Vec3& from, const Vec3& to, float maxRadians) {
    Vec3 a = glm::normalize(from), b = glm::normalize(to);
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN.
    float angle = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
    if (angle <= maxRadians) return b * glm::length(from);
    Vec3 axis = glm::cross(a, b);
    if (glm::length(axis) < 1e-6f) {
        // Straight behind: turn about the vertical (or, facing up or down, any side axis).
        axis = glm::cross(a, Vec3(0, 1, 0));
        if (glm::length(axis) < 1e-6f) axis = Vec3(1, 0, 0);
        axis = glm::cross(axis, a);
    }
    Quat turn = glm::angleAxis(maxRadians, glm::normalize(axis));
    return turn * from;
}

}  // namespace

void BEWorker::Configure(const Fields& fields) {
    fields.Get("rotateSpeed", rotateSpeed);
    fields.Get("moveSpeed", moveSpeed);
}

void BEWorker::Init(BEWorkerManager* _Manager, int x, int z, GameObject* _workerfac) {
    Manager = _Manager;
    AStar = _Manager ? &_Manager->AStar : nullptr;
    workerfac = _workerfac;
    SetPosition(x, z);
}

void BEWorker::SetPosition(int x, int z) {
    if (!AStar && Manager) AStar = &Manager->AStar;
    if (AStar) transform().setLocalPosition(AStar->GetTilePos(x, z));
}

void BEWorker::SetWork(Building* building) {
    WorkBuilding = building;
}

void BEWorker::Update() {
    const float dt = Time::deltaTime();
    GameObject* target = WorkBuilding ? WorkBuilding->gameObject() : workerfac.get();
    if (IsAlive(target)) {
        Vec3 here = transform().position();
        Vec3 there = target->transform().position();
        Vec3 d = there - here;
        float distance = glm::length(d);
        // On top of the target there is no direction to face, and d / distance would divide by
        // about zero.
        if (distance > 1e-5f) {
            Vec3 forward = RotateTowards(transform().forward(), d, rotateSpeed * dt);
            transform().setRotation(math::LookRotation(forward));
            float cosAngle = glm::dot(glm::normalize(forward), d / distance);
            // A larger cosine means a smaller angle: cos 5° is about 0.996, so a worker 10° off
            // (0.985) turns on the spot.
            if (cosAngle > std::cos(kWalkAngleDeg * math::kPi / 180.0f)) {
                // Capped at the distance left, so the last step lands on the target instead of
                // passing it.
                float step = std::min(moveSpeed * dt, distance);
                transform().setPosition(here + d / distance * step);
            }
        }
    }
    BuildingWorkDone();
}

bool BEWorker::BuildingWorkDone() {
    Building* b = WorkBuilding.get();
    if (!b || b->isDestroying() || !IsAlive(b->gameObject())) {
        // Its building was deleted: free again.
        bool had = static_cast<bool>(WorkBuilding);
        WorkBuilding.reset();
        return had;
    }
    // A building with neither flag set counts as finished, so the job's flag must be up before the
    // worker's next Update or the worker is let go at once.
    if ((b->InUpgrade && !b->UpgradeCompleted) || (b->InRemove && !b->RemoveCompleted))
        return false;
    WorkBuilding.reset();
    return true;
}

}  // namespace hw
