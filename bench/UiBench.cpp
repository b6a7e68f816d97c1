// Cost of the interface per frame: drawing a shop-sized canvas (a panel, tabs and a strip of
// 12 cards, each with a background, icon, name, description and price: about 90 elements) and
// answering "is the pointer over the interface", which the camera asks every frame.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/render/DrawList.h"
#include "platform/ui/Builders.h"
#include "platform/ui/UI.h"

namespace {

// Both benchmarks construct an Engine before calling this. The returned canvas matters only to the
// drawing benchmark; the pointer benchmark drops it and relies on the interface finding the canvas
// itself.
hw::Canvas* BuildShop() {
    using namespace hw;
    Canvas* canvas = ui::MakeCanvas("Shop");
    Image* panel = ui::MakePanel(canvas->gameObject(), "Panel", ui::Fill(20, 40, 20, 20));
    for (int i = 0; i < 3; ++i)
        ui::MakeToggle(panel->gameObject(), "Tab" + std::to_string(i), "Tab",
                       ui::At(ui::Anchor::TopLeft, {20 + 200.0f * i, -10}, {180, 50}), i == 0);
    ui::ScrollView strip =
        ui::MakeScrollView(panel->gameObject(), "Strip", ui::Fill(10, 70, 10, 10), true, false);
    // Each card takes a 320-wide slot: 300 for the card and 10 on either side. Card 11 starts at
    // 3530 and ends at 3830, just inside the 3840 of content, so the card count here and in the
    // loop must change together.
    strip.content->setSize({320 * 12, 440});
    for (int i = 0; i < 12; ++i) {
        Image* card = ui::MakePanel(strip.content->gameObject(), "Card",
                                    ui::At(ui::Anchor::Left, {320.0f * i + 10, 0}, {300, 420}),
                                    ui::theme::kPanelLight);
        GameObject* c = card->gameObject();
        ui::MakeText(c, "Name", "Gold Mine", 26, ui::At(ui::Anchor::Top, {0, -10}, {280, 34}));
        ui::MakeText(c, "Info", "Digs gold out of the ground, a little every second.", 16,
                     ui::At(ui::Anchor::Top, {0, -50}, {280, 60}));
        ui::MakePanel(c, "Icon", ui::Centered({160, 160}), hw::Color(0.9f, 0.8f, 0.2f, 1), 20);
        ui::MakeText(c, "Price", "<color=lime>1,200</color>", 24,
                     ui::At(ui::Anchor::Bottom, {0, 10}, {280, 34}));
    }
    return canvas;
}

void BM_DrawShopCanvas(benchmark::State& state) {
    hw::Engine engine;
    hw::Canvas* canvas = BuildShop();
    hw::DrawList list;
    for (auto _ : state) {
        // Without this the list would grow with each iteration, and the command count reported
        // after the loop would cover more than one drawing of the canvas.
        list.Clear();
        canvas->Draw(list);
        benchmark::DoNotOptimize(list.commands.data());
    }
    state.counters["commands"] = static_cast<double>(list.commands.size());
}
BENCHMARK(BM_DrawShopCanvas);

void BM_PointerOverUi(benchmark::State& state) {
    hw::Engine engine;
    BuildShop();
    float x = 0;
    for (auto _ : state) {
        // The pointer sweeps right in steps of 7 at a fixed height, so the query isn't timed at
        // one lucky spot. It runs 7, 14 and so on to 1281, the first value past 1280, then returns
        // to 0.
        x = x > 1280 ? 0 : x + 7;
        benchmark::DoNotOptimize(hw::UI::IsScreenPointOverUI({x, 400}));
    }
}
BENCHMARK(BM_PointerOverUi);

}  // namespace
