/*
 * Checks the league answer, the moves between leagues when a period ends, the rewards, and that
 * services sharing a database close a period once. Tests fill leagues through Register and Report
 * or through AddAccount, then move now_ past the period's end. Either RollOverIfDue or an ordinary
 * league request then closes the period. The last two tests let two threads and two processes
 * compete for that step.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "ServiceFixture.h"

using namespace hw;
using namespace hw::test;

TEST_P(ServiceTest, LeagueAnswerReadsAsTheGameExpects) {
    for (int i = 0; i < 5; ++i) ASSERT_EQ(Register("P" + std::to_string(i), "pw").body, "ok");
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(Report("P" + std::to_string(i), std::to_string(i * 100)).body, "ok");
    service::ServiceAnswer a = League("P1", "100");
    ASSERT_EQ(a.status, 200);
    ASSERT_FALSE(a.body.empty());
    // The reward message is the last field, so a trailing newline would end up inside it.
    EXPECT_NE(a.body.back(), '\n');
    // The third field opens with the seconds left, 36 hours or 129600, then the league, and lists
    // the members by falling medals. The fifth holds one reward for each of the 18 leagues, so
    // index 17 belongs to league 18. The last two are the amount paid and its message, here 0 and
    // empty.
    std::vector<std::string> f = SplitAll(a.body, '/');
    ASSERT_EQ(f.size(), 7u) << a.body;
    EXPECT_EQ(f[0], "1");
    EXPECT_EQ(f[1], "2024-06-01T12:00:00Z");
    // Saturday noon to Monday 00:00 UTC.
    EXPECT_EQ(f[2],
              "129600,1,3,P4:400:10 gem;P3:300:10 gem;P2:200:10 gem;P1:100:10 gem;P0:0:10 gem");
    EXPECT_EQ(f[3], "4,P4:400:1;P3:300:1;P2:200:1;P1:100:1;P0:0:1");
    EXPECT_EQ(SplitAll(f[4], ';').size(), 18u);
    EXPECT_EQ(SplitAll(f[4], ';')[17], "180 gem");
    EXPECT_EQ(f[5], "0");
    EXPECT_EQ(f[6], "");
    EXPECT_EQ(League("Nobody", "1").body, "unknown username");
}

TEST_P(ServiceTest, PeriodEndPromotesRelegatesAndRegroups) {
    struct Case {
        int league;
        int members;
        std::vector<int> after;  // by place, best first
    };
    // The best three rise and the last three fall, and rising comes first. With four members three
    // rise and only one is left to fall; a lone member rises.
    const std::vector<Case> cases = {
        {1, 10, {2, 2, 2, 1, 1, 1, 1, 1, 1, 1}},  // nobody falls below league 1
        {5, 10, {6, 6, 6, 5, 5, 5, 5, 4, 4, 4}},
        {18, 10, {18, 18, 18, 18, 18, 18, 18, 17, 17, 17}},  // nobody rises above 18
        {9, 4, {10, 10, 10, 8}},                             // fewer than twice the places
        {12, 1, {13}},
    };
    Service();
    // Every case gets a group of its own, so the cases are ranked apart. Medals drop as m grows,
    // which makes m the place counted from 0: c1m0 has 1000 and c1m9 has 991.
    for (std::size_t c = 0; c < cases.size(); ++c)
        for (int m = 0; m < cases[c].members; ++m)
            AddAccount("c" + std::to_string(c) + "m" + std::to_string(m), cases[c].league,
                       static_cast<long long>(c) + 1, 1000 - m);
    EXPECT_FALSE(Service().RollOverIfDue());
    // The clock goes from Saturday noon to Monday noon. The first call closes the period and the
    // second finds nothing due.
    now_ += 2 * 86400;  // past Monday 00:00
    EXPECT_TRUE(Service().RollOverIfDue());
    EXPECT_FALSE(Service().RollOverIfDue());
    for (std::size_t c = 0; c < cases.size(); ++c)
        for (int m = 0; m < cases[c].members; ++m)
            EXPECT_EQ(LeagueOf("c" + std::to_string(c) + "m" + std::to_string(m)),
                      cases[c].after[static_cast<std::size_t>(m)])
                << "case " << c << " place " << m + 1;
    // The new groups hold one league each and at most the group size.
    auto db = Service().pool().Borrow();
    auto groups =
        db->Query("SELECT grp, COUNT(*), MIN(league), MAX(league) FROM accounts GROUP BY grp");
    for (const auto& g : groups) {
        EXPECT_LE(std::stoll(*g[1]), settings_.groupSize);
        EXPECT_EQ(*g[2], *g[3]);
    }
}

TEST_P(ServiceTest, RewardIsPaidOnceThroughTheLeagueAnswer) {
    // Different amounts for leagues 1 and 2 show which one pays. Ava ends the period in league 1
    // and is already in league 2 when the answer is written, so 40 would mean the wrong league was
    // used.
    settings_.rewards[0] = {25, "25 gem"};
    settings_.rewards[1] = {40, "40 gem"};
    ASSERT_EQ(Register("Ava", "pw").body, "ok");
    ASSERT_EQ(Register("Bea", "pw").body, "ok");
    EXPECT_EQ(SplitAll(League("Ava", "500").body, '/')[5], "0");
    now_ += 2 * 86400;
    // Nothing calls RollOverIfDue here; the league request itself closes the period and already
    // carries the reward.
    std::vector<std::string> first = SplitAll(League("Ava", "500").body, '/');
    ASSERT_EQ(first.size(), 7u);
    EXPECT_EQ(first[2].substr(first[2].find(',') + 1, 1), "2");  // promoted
    EXPECT_EQ(first[5], "25");  // for the league the period ended in
    EXPECT_EQ(first[6], "your league reward has arrived");
    std::vector<std::string> second = SplitAll(League("Ava", "500").body, '/');
    EXPECT_EQ(second[5], "0");
    EXPECT_EQ(second[6], "");
    // Bea's reward waits for her own request, and a score of 0 does not cost her it.
    EXPECT_EQ(SplitAll(League("Bea", "0").body, '/')[5], "25");
}

TEST_P(ServiceTest, TwoServicesOnOneDatabaseRollOverOnce) {
    for (int m = 0; m < 10; ++m) AddAccount("m" + std::to_string(m), 1, 1000000, 100 - m);
    // A second service object on the same database, so only what the two share there can keep them
    // from both closing the period.
    std::unique_ptr<service::GameService> other = MakeService();
    now_ += 2 * 86400;
    bool rolled[2] = {false, false};
    std::thread a([&] { rolled[0] = Service().RollOverIfDue(); });
    std::thread b([&] { rolled[1] = other->RollOverIfDue(); });
    a.join();
    b.join();
    EXPECT_NE(rolled[0], rolled[1]) << "exactly one of them closes the period";
    EXPECT_EQ(LeagueOf("m0"), 2);
    EXPECT_EQ(LeagueOf("m9"), 1);
    auto db = Service().pool().Borrow();
    // Ten accounts get one reward each; a second payout would show up as more rows.
    EXPECT_EQ(*db->Query("SELECT COUNT(*) FROM rewards")[0][0], "10");
    EXPECT_FALSE(other->RollOverIfDue());
}

TEST_P(ServiceTest, TwoProcessesOnOneDatabaseRollOverOnce) {
    for (int m = 0; m < 10; ++m) AddAccount("m" + std::to_string(m), 1, 1000000, 100 - m);
    // The clock moves before the fork, so the child's copy is past the period's end too.
    now_ += 2 * 86400;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A second service process of its own on the same database: 1 when it closed the period.
        int code = 2;
        // The code stays 2 if anything throws. The exception must not leave this block, or the
        // child would carry on inside the test framework as a second test run.
        try {
            code = MakeService()->RollOverIfDue() ? 1 : 0;
        } catch (...) {
        }
        // Leaves without running destructors or exit handlers, which would otherwise tear down the
        // child's copies of the parent's fixture and connections.
        _exit(code);
    }
    // The parent tries before it waits for the child, so the two attempts can overlap; waiting
    // first would only test them one after the other.
    const bool here = Service().RollOverIfDue();
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit code means something only if the child ended normally, so this has to hold before
    // it is read.
    ASSERT_TRUE(WIFEXITED(status));
    const int there = WEXITSTATUS(status);
    ASSERT_NE(there, 2) << "the second process failed";
    EXPECT_NE(here, there == 1) << "exactly one of them closes the period";
    EXPECT_EQ(LeagueOf("m0"), 2);
    EXPECT_EQ(LeagueOf("m9"), 1);
}
