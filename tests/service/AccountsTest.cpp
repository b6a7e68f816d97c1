/*
 * Checks accounts, logins, town uploads, medal reports, sessions and the visit counter against two
 * database backends. Requests go through the fixture's helpers, and some tests then borrow a
 * connection from the pool to read the stored rows directly. A refusal such as a wrong password
 * arrives as a message in the body, whereas a bad token or session is answered with status 403.
 * Tests that change settings_ do so before their first request, and the login limit is tested by
 * moving now_ forward.
 */
#include "ServiceFixture.h"

using namespace hw;
using namespace hw::test;

TEST_P(ServiceTest, RegistrationOutcomes) {
    struct Case {
        std::string name, pass, answer;
    };
    // The rows run in order on one database, and the first creates the account the next ones meet.
    // Login needs the exact spelling, but a name is taken in every case: "ava" is refused even
    // with Ava's own password.
    const std::vector<Case> before = {
        {"Ava", "pw1", "ok"},  // new account
        {"Ava", "pw1", "ok"},  // right login, nothing uploaded yet: still usable
        {"Ava", "bad", "wrong password for this username"},
        {"ava", "pw1", "this username is already taken"},  // differs only in case
        {"AVA", "zzz", "this username is already taken"},
        {"Bo", "", "please choose a password"},
    };
    for (const Case& c : before) {
        service::ServiceAnswer a = Register(c.name, c.pass);
        EXPECT_EQ(a.status, 200) << c.name;
        EXPECT_EQ(a.body, c.answer) << c.name << " / " << c.pass;
        // A session comes only with a successful answer; every refusal must leave it empty.
        EXPECT_EQ(!a.session.empty(), c.answer == "ok") << c.name;
    }
    // Several of these characters separate fields in the service's own answers: '/', ',', ';' and
    // ':' in the league text and '|' after "save". A name holding one would shift the fields for
    // whoever splits them. The last two rows are a name of 65 characters and bytes that are not
    // valid UTF-8. Only the start of the message is compared.
    for (const std::string& bad :
         std::vector<std::string>{"", "   ", "a/b", "a,b", "a;b", "a:b", "a|b", "<b>", "a\nb",
                                  "a\tb", std::string(65, 'x'), "\xff\xfe"})
        EXPECT_EQ(Register(bad, "pw").body.rfind("this username is not allowed", 0), 0u) << bad;
    EXPECT_EQ(Register("Даша 2", "pw").body, "ok");  // any script, spaces inside

    ASSERT_EQ(Upload("Ava", Town("777")).body, "ok");
    // Once a town is stored, the same login call returns it after "save|" instead of answering
    // "ok", and still opens a session.
    service::ServiceAnswer restore = Register("Ava", "pw1");
    EXPECT_EQ(restore.body, "save|" + Town("777"));
    EXPECT_FALSE(restore.session.empty());
}

TEST_P(ServiceTest, PasswordsAreStoredAsSaltedArgon2idHashes) {
    ASSERT_EQ(Register("Ava", "secret").body, "ok");
    // Both accounts share one password, so their hashes can differ only through the salt.
    ASSERT_EQ(Register("Bea", "secret").body, "ok");
    auto db = Service().pool().Borrow();
    auto rows = db->Query("SELECT pass_hash FROM accounts ORDER BY id");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0]->rfind("$argon2id$", 0), 0u);
    EXPECT_EQ(rows[0][0]->find("secret"), std::string::npos);
    EXPECT_NE(*rows[0][0], *rows[1][0]);  // salted
}

TEST_P(ServiceTest, LoginAttemptsAreLimited) {
    settings_.loginFailures = 3;
    ASSERT_EQ(Register("Ava", "right").body, "ok");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Register("Ava", "wrong").body, "wrong password for this username");
    // After three failures even the right password is refused, and the count is kept for each
    // name.
    EXPECT_EQ(Register("Ava", "right").body.rfind("too many login attempts", 0), 0u);
    EXPECT_EQ(Register("Cy", "pw").body, "ok");  // another name is not held up
    // Moving the clock by exactly one window is enough to let the name in again.
    now_ += settings_.loginWindowSeconds;
    EXPECT_EQ(Register("Ava", "right").body, "ok");
}

TEST_P(ServiceTest, UploadsAreCheckedAndTheLastFiveKept) {
    settings_.maxSaveBytes = 2048;
    ASSERT_EQ(Register("Ava", "pw").body, "ok");
    EXPECT_EQ(Upload("Nobody", Town()).body, "unknown username");
    EXPECT_EQ(Upload("ava", Town()).body, "unknown username");
    EXPECT_EQ(Upload("Ava", Town(std::string(3000, '1'))).body, "the town is too large to keep");
    // The last row is sound on the outside, but its escaped text unpacks to an element that is
    // never completed, so the packed content is checked too.
    for (const std::string bad :
         {"", "hello", "<Other/>", "<Map><Gold></Map>", "<Map>&lt;Gold</Map>"})
        EXPECT_EQ(Upload("Ava", bad).body, "this is not a town") << bad;
    // The packed form: the town's elements as one escaped text.
    EXPECT_EQ(Upload("Ava", "<Map>&lt;Gold value=\"1\" /&gt;</Map>").body, "ok");
    // With the packed town above this makes eight uploads. The five kept are towns 2 to 6, and the
    // login below returns the newest.
    for (int i = 0; i < 7; ++i) ASSERT_EQ(Upload("Ava", Town(std::to_string(i))).body, "ok");
    auto db = Service().pool().Borrow();
    EXPECT_EQ(*db->Query("SELECT COUNT(*) FROM saves")[0][0], "5");
    EXPECT_EQ(Register("Ava", "pw").body, "save|" + Town("6"));
}

TEST_P(ServiceTest, TokenAndMedalScores) {
    ASSERT_EQ(Register("Ava", "pw").body, "ok");
    // The third argument is the session and the fourth the token. A wrong token, an empty one and
    // a form without one are all answered alike.
    EXPECT_EQ(League("Ava", "5", "", "wrong77").status, 403);
    EXPECT_EQ(League("Ava", "5", "", "").status, 403);
    EXPECT_EQ(Post("/sendemtiyaz.php", {{"username", "Ava"}, {"medal", "5"}}).status, 403);
    EXPECT_EQ(Report("Nobody", "5").body, "unknown username");
    // Forms that a general number parser would accept, such as 1e3, nan and inf, are refused as
    // well. The highest score taken is 900000000; one more fails.
    for (const char* bad : {"", "-1", "nan", "inf", "1e3", "900000001", "12,5", "abc", "1.2.3"})
        EXPECT_EQ(Report("Ava", bad).body, "the medal score does not read") << bad;
    // A fraction is dropped, so 12.5 is stored as 12. The 0 sent after 900000000 shows that a
    // report replaces the score even when it is lower.
    for (auto [sent, kept] : std::vector<std::pair<const char*, const char*>>{
             {"12.5", "12"}, {"900000000", "900000000"}, {"0", "0"}, {"150", "150"}}) {
        EXPECT_EQ(Report("Ava", sent).body, "ok");
        auto db = Service().pool().Borrow();
        EXPECT_EQ(*db->Query("SELECT medals FROM accounts")[0][0], kept) << sent;
    }
}

TEST_P(ServiceTest, StrictModeNeedsTheAccountsOwnSession) {
    settings_.strict = true;
    service::ServiceAnswer ava = Register("Ava", "pw"), bea = Register("Bea", "pw");
    ASSERT_EQ(ava.body, "ok");
    ASSERT_FALSE(ava.session.empty());
    EXPECT_EQ(Upload("Ava", Town(), "").status, 403);
    EXPECT_EQ(Upload("Ava", Town(), bea.session).status, 403);  // another player's upload
    EXPECT_EQ(Upload("Ava", Town(), "not-a-session").status, 403);
    EXPECT_EQ(Upload("Ava", Town(), ava.session).body, "ok");
    // Outside strict mode this call works without a session; here the token alone is not enough.
    EXPECT_EQ(League("Ava", "1").status, 403);
    EXPECT_EQ(League("Ava", "1", ava.session).status, 200);
    EXPECT_EQ(Report("Bea", "9", ava.session).status, 403);
    // A new login replaces the session: the old one no longer uploads.
    service::ServiceAnswer again = Register("Ava", "pw");
    EXPECT_EQ(Upload("Ava", Town(), ava.session).status, 403);
    EXPECT_EQ(Upload("Ava", Town(), again.session).body, "ok");
}

TEST_P(ServiceTest, CounterCountsGetsAndPosts) {
    service::ServiceRequest r;
    r.path = "/counter.gif";
    r.method = "GET";
    EXPECT_EQ(Service().Handle(r).contentType, "image/gif");
    r.method = "POST";
    EXPECT_EQ(Service().Handle(r).status, 200);
    auto db = Service().pool().Borrow();
    // One GET and one POST make 2, and the value is read back as text.
    EXPECT_EQ(*db->Query("SELECT value FROM meta WHERE key = 'counter'")[0][0], "2");
    r.path = "/other.php";
    EXPECT_EQ(Service().Handle(r).status, 404);
}

// One instantiation serves every ServiceTest case linked into the program, whichever source it is
// written in. A second one for the same backends would run them all twice. The lambda's result
// becomes part of the test name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Backends, ServiceTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });
