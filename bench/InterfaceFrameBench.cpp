// Cost of an interface frame over the largest town (bench/BenchTown.h: heads-up display and
// dialogs built, drawn into a null backend): BM_InterfaceFrame is the town as it stands,
// BM_InterfaceFrameDialogAndTweens the same frame with the options dialog open and twenty
// tweens running (pulses, fades and slides on display elements). The ratio of the two is the
// price of a dialog and its animations.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchTown.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Builders.h"
#include "ui/BETween.h"
#include "ui/UIOption.h"

namespace {

using namespace hw;

class InterfaceTown {
  public:
    InterfaceTown() {
        for (int i = 0; i < 10; ++i) town.Step();
    }

    // The options dialog fully shown, and twenty endless tweens on display elements.
    void OpenDialogAndTween() {
        UIOption::Show();
        for (int i = 0; i < 30; ++i) town.Step();
        std::vector<GameObject*> targets;
        for (const char* path :
             {"PanelOverlay/LabelGold", "PanelOverlay/LabelElixir", "PanelOverlay/LabelGem",
              "PanelOverlay/LabelExp", "PanelOverlay/LabelCup", "PanelOverlay/LabelShield",
              "PanelOverlay/LabelHouse", "PanelOverlay/ButtonOption"})
            if (GameObject* go = GameObject::Find(path)) targets.push_back(go);
        for (int i = 0; i < 20; ++i) {
            GameObject* go = targets[static_cast<std::size_t>(i) % targets.size()];
            BETween* t = nullptr;
            if (i % 3 == 0)
                t = BETween::scale(go, 0.6f, Vec3(1), Vec3(1.08f));
            else if (i % 3 == 1)
                t = BETween::alpha(go, 0.8f, 1, 0.6f);
            else
                t = BETween::anchoredPosition(go, 1.0f,
                                              ui::RectOf(go)->anchoredPosition() + Vec2(0, -4));
            t->loopStyle = BETweenLoop::pingpong;
            t->loopCount = 100000;
            t->method = BETweenMethod::easeInOut;
        }
    }

    bench::BenchTown town{{.display = true}};
};
void BM_InterfaceFrame(benchmark::State& state) {
    InterfaceTown t;
    for (auto _ : state) t.town.Step();
}
BENCHMARK(BM_InterfaceFrame)->Unit(benchmark::kMicrosecond);

void BM_InterfaceFrameDialogAndTweens(benchmark::State& state) {
    InterfaceTown t;
    t.OpenDialogAndTween();
    t.town.Step();
    for (auto _ : state) t.town.Step();
    GameObject* holder = GameObject::Find("BETween");
    state.counters["tweens"] =
        holder ? static_cast<double>(holder->GetComponents<BETween>().size()) : 0;
}
BENCHMARK(BM_InterfaceFrameDialogAndTweens)->Unit(benchmark::kMicrosecond);

}  // namespace
