/*
 * Runs the game service without HTTP: SetUp picks the database from the test parameter, and the
 * request helpers build a ServiceRequest and hand it straight to Handle(). The service is created
 * on the first call of Service(), so a test adjusts settings_ before its first request, while now_
 * can move at any time because the clock callback reads it on each call. AddAccount and LeagueOf
 * bypass the request path and use a connection borrowed from the service's pool.
 */
#pragma once
// The game service in-process for a test, on SQLite (a file in the test's folder) or on a
// private PostgreSQL cluster the test starts itself, with a clock the test moves.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PgCluster.h"
#include "service/GameService.h"
#include "support/TempFolder.h"

namespace hw::test {

// Keeps empty parts: the list starts with one empty string and every separator opens another.
// "a||b" gives "a", "" and "b", and an empty input gives one empty string, so out.back() is valid
// from the start.
inline std::vector<std::string> SplitAll(const std::string& s, char sep) {
    std::vector<std::string> out(1);
    for (char c : s)
        if (c == sep)
            out.emplace_back();
        else
            out.back() += c;
    return out;
}

class ServiceTest : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.ok());
        // Every parameter other than "postgresql" selects SQLite.
        if (GetParam() == "postgresql") {
            cluster_ = std::make_unique<PgCluster>();
            std::string why;
            if (!cluster_->Start(why)) {
                // Only a machine without the server binaries skips the test; with them installed,
                // a cluster that does not start is a failure.
                if (PgCluster::Binaries().empty()) GTEST_SKIP() << "skipped: " << why;
                FAIL() << why;
            }
            database_ = cluster_->Url();
        } else {
            database_ = "sqlite:" + temp_.path() + "/service.db";
        }
        // The cheapest Argon2id cost: the tests check the rules, not the cost.
        settings_.hashOps = 1;
        settings_.hashMemBytes = 8192;
        settings_.strict = false;
    }

    service::GameService& Service() {
        if (!service_) service_ = MakeService();
        return *service_;
    }
    // Each call gives the caller a further service on the same database, apart from the one
    // Service() keeps. It must not outlive the fixture, since its clock reads now_ through this.
    std::unique_ptr<service::GameService> MakeService() {
        const std::string db = database_;
        auto s = std::make_unique<service::GameService>(
            settings_, [db] { return service::OpenStore(db); }, [this] { return now_; });
        s->log = [](const std::string&) {};
        return s;
    }

    service::ServiceAnswer Post(const std::string& path,
                                std::vector<std::pair<std::string, std::string>> fields,
                                const std::string& session = "") {
        service::ServiceRequest r;
        r.path = path;
        r.fields = std::move(fields);
        r.remote = "127.0.0.1";
        // An empty session leaves the authorization field unset, which is how a test sends a
        // request without a login.
        if (!session.empty()) r.authorization = "Bearer " + session;
        return Service().Handle(r);
    }
    service::ServiceAnswer Register(const std::string& name, const std::string& pass) {
        return Post("/reguser.php", {{"username", name}, {"pass", pass}});
    }
    service::ServiceAnswer League(const std::string& name, const std::string& medal,
                                  const std::string& session = "",
                                  const std::string& token = "mbrwoz4") {
        return Post("/legshow.php", {{"username", name}, {"medal", medal}, {"token", token}},
                    session);
    }
    // Unlike League(), the token is fixed here, so a test that needs another one must call Post()
    // itself.
    service::ServiceAnswer Report(const std::string& name, const std::string& medal,
                                  const std::string& session = "") {
        return Post("/sendemtiyaz.php",
                    {{"username", name}, {"medal", medal}, {"token", "mbrwoz4"}}, session);
    }
    service::ServiceAnswer Upload(const std::string& name, const std::string& save,
                                  const std::string& session = "") {
        return Post("/savegame.php", {{"username", name}, {"savegame", save}}, session);
    }

    // An account straight into the database (no password cost), for league tables.
    void AddAccount(const std::string& name, int league, long long grp, long long medals) {
        // The bound values follow the SQL's order (medals, league, grp), not this method's
        // parameter order. They travel as strings, hence the casts. The name is stored unchanged
        // as name_key too, so pass it in the form the service looks up.
        auto db = Service().pool().Borrow();
        db->Query(
            "INSERT INTO accounts (name, name_key, pass_hash, medals, league, grp, created) "
            "VALUES ($1, $1, 'x', CAST($2 AS BIGINT), CAST($3 AS BIGINT), CAST($4 AS BIGINT), 0)",
            {name, std::to_string(medals), std::to_string(league), std::to_string(grp)});
    }
    // Gives -1 when no account has exactly this name.
    long long LeagueOf(const std::string& name) {
        auto db = Service().pool().Borrow();
        auto rows = db->Query("SELECT league FROM accounts WHERE name = $1", {name});
        return rows.empty() ? -1 : std::stoll(*rows.front()[0]);
    }

    // The gold text goes in unescaped and unchecked, so a test can also build a save with a
    // malformed value.
    static std::string Town(const std::string& gold = "100") {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Map>\n  <ConfigVersion value=\"1\" "
               "/>\n"
               "  <Gold value=\"" +
               gold + "\" />\n</Map>\n";
    }

    TempFolder temp_{"service"};
    std::unique_ptr<PgCluster> cluster_;
    std::string database_;
    service::ServiceSettings settings_;
    std::int64_t now_ = 1717243200;  // Saturday 1 June 2024, 12:00 UTC
    // Declared last so that it is destroyed first: the service goes before the cluster stops and
    // before the folder with the SQLite file is removed.
    std::unique_ptr<service::GameService> service_;
};

}  // namespace hw::test
