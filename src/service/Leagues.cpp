// The league side of the game service: the period roll-over and the league answer.
#include <algorithm>

#include "service/GameService.h"
#include "service/TextRules.h"

namespace hw::service {

namespace {

// Group numbers carry their league, so a regrouped league never shares a number with another.
constexpr std::int64_t kGroupsPerLeague = 1000000;

}  // namespace

// Compares the current period with the last one this process knows to be closed, and goes to the
// database only when it is newer. knownPeriod_ starts at -1, so the first call asks the database,
// which has the final word. The steps inside the transaction depend on their order: move the
// stored period, write the rewards, move the leagues, then regroup.
bool GameService::RollOverIfDue() {
    const std::int64_t period = PeriodIndex(clock());
    if (period <= knownPeriod_.load()) return false;
    auto db = pool_.Borrow();
    try {
        Transaction tx(*db);
        // Only one transaction moves the period on; any other waits for it on this row and
        // then finds nothing left to do.
        auto moved = db->Query(
            "UPDATE meta SET value = CAST($1 AS BIGINT) WHERE key = 'period' AND value < "
            "CAST($1 AS BIGINT) RETURNING value",
            {Num(period)});
        // No row came back, so the stored period is already this one or a later one. Remembering
        // that lets later calls return before they borrow a connection.
        if (moved.empty()) {
            tx.Commit();
            knownPeriod_.store(std::max(knownPeriod_.load(), period));
            return false;
        }
        // Rewards are filed under the period just before the current one. If the stored period was
        // 5 and it is now 8, each account gets one row, under 7.
        const std::string ended = Num(period - 1), places = Num(settings_.places);
        // Everyone is paid for the league the period ended in, once: the key is (account, period).
        db->Query(
            "INSERT INTO rewards (account, period, league) SELECT id, CAST($1 AS BIGINT), "
            "league FROM accounts WHERE 1 = 1 ON CONFLICT DO NOTHING",
            {ended});
        // Ranks each group by medals, the lower id first on a tie. With 3 places in a group of 30,
        // ranks 1 to 3 go up a league and ranks 28 to 30 go down. The upward test comes first, so
        // in a group of 4 ranks 1 to 3 rise and only rank 4 falls. The 18 in the statement must
        // stay equal to kLeagueCount. The regrouping below overwrites grp and reads the new
        // league, so it has to come second.
        db->Query(
            "UPDATE accounts SET league = CASE "
            "WHEN s.r <= CAST($1 AS BIGINT) THEN "
            "(CASE WHEN accounts.league < 18 THEN accounts.league + 1 ELSE 18 END) "
            "WHEN s.r > s.n - CAST($1 AS BIGINT) THEN "
            "(CASE WHEN accounts.league > 1 THEN accounts.league - 1 ELSE 1 END) "
            "ELSE accounts.league END "
            "FROM (SELECT id, ROW_NUMBER() OVER (PARTITION BY grp ORDER BY medals DESC, id) AS r, "
            "COUNT(*) OVER (PARTITION BY grp) AS n FROM accounts) AS s "
            "WHERE accounts.id = s.id",
            {places});
        // New groups for the new period, players of like strength together.
        db->Query(
            "UPDATE accounts SET grp = s.g FROM (SELECT id, league * CAST($2 AS BIGINT) + "
            "(ROW_NUMBER() OVER (PARTITION BY league ORDER BY medals DESC, id) - 1) / "
            "CAST($1 AS BIGINT) AS g FROM accounts) AS s WHERE accounts.id = s.id",
            {Num(settings_.groupSize), Num(kGroupsPerLeague)});
        // With 30 to a group, the 31st player of league 2 now has group 2 * 1000000 + 30 / 30 =
        // 2000001.
        tx.Commit();
        // Set only after the commit, so a roll-over that failed is tried again by the next call.
        knownPeriod_.store(period);
        log("service: league period " + ended + " closed");
        return true;
    } catch (const StoreError&) {
        db.MarkBroken();
        throw;
    }
}

// Deleting and reading in one statement means two simultaneous requests cannot both collect the
// same reward. Several periods may be waiting; their gems are added up, and no rows gives 0.
std::int64_t GameService::TakeRewards(Store& db, std::int64_t accountId) {
    auto rows = db.Query("DELETE FROM rewards WHERE account = CAST($1 AS BIGINT) RETURNING league",
                         {Num(accountId)});
    std::int64_t gems = 0;
    for (const SqlRow& row : rows) {
        const std::int64_t league = ToInt(row[0]);
        // The league indexes the rewards array, so a number outside 1 to 18 must not reach it.
        if (league >= 1 && league <= kLeagueCount)
            gems += settings_.rewards[static_cast<std::size_t>(league - 1)].gems;
    }
    return gems;
}

// Builds one line of text: '/' separates the sections, ',' the parts of a section, ';' the list
// entries and ':' the values within an entry. Names and reward texts go through CleanAnswerText,
// so they cannot add a separator of their own.
std::string GameService::LeagueAnswer(Store& db, const Account& a) {
    const std::int64_t now = clock();
    const std::int64_t league = std::clamp<std::int64_t>(a.league, 1, kLeagueCount);
    auto rewardText = [&](std::int64_t l) {
        return CleanAnswerText(
            settings_.rewards[static_cast<std::size_t>(std::clamp<std::int64_t>(l, 1, 18) - 1)]
                .text);
    };

    std::string members;
    for (const SqlRow& row : db.Query("SELECT name, medals, league FROM accounts WHERE grp = "
                                      "CAST($1 AS BIGINT) ORDER BY medals DESC, id",
                                      {Num(a.grp)})) {
        if (!members.empty()) members += ';';
        members += CleanAnswerText(row[0].value_or("")) + ':' + Num(ToInt(row[1])) + ':' +
                   rewardText(ToInt(row[2]));
    }

    // Two index ranges rather than one OR, which would read the whole table.
    const auto ahead = db.Query(
        "SELECT (SELECT COUNT(*) FROM accounts WHERE medals > CAST($1 AS BIGINT)) + "
        "(SELECT COUNT(*) FROM accounts WHERE medals = CAST($1 AS BIGINT) AND id < "
        "CAST($2 AS BIGINT))",
        {Num(a.medals), Num(a.id)});
    std::string tops;
    for (const SqlRow& row : db.Query("SELECT name, medals, league FROM accounts ORDER BY medals "
                                      "DESC, id LIMIT CAST($1 AS BIGINT)",
                                      {Num(settings_.topPlayers)})) {
        if (!tops.empty()) tops += ';';
        tops += CleanAnswerText(row[0].value_or("")) + ':' + Num(ToInt(row[1])) + ':' +
                Num(ToInt(row[2]));
    }

    std::string rewardTexts;
    for (int l = 1; l <= kLeagueCount; ++l) {
        if (l > 1) rewardTexts += ';';
        rewardTexts += rewardText(l);
    }

    // Collecting deletes the rewards, so it comes after the reads above: if one of them throws,
    // this call has not yet taken anything.
    const std::int64_t gems = TakeRewards(db, a.id);
    std::string answer;
    answer += Num(settings_.newestVersion) + '/';
    answer += rules::IsoTime(now) + '/';
    answer += Num(SecondsLeftInPeriod(now)) + ',' + Num(league) + ',' + Num(settings_.places) +
              ',' + members + '/';
    // The rank is one more than the players ahead: 5 with more medals and 2 with equal medals but
    // a lower id give rank 8. This is the same order the top list uses.
    answer += Num(ToInt(ahead.front()[0]) + 1) + ',' + tops + '/';
    answer += rewardTexts + '/';
    answer += Num(gems) + '/';
    if (gems > 0) answer += CleanAnswerText(settings_.rewardMessage);
    return answer;
}

}  // namespace hw::service
