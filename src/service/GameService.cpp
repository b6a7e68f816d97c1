/*
 * Answers the game's HTTP requests from a database. Handle calls RollOverIfDue, picks a handler by
 * path and logs the result. The handlers that concern an account look it up by name and check the
 * caller before they write. When the store fails, a handler marks its borrowed connection as
 * broken and rethrows, and Handle turns the exception into a 503. Session tokens are handed out by
 * Register, while the database keeps only their digests.
 */
#include "service/GameService.h"

#include <chrono>
#include <cstdio>

#include "service/Secrets.h"
#include "service/TextRules.h"

namespace hw::service {

namespace {

// Refusals such as "unknown username" keep the default status 200, so a client has to read the
// body to tell them from success.
ServiceAnswer Text(std::string body, int status = 200) {
    ServiceAnswer a;
    a.status = status;
    a.body = std::move(body);
    return a;
}

ServiceAnswer Forbidden() {
    return Text("forbidden", 403);
}

}  // namespace

std::string GameService::Num(std::int64_t v) {
    return std::to_string(v);
}

// An SQL NULL reads as 0. Text that is not a number makes stoll throw, which ends in Handle's
// catch.
std::int64_t GameService::ToInt(const std::optional<std::string>& v) {
    return v ? std::stoll(*v) : 0;
}

// The limiters read settings_ and not the parameter, which has been moved from by then, so
// settings_ must be declared before them in the class. An address may fail five times as often as
// a name: with loginFailures at 10, that is 50.
GameService::GameService(ServiceSettings settings, StorePool::Factory open,
                         std::function<std::int64_t()> now)
    : clock(std::move(now)),
      settings_(std::move(settings)),
      pool_(std::move(open)),
      byName_(settings_.loginFailures, settings_.loginWindowSeconds),
      byAddress_(settings_.loginFailures * 5, settings_.loginWindowSeconds) {
    if (!clock)
        clock = [] {
            return static_cast<std::int64_t>(
                std::chrono::duration_cast<std::chrono::seconds>(
                    std::chrono::system_clock::now().time_since_epoch())
                    .count());
        };
    log = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    secrets::Init();
    auto db = pool_.Borrow();
    db->CreateSchema();
    // An existing row is left alone, so the stored period survives a restart and a period that
    // ended while the service was down can still be noticed.
    db->Query(
        "INSERT INTO meta (key, value) VALUES ('period', CAST($1 AS BIGINT)) "
        "ON CONFLICT DO NOTHING",
        {Num(PeriodIndex(clock()))});
    db->Query("INSERT INTO meta (key, value) VALUES ('counter', 0) ON CONFLICT DO NOTHING", {});
}

// Division rounded down, also before the origin, where plain C++ division would round towards zero
// and make period 0 twice as long. With T = 100, t = -1 and t = -100 give -1, and t = -101 gives
// -2.
std::int64_t GameService::PeriodIndex(std::int64_t now) const {
    const std::int64_t t = now - settings_.periodOrigin;
    const std::int64_t T = settings_.periodSeconds;
    return t >= 0 ? t / T : -((-t + T - 1) / T);
}

// Runs from periodSeconds down to 1 and does not reach 0. With origin 0 and periods of 100, now =
// 250 leaves 50, and now = 200 already counts as the new period and leaves 100.
std::int64_t GameService::SecondsLeftInPeriod(std::int64_t now) const {
    return settings_.periodOrigin + (PeriodIndex(now) + 1) * settings_.periodSeconds - now;
}

// The first field of that name wins, and a missing field looks the same as an empty one.
std::string GameService::Field(const ServiceRequest& r, const char* name) const {
    for (const auto& [k, v] : r.fields)
        if (k == name) return v;
    return {};
}

ServiceAnswer GameService::Handle(const ServiceRequest& r) {
    const auto started = std::chrono::steady_clock::now();
    ServiceAnswer answer;
    try {
        // Inside the try, so a failure here also gives a 503 instead of escaping to the caller.
        RollOverIfDue();
        const bool post = r.method == "POST";
        if (r.path == "/counter.gif" && (post || r.method == "GET"))
            answer = Counter();
        else if (!post)
            answer = Text("not found", 404);
        else if (r.path == "/reguser.php")
            answer = Register(r);
        else if (r.path == "/savegame.php")
            answer = Upload(r);
        else if (r.path == "/legshow.php")
            answer = Medals(r, true);
        else if (r.path == "/sendemtiyaz.php")
            answer = Medals(r, false);
        else
            answer = Text("not found", 404);
    } catch (const std::exception& e) {
        // The detail goes to the log only; the client gets a general message.
        log(std::string("service: database failure: ") + e.what());
        answer = Text("the game service is not available, please try again later", 503);
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - started)
                        .count();
    // The request's fields stay out of this line, as they can hold a password.
    log(r.method + " " + r.path + " " + std::to_string(answer.status) + " " + std::to_string(ms) +
        " ms");
    return answer;
}

std::optional<GameService::Account> GameService::FindAccount(Store& db, const std::string& name) {
    // The row is read by position below, so the column order matters. The search uses the name's
    // key, which several spellings can share; callers therefore compare the stored name with the
    // one they were given.
    auto rows = db.Query(
        "SELECT id, name, pass_hash, session, medals, league, grp FROM accounts WHERE name_key = "
        "$1",
        {rules::NameKey(name)});
    if (rows.empty()) return std::nullopt;
    const SqlRow& row = rows.front();
    Account a;
    a.id = ToInt(row[0]);
    a.name = row[1].value_or("");
    a.hash = row[2].value_or("");
    a.session = row[3].value_or("");
    a.medals = ToInt(row[4]);
    a.league = ToInt(row[5]);
    a.grp = ToInt(row[6]);
    return a;
}

// Outside strict mode the header is not looked at. In strict mode it must start with "Bearer ",
// and the digest of the rest must match the stored one; an account without a session is refused.
bool GameService::SessionAccepted(const Account& a, const std::string& authorization) const {
    if (!settings_.Strict()) return true;
    const std::string prefix = "Bearer ";
    if (authorization.rfind(prefix, 0) != 0 || a.session.empty()) return false;
    return secrets::SameSecret(secrets::Digest(authorization.substr(prefix.size())), a.session);
}

// An account has room for one session, so a new login replaces the token of the previous device.
std::string GameService::NewSession(Store& db, std::int64_t accountId) {
    const std::string token = secrets::NewToken();
    db.Query("UPDATE accounts SET session = $1 WHERE id = CAST($2 AS BIGINT)",
             {secrets::Digest(token), Num(accountId)});
    return token;
}

// Picks the lowest-numbered group of league 1 that still has room, otherwise one past the highest
// number. With no accounts in the league yet, the first group is 999999 + 1 = 1000000.
std::int64_t GameService::GroupForNewAccount(Store& db) {
    auto open = db.Query(
        "SELECT grp FROM accounts WHERE league = 1 GROUP BY grp "
        "HAVING COUNT(*) < CAST($1 AS BIGINT) ORDER BY grp LIMIT 1",
        {Num(settings_.groupSize)});
    if (!open.empty()) return ToInt(open.front()[0]);
    auto next = db.Query("SELECT COALESCE(MAX(grp), 999999) + 1 FROM accounts WHERE league = 1");
    return ToInt(next.front()[0]);
}

// Serves both login and sign-up: a known name has its password checked, an unknown one becomes a
// new account.
ServiceAnswer GameService::Register(const ServiceRequest& r) {
    const std::string name = Field(r, "username"), password = Field(r, "pass");
    const std::int64_t now = clock();
    const std::string nameKey = "name:" + rules::NameKey(name), addressKey = "addr:" + r.remote;
    // Checked before any database or hashing work, so a blocked caller costs little.
    if (!byName_.Allowed(nameKey, now) || !byAddress_.Allowed(addressKey, now))
        return Text("too many login attempts, please wait a few minutes and try again");
    if (!rules::ValidName(name))
        return Text("this username is not allowed: use at most " +
                    std::to_string(rules::kMaxNameBytes) +
                    " letters, without / , ; : | < > or control characters");
    if (password.empty() || password.size() > rules::kMaxPasswordBytes)
        return Text("please choose a password");

    auto db = pool_.Borrow();
    try {
        if (std::optional<Account> a = FindAccount(*db, name)) {
            // One name per account whatever its case: "Bob" cannot log in to, or sit beside, "bob".
            if (a->name != name) return Text("this username is already taken");
            if (!secrets::VerifyPassword(a->hash, password)) {
                byName_.Failed(nameKey, now);
                byAddress_.Failed(addressKey, now);
                return Text("wrong password for this username");
            }
            // Only the name's count is cleared. The address keeps its failures, so one good login
            // does not wipe out failed tries at other names.
            byName_.Succeeded(nameKey);
            ServiceAnswer answer;
            answer.session = NewSession(*db, a->id);
            auto save = db->Query(
                "SELECT body FROM saves WHERE account = CAST($1 AS BIGINT) ORDER BY id DESC LIMIT "
                "1",
                {Num(a->id)});
            // An account that never uploaded a town is still a good login: "save|" with
            // nothing would leave it unusable on a new device.
            answer.body = save.empty() ? "ok" : "save|" + save.front()[0].value_or("");
            if (answer.body == "save|") answer.body = "ok";
            return answer;
        }
        // Hashed before the transaction opens, so this deliberately slow step does not hold it
        // open.
        const std::string hash =
            secrets::HashPassword(password, settings_.hashOps, settings_.hashMemBytes);
        if (hash.empty()) return Text("the game service is busy, please try again later", 503);
        Transaction tx(*db);
        const std::int64_t grp = GroupForNewAccount(*db);
        const std::string token = secrets::NewToken();
        db->Query(
            "INSERT INTO accounts (name, name_key, pass_hash, medals, league, grp, session, "
            "created) "
            "VALUES ($1, $2, $3, 0, 1, CAST($4 AS BIGINT), $5, CAST($6 AS BIGINT))",
            {name, rules::NameKey(name), hash, Num(grp), secrets::Digest(token), Num(now)});
        tx.Commit();
        ServiceAnswer answer = Text("ok");
        answer.session = token;
        return answer;
    } catch (const StoreError& e) {
        // Two sign-ups for one name can both find it free. The later insert then hits a conflict,
        // which is an ordinary answer and no reason to give up the connection.
        if (e.conflict) return Text("this username is already taken");
        db.MarkBroken();
        throw;
    }
}

ServiceAnswer GameService::Upload(const ServiceRequest& r) {
    const std::string name = Field(r, "username"), save = Field(r, "savegame");
    auto db = pool_.Borrow();
    try {
        std::optional<Account> a = FindAccount(*db, name);
        if (!a || a->name != name) return Text("unknown username");
        if (!SessionAccepted(*a, r.authorization)) return Forbidden();
        if (save.size() > settings_.maxSaveBytes) return Text("the town is too large to keep");
        if (!rules::LooksLikeTown(save)) return Text("this is not a town");
        // The new save and the removal of old ones are committed together.
        Transaction tx(*db);
        db->Query(
            "INSERT INTO saves (account, body, saved) VALUES (CAST($1 AS BIGINT), $2, "
            "CAST($3 AS BIGINT))",
            {Num(a->id), save, Num(clock())});
        // Ids stand for age, the highest being the newest. With savesKept at 3 and saves 1, 2 and
        // 3 stored, uploading 4 deletes 1.
        db->Query(
            "DELETE FROM saves WHERE account = CAST($1 AS BIGINT) AND id NOT IN "
            "(SELECT id FROM saves WHERE account = CAST($1 AS BIGINT) ORDER BY id DESC "
            "LIMIT CAST($2 AS BIGINT))",
            {Num(a->id), Num(settings_.savesKept)});
        tx.Commit();
        return Text("ok");
    } catch (const StoreError&) {
        db.MarkBroken();
        throw;
    }
}

ServiceAnswer GameService::Medals(const ServiceRequest& r, bool withLeague) {
    // The token shared by all callers is compared before a connection is borrowed; the account's
    // own session is checked after the lookup.
    if (!secrets::SameSecret(Field(r, "token"), settings_.token)) return Forbidden();
    const std::string name = Field(r, "username");
    auto db = pool_.Borrow();
    try {
        std::optional<Account> a = FindAccount(*db, name);
        if (!a || a->name != name) return Text("unknown username");
        if (!SessionAccepted(*a, r.authorization)) return Forbidden();
        std::optional<std::int64_t> medals = rules::ParseMedals(Field(r, "medal"));
        if (!medals) return Text("the medal score does not read");
        // An unchanged score costs no write.
        if (*medals != a->medals) {
            db->Query(
                "UPDATE accounts SET medals = CAST($1 AS BIGINT) WHERE id = CAST($2 AS BIGINT)",
                {Num(*medals), Num(a->id)});
            // Keeps the copy in memory equal to the row, since LeagueAnswer is given this copy.
            a->medals = *medals;
        }
        return Text(withLeague ? LeagueAnswer(*db, *a) : "ok");
    } catch (const StoreError&) {
        db.MarkBroken();
        throw;
    }
}

ServiceAnswer GameService::Counter() {
    auto db = pool_.Borrow();
    try {
        // The database does the adding in one statement, so requests arriving together do not lose
        // counts.
        db->Query("UPDATE meta SET value = value + 1 WHERE key = 'counter'");
    } catch (const StoreError&) {
        db.MarkBroken();
        throw;
    }
    // A transparent 1×1 GIF, as a hit-counter image is expected to be.
    static const unsigned char gif[] = {
        0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00,
        0x00, 0xff, 0xff, 0xff, 0x21, 0xf9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00,
        0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};
    ServiceAnswer a;
    // The length is passed because the image contains zero bytes, and a plain C string would end
    // at the first one.
    a.body.assign(reinterpret_cast<const char*>(gif), sizeof gif);
    a.contentType = "image/gif";
    return a;
}

}  // namespace hw::service
