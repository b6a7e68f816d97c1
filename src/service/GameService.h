#pragma once
// The game service's requests, independent of how they arrive: registration and restore
// (reguser.php), save upload (savegame.php), the league answer (legshow.php), the medal report
// (sendemtiyaz.php) and the usage counter. Safe to call from several threads at once; each call
// borrows its own database connection.
//
// Answers: an application error is 200 with a text the game shows; a wrong token or a missing
// session in strict mode is 403; a database that cannot be reached is 503.
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "service/LoginLimiter.h"
#include "service/ServiceSettings.h"
#include "service/StorePool.h"

namespace hw::service {

// The response header that carries a new session token, sent back as "Authorization: Bearer".
inline constexpr const char* kSessionHeader = "X-Hearthwall-Session";

struct ServiceRequest {
    std::string method = "POST";
    std::string path;  // "/reguser.php"
    std::vector<std::pair<std::string, std::string>> fields;
    std::string authorization;  // the Authorization header, if any
    std::string remote;         // the caller's address
};

struct ServiceAnswer {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain; charset=utf-8";
    std::string session;  // a new session token for kSessionHeader, if any
};

class GameService {
  public:
    // `clock` (seconds since the epoch, UTC) defaults to the system clock.
    GameService(ServiceSettings settings, StorePool::Factory open,
                std::function<std::int64_t()> clock = {});

    ServiceAnswer Handle(const ServiceRequest& request);
    // Closes the league period when one has ended since the last roll-over, in one
    // transaction that runs once however many processes share the database. True when this
    // call did it.
    bool RollOverIfDue();

    std::function<std::int64_t()> clock;
    // Where request lines go (path, status, time; never a field).
    std::function<void(const std::string&)> log;

    const ServiceSettings& settings() const { return settings_; }
    std::int64_t PeriodIndex(std::int64_t now) const;
    std::int64_t SecondsLeftInPeriod(std::int64_t now) const;
    StorePool& pool() { return pool_; }

  private:
    struct Account {
        std::int64_t id = 0;
        std::string name, hash, session;
        std::int64_t medals = 0, league = 1, grp = 0;
    };
    std::optional<Account> FindAccount(Store& db, const std::string& name);
    bool SessionAccepted(const Account& a, const std::string& authorization) const;
    std::string NewSession(Store& db, std::int64_t accountId);
    std::string Field(const ServiceRequest& r, const char* name) const;

    ServiceAnswer Register(const ServiceRequest& r);
    ServiceAnswer Upload(const ServiceRequest& r);
    ServiceAnswer Medals(const ServiceRequest& r, bool withLeague);
    ServiceAnswer Counter();
    std::string LeagueAnswer(Store& db, const Account& a);
    std::int64_t TakeRewards(Store& db, std::int64_t accountId);
    std::int64_t GroupForNewAccount(Store& db);
    // A number as a statement parameter, and a number column back (0 for a NULL).
    static std::string Num(std::int64_t v);
    static std::int64_t ToInt(const std::optional<std::string>& v);

    ServiceSettings settings_;
    StorePool pool_;
    LoginLimiter byName_, byAddress_;
    std::atomic<std::int64_t> knownPeriod_{-1};
};

}  // namespace hw::service
