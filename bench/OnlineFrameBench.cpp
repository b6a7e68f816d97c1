// What requests to the game service cost the town's frame. BM_TownFrameRequests: one frame of
// the hall-6 town with its display, with 0 or 10 league requests in flight (to a service that takes
// them and never answers). BM_FrameUnreachableService: frames while the game keeps asking a dead
// service (no one listens) or a black-holed one (a socket that listens and never accepts), one new
// request every tenth frame; max_frame_ms is the longest frame seen (it must stay under 50 ms). Its
// baseline (service:2) runs the same frames asking nobody: on a busy machine a frame can be held
// up by the scheduler alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "BenchTown.h"
#include "online/OnlineRequest.h"
#include "platform/net/HttpClient.h"
#include "support/LoopbackSocket.h"

namespace {

using namespace hw;
using bench::BenchTown;

// A loopback port that takes connections into its queue and never answers; or, closed at once,
// one where nothing listens.
class Hole {
  public:
    explicit Hole(bool listening) {
        if (listening)
            socket_.Listen();
        else
            socket_.Close();
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(socket_.port()) + "/"; }

  private:
    test::LoopbackSocket socket_;
};

const online::Sender kSender{"bench", false};

void Ask(const std::string& base) {
    online::Send(kSender, base, "legshow.php", {"username", "medal", "token"},
                 {"Ava", "150", "mbrwoz4"}, [](bool, const online::Response&) {});
}

void BM_TownFrameRequests(benchmark::State& state) {
    BenchTown town;
    town.Start();
    town.Populate();
    town.Start(true);  // the town as the game runs it: display, dialogs, the league's sender
    HttpClient http;
    town.engine().AddSystem(&http);
    Hole hole(true);
    for (int i = 0; i < state.range(0); ++i) Ask(hole.Base());
    town.Step();
    for (auto _ : state) town.Step();
    state.counters["in_flight"] = static_cast<double>(http.pending());
    town.engine().RemoveSystem(&http);
}
BENCHMARK(BM_TownFrameRequests)->Arg(0)->Arg(10)->Unit(benchmark::kMicrosecond);

void BM_FrameUnreachableService(benchmark::State& state) {
    BenchTown town;
    town.Start();
    town.Populate();
    HttpClient http;
    HttpOptions fast = http.defaultOptions();
    fast.connectTimeoutMs = 200;  // so that timeouts happen inside the run too
    fast.totalTimeoutMs = 400;
    http.setDefaultOptions(fast);
    town.engine().AddSystem(&http);
    Hole hole(state.range(0) == 1);
    double longest = 0;
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 10 == 0 && state.range(0) < 2) Ask(hole.Base());
        const auto t0 = std::chrono::steady_clock::now();
        town.Step();
        longest = std::max(longest, std::chrono::duration<double, std::milli>(
                                        std::chrono::steady_clock::now() - t0)
                                        .count());
    }
    state.counters["max_frame_ms"] = longest;
    state.counters["in_flight"] = static_cast<double>(http.pending());
    town.engine().RemoveSystem(&http);
}
BENCHMARK(BM_FrameUnreachableService)
    ->ArgName("service")  // 0 dead, 1 black-holed, 2 not asked
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
