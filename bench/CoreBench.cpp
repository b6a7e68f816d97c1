// Cost of the scene core per object: creating, one frame of updating and destroying 10,000
// objects that carry one component each. The counter "per_object" is the time per object.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace {

constexpr int kObjects = 10000;
constexpr float kFrame = 1.0f / 60.0f;

// A component with the typical per-frame work of a small game object.
class Drifter : public hw::Component {
    HW_COMPONENT(Drifter)
  public:
    float speed = 1.0f;
    void Update() override { transform().Translate(hw::Vec3(speed * kFrame, 0, 0)); }
};

std::vector<hw::GameObject*> CreateObjects() {
    std::vector<hw::GameObject*> objects;
    objects.reserve(kObjects);
    for (int i = 0; i < kObjects; ++i) {
        hw::GameObject* go = hw::GameObject::Create("Drifter");
        go->AddComponent<Drifter>();
        objects.push_back(go);
    }
    return objects;
}

void DestroyObjects(hw::Engine& engine, const std::vector<hw::GameObject*>& objects) {
    for (hw::GameObject* go : objects) hw::GameObject::Destroy(go);
    engine.Step(kFrame);
}

void ReportPerObject(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kObjects);
    state.counters["per_object"] = benchmark::Counter(
        kObjects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_CreateObjects(benchmark::State& state) {
    hw::Engine engine;
    for (auto _ : state) {
        std::vector<hw::GameObject*> objects = CreateObjects();
        benchmark::DoNotOptimize(objects.data());
        state.PauseTiming();
        DestroyObjects(engine, objects);
        state.ResumeTiming();
    }
    ReportPerObject(state);
}
BENCHMARK(BM_CreateObjects)->Unit(benchmark::kMillisecond);

void BM_UpdateObjects(benchmark::State& state) {
    hw::Engine engine;
    std::vector<hw::GameObject*> objects = CreateObjects();
    engine.Step(kFrame);  // Start runs in the first frame; measure steady frames only
    for (auto _ : state) engine.Step(kFrame);
    ReportPerObject(state);
}
BENCHMARK(BM_UpdateObjects)->Unit(benchmark::kMillisecond);

// Destroy is deferred to the end of the frame, so this includes the frame that removes them.
void BM_DestroyObjects(benchmark::State& state) {
    hw::Engine engine;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<hw::GameObject*> objects = CreateObjects();
        engine.Step(kFrame);
        state.ResumeTiming();
        DestroyObjects(engine, objects);
    }
    ReportPerObject(state);
}
BENCHMARK(BM_DestroyObjects)->Unit(benchmark::kMillisecond);

}  // namespace
