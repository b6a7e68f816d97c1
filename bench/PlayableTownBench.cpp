// The playable town's panels over the largest town (the town-hall-6 limits, every job running,
// drawn into a null backend): BM_TownWithInterface is the plain frame, BM_TownShopScrolling the
// same frame with the shop open and its strip scrolling, BM_TownTrainingFullQueue with the
// training dialog open on a barracks whose queue is full. The ratios to the plain frame are the
// price of the panels.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "BenchTown.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/ScrollRect.h"
#include "ui/UIDialogTraining.h"
#include "ui/UIShop.h"

namespace {

using namespace hw;

class PanelTown {
  public:
    PanelTown() {
        town.Start(true);
        town.Populate();
        render = std::make_unique<RenderSystem>();
        town.engine().AddSystem(render.get());
        for (int i = 0; i < 10; ++i) town.Step();
    }
    ~PanelTown() { town.engine().RemoveSystem(render.get()); }
    // Until the panel has arrived and its cards have popped in.
    void Settle() {
        for (int i = 0; i < 90; ++i) town.Step();
    }
    bench::BenchTown town;
    std::unique_ptr<RenderSystem> render;
};

void BM_TownWithInterface(benchmark::State& state) {
    PanelTown t;
    for (auto _ : state) t.town.Step();
}
BENCHMARK(BM_TownWithInterface)->Unit(benchmark::kMicrosecond);

void BM_TownShopScrolling(benchmark::State& state) {
    PanelTown t;
    SceneTown::okclick = true;
    UIShop::Show(ShopType::Normal);
    t.Settle();
    ScrollRect* strip = nullptr;
    for (auto& view : UIShop::instance->views)
        if (view && view->activeSelf()) strip = view->GetComponent<ScrollRect>();
    int frame = 0;
    for (auto _ : state) {
        // Back and forth along the strip, a little each frame.
        if (strip) strip->setHorizontalNormalizedPosition(0.5f + 0.5f * std::sin(0.05f * frame++));
        t.town.Step();
    }
    state.counters["cards"] = static_cast<double>(UIShop::instance->Cards(0).size());
}
BENCHMARK(BM_TownShopScrolling)->Unit(benchmark::kMicrosecond);

void BM_TownTrainingFullQueue(benchmark::State& state) {
    PanelTown t;
    Building* barracks = nullptr;
    for (Building* b : BEGround::instance->AllBuildings())
        if (b->Type == Building::kBarracks) barracks = b;
    UIDialogTraining::Show(barracks);
    t.Settle();
    for (auto _ : state) t.town.Step();
    state.counters["queued"] = barracks ? barracks->UnitGenHousingSpaceTotal : 0;
    state.counters["entries"] = static_cast<double>(UIDialogTraining::instance->queItems.size());
}
BENCHMARK(BM_TownTrainingFullQueue)->Unit(benchmark::kMicrosecond);

}  // namespace
