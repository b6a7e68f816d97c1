// Queries a battle makes against Box2D, on a field of 300 bodies: 200 units (dynamic circles),
// 60 wall pieces and 40 buildings (static boxes) spread over a 60 × 60 town. items_per_second
// is queries per second. Also the 3-D tap ray (a linear walk over the colliders) and one
// physics step with every unit walking.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

constexpr int kUnits = 200, kWalls = 60, kBuildings = 40;
constexpr int kUnitLayer = 10, kWallLayer = 13, kBuildingLayer = 8;
// Points and directions are drawn once, up front, so the timed loops pay for the query and an
// index wrap rather than for random numbers and trigonometry.
constexpr int kSamples = 1024;

hw::Vec3 SomewhereOnTheField() {
    return hw::Vec3(hw::Random::Range(-30.0f, 30.0f), 0, hw::Random::Range(-30.0f, 30.0f));
}

struct Field {
    hw::Engine engine;
    hw::PhysicsWorld physics;
    std::vector<hw::Rigidbody*> units;
    std::vector<hw::Vec3> points, directions;

    // The fixed seed gives the same layout on each run. Units, walls, buildings and samples draw
    // from one random sequence in that order, so changing a count also moves whatever is placed
    // after it.
    Field() {
        engine.AddSystem(&physics);
        hw::Random::InitState(7);
        for (int i = 0; i < kUnits; ++i) {
            hw::GameObject* go = hw::GameObject::Create("Unit");
            go->setLayer(kUnitLayer);
            go->transform().setPosition(SomewhereOnTheField());
            units.push_back(go->AddComponent<hw::Rigidbody>());
            go->AddComponent<hw::CircleCollider>()->radius = 0.4f;
        }
        for (int i = 0; i < kWalls + kBuildings; ++i) {
            // Indices 0 to 59 become walls and 60 to 99 buildings.
            bool wall = i < kWalls;
            hw::GameObject* go = hw::GameObject::Create(wall ? "Wall" : "Building");
            go->setLayer(wall ? kWallLayer : kBuildingLayer);
            go->transform().setPosition(SomewhereOnTheField());
            go->AddComponent<hw::BoxCollider>()->size =
                wall ? hw::Vec3(1, 0.8f, 1) : hw::Vec3(3, 2, 3);
        }
        for (int i = 0; i < kSamples; ++i) {
            points.push_back(SomewhereOnTheField());
            // An angle over one full turn gives a direction of length 1 in the ground plane.
            float a = hw::Random::Range(0.0f, 6.2831853f);
            directions.push_back(hw::Vec3(std::cos(a), 0, std::sin(a)));
        }
        // One frame runs here so that first-frame work stays out of the measurements.
        engine.Step(0.02f);
    }
};

// Built on the first call and then shared, since the library may call a benchmark function several
// times while it settles on an iteration count. BM_StepAllUnitsWalking moves the shared units, so
// queries run after it would meet a different layout; keep it registered last.
Field& TheField() {
    static std::unique_ptr<Field> field = std::make_unique<Field>();
    return *field;
}

void BM_GroundRaycast(benchmark::State& state, float length, std::uint32_t mask) {
    Field& f = TheField();
    int i = 0, hits = 0;
    for (auto _ : state) {
        hw::RaycastHit hit;
        hits += hw::Physics::Raycast(f.points[i], f.directions[i], length, mask, hit);
        i = (i + 1) % kSamples;
    }
    // Using the sum keeps the compiler from discarding the queries as dead code.
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
}
// A unit looking 3 units ahead for a wall; a long ray against everything.
BENCHMARK_CAPTURE(BM_GroundRaycast, wall_check_3, 3.0f, hw::LayerBit(kWallLayer));
BENCHMARK_CAPTURE(BM_GroundRaycast, all_layers_20, 20.0f, hw::kAllLayers);

void BM_OverlapSphere(benchmark::State& state, float radius, std::uint32_t mask) {
    Field& f = TheField();
    // Kept outside the loop so that its storage can be reused from query to query.
    std::vector<hw::Collider*> found;
    int i = 0;
    std::size_t total = 0;
    for (auto _ : state) {
        hw::Physics::OverlapSphere(f.points[i], radius, mask, found);
        total += found.size();
        i = (i + 1) % kSamples;
    }
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations());
    // Average colliders per query: 3000 found over 1000 iterations reports 3.
    state.counters["found"] = static_cast<double>(total) / static_cast<double>(state.iterations());
}
// A turret's range search for units; a splash hitting everything near the shot.
BENCHMARK_CAPTURE(BM_OverlapSphere, turret_units_4, 4.0f, hw::LayerBit(kUnitLayer));
BENCHMARK_CAPTURE(BM_OverlapSphere, splash_all_1_5, 1.5f, hw::kAllLayers);

void BM_Raycast3DTap(benchmark::State& state) {
    Field& f = TheField();
    const hw::Vec3 down = glm::normalize(hw::Vec3(1, -1.15f, 1));  // the iso camera's view
    int i = 0, hits = 0;
    for (auto _ : state) {
        hw::RaycastHit hit;
        // Starts 40 units back along the view, about 25 above the ground, so the ray begins over
        // the 2-high buildings and reaches the sampled point at distance 40.
        hw::Ray ray{f.points[i] - down * 40.0f, down};
        hits += hw::Physics::Raycast3D(ray, hw::kInfinity, hw::LayerBit(kBuildingLayer), hit);
        i = (i + 1) % kSamples;
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Raycast3DTap);

void BM_StepAllUnitsWalking(benchmark::State& state) {
    Field& f = TheField();
    int i = 0;
    for (auto _ : state) {
        // The index advances per unit, not per step: the first step uses directions 0 to 199, the
        // second 200 to 399, so units keep changing course. At speed 2 a free unit covers 0.04 in
        // a step.
        for (hw::Rigidbody* rb : f.units) rb->setVelocity(f.directions[i++ % kSamples] * 2.0f);
        // Stepping the physics world directly leaves the engine's other frame work out of the
        // time; setting the 200 velocities is included.
        f.physics.Simulate(0.02f);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StepAllUnitsWalking);

}  // namespace
