// The game service's league answer (legshow.php) for 10,000 accounts in 333 groups: answered
// in-process (the same SQL and answer text with no transport: the floor) and over loopback
// HTTP (one client, and four at once), on SQLite and on PostgreSQL (a private cluster started
// for the run; skipped when the server binaries are missing). Counters: items_per_second = requests
// per second, p99_us = the 99th-percentile latency of one request.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "service/GameService.h"
#include "service/PgCluster.h"
#include "service/ServiceServer.h"
#include "support/TempFolder.h"

namespace {

using namespace hw;
using namespace hw::service;

constexpr int kAccounts = 10000;
// 10,000 accounts over 333 groups gives 30 in a group, with 31 in the first ten.
constexpr int kGroups = 333;

// One populated database and a service on it per backend, made on first use.
struct Backend {
    // The order of the members matters: they are destroyed in reverse, so the server goes before
    // the service and settings it was given, and the database's cluster and folder go after them.
    std::unique_ptr<test::TempFolder> temp;
    std::unique_ptr<test::PgCluster> cluster;
    ServiceSettings settings;
    std::unique_ptr<GameService> service;
    std::unique_ptr<ServiceServer> server;
    // Why this backend can't be used, written by a Start that failed; the benchmarks pass it on as
    // their skip message.
    std::string skip;
};

// Builds the backend under the lock, so threads that ask meanwhile wait until it is filled. It
// stays for the rest of the process, because the library may call a benchmark function several
// times and the filling should not be repeated.
Backend& Get(const std::string& kind) {
    static std::mutex mutex;
    std::lock_guard lock(mutex);  // benchmark threads ask together
    static std::map<std::string, std::unique_ptr<Backend>> backends;
    auto& b = backends[kind];
    // A backend whose start failed is returned here too, with its skip text, and is not tried
    // again.
    if (b) return *b;
    b = std::make_unique<Backend>();
    b->temp = std::make_unique<test::TempFolder>("bench-service");
    std::string database = "sqlite:" + b->temp->path() + "/service.db";
    if (kind == "postgresql") {
        b->cluster = std::make_unique<test::PgCluster>();
        if (!b->cluster->Start(b->skip)) return *b;
        database = b->cluster->Url();
    }
    // Port 0 lets the system pick a free port, which the clients then read from the server.
    b->settings.listen = "127.0.0.1:0";
    b->settings.threads = 8;
    b->service =
        std::make_unique<GameService>(b->settings, [database] { return OpenStore(database); });
    b->service->log = [](const std::string&) {};
    {
        auto db = b->service->pool().Borrow();
        // One transaction around the inserts spares the database a commit for each of the 10,000
        // rows.
        Transaction tx(*db);
        for (int i = 0; i < kAccounts; ++i) {
            const std::string name = "p" + std::to_string(i);
            // Values are passed as text, hence the casts. Account 13 gets 13 * 7919 % 100000 =
            // 2947 medals and group 1000013; account 346 shares that group.
            db->Query(
                "INSERT INTO accounts (name, name_key, pass_hash, medals, league, grp, created) "
                "VALUES ($1, $1, 'x', CAST($2 AS BIGINT), 1, CAST($3 AS BIGINT), 0)",
                {name, std::to_string((i * 7919) % 100000), std::to_string(1000000 + i % kGroups)});
        }
        tx.Commit();
        // Refreshes the planner's statistics after the bulk load, so that queries are planned for
        // the filled table.
        db->Query("ANALYZE");
    }
    b->server = std::make_unique<ServiceServer>(*b->service, b->settings);
    if (!b->server->Start(b->skip)) return *b;
    b->server->RunInBackground();
    return *b;
}

// Must stay the same formula as in the insert above, so that a request carries the medals its
// account was stored with.
std::string Medal(int i) {
    return std::to_string((i * 7919) % 100000);
}

void Report(benchmark::State& state, std::vector<double>& micros) {
    state.SetItemsProcessed(state.iterations());
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    // The index is rounded down and stays below the size: 200 samples give 198, and a single
    // sample gives 0.
    state.counters["p99_us"] = micros[static_cast<std::size_t>(micros.size() * 0.99)];
}

void BM_LegshowInProcess(benchmark::State& state, const std::string& kind) {
    Backend& b = Get(kind);
    if (!b.skip.empty() || !b.service) return state.SkipWithError(b.skip.c_str());
    std::vector<double> micros;
    int k = 0;
    for (auto _ : state) {
        // Steps through the accounts in scattered order: the first three requests ask for p0,
        // p7919 and p5838.
        const int i = (k++ * 7919) % kAccounts;
        ServiceRequest r;
        r.path = "/legshow.php";
        r.fields = {{"username", "p" + std::to_string(i)},
                    {"medal", Medal(i)},
                    {"token", b.settings.token}};
        // The clock starts after the request is built, so the samples leave that out, though the
        // iteration time behind the request rate includes it.
        const auto t0 = std::chrono::steady_clock::now();
        ServiceAnswer a = b.service->Handle(r);
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count());
        if (a.status != 200) return state.SkipWithError("the league answer failed");
        benchmark::DoNotOptimize(a.body.data());
    }
    Report(state, micros);
}

void BM_LegshowLoopback(benchmark::State& state, const std::string& kind) {
    Backend& b = Get(kind);
    if (!b.skip.empty() || !b.server) return state.SkipWithError(b.skip.c_str());
    // Each benchmark thread has a client of its own. Keep-alive reuses the connection, so later
    // samples don't pay for connecting, and no-delay stops small writes from being held back.
    httplib::Client client("127.0.0.1", b.server->port());
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    std::vector<double> micros;
    // Starts the threads at different accounts: with four of them, p0, p9000, p8000 and p7000.
    int k = state.thread_index() * 1000;
    for (auto _ : state) {
        const int i = (k++ * 7919) % kAccounts;
        // The names and medals are plain letters and digits, so they need no form escaping.
        const std::string body =
            "username=p" + std::to_string(i) + "&medal=" + Medal(i) + "&token=" + b.settings.token;
        const auto t0 = std::chrono::steady_clock::now();
        auto res = client.Post("/legshow.php", body, "application/x-www-form-urlencoded");
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count());
        if (!res || res->status != 200) return state.SkipWithError("the league request failed");
        benchmark::DoNotOptimize(res->body.data());
    }
    Report(state, micros);
}

BENCHMARK_CAPTURE(BM_LegshowInProcess, sqlite, std::string("sqlite"))
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
// Wall-clock time is used because the work is done by the server's threads, which the CPU time of
// the waiting client would miss.
BENCHMARK_CAPTURE(BM_LegshowLoopback, sqlite, std::string("sqlite"))
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Threads(1)
    ->Threads(4);
BENCHMARK_CAPTURE(BM_LegshowInProcess, postgresql, std::string("postgresql"))
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_LegshowLoopback, postgresql, std::string("postgresql"))
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Threads(1)
    ->Threads(4);

}  // namespace
