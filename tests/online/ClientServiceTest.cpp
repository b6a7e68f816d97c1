/*
 * Plays the league client against a service running in the test itself, then checks both ends: the
 * notices, alerts and prefs on the device, and the rows in the service's database. Registering,
 * showing the table or uploading only queues a request, so a test calls Settle before it reads an
 * outcome, and reads before Settle when it wants to see what was sent or shown at once. A Restart
 * followed by StartOnlineTown stands for a new start of the game, while the service and its
 * accounts live on.
 */
#include "OnlineFixture.h"
#include "online/legtop.h"
#include "online/userleg.h"
#include "platform/core/Log.h"

using namespace hw;
using namespace hw::test;

class ClientService : public OnlineTest {
  protected:
    // Registers on this device and waits for the league answer and the upload.
    void SignUp(const std::string& name = "Ava", const std::string& pass = "pw") {
        // The password goes in twice so that the confirmation matches. A failed ASSERT_EQ below
        // leaves only SignUp; the calling test carries on.
        Register(name, pass, pass);
        Settle();
        ASSERT_EQ(prefs::username.Get(), name);
    }
    // Counts the uploads stored for an account, not whether one exists: a second accepted upload
    // turns "1" into "2". The count comes back as text, and an unknown name gives "0".
    std::string Saves(const std::string& name) {
        auto db = service_->pool().Borrow();
        return *db->Query(
            "SELECT COUNT(*) FROM saves JOIN accounts ON accounts.id = saves.account "
            "WHERE accounts.name = $1",
            {name})[0][0];
    }
    // Creates an account with password "pw" by calling the service directly, so the device's prefs
    // and session stay untouched. Despite the name it stores no town: Saves for such an account is
    // still "0".
    std::string ServiceSave(const std::string& name) {
        service::ServiceRequest r;
        r.path = "/reguser.php";
        r.fields = {{"username", name}, {"pass", "pw"}};
        return service_->Handle(r).body;
    }
};

// The service's notices as the player reads them in English.
const std::string kConnectionProblem =
    "connection problem, please check your internet connection and try again later";
const std::string kRestoreUnreadable =
    "the town kept online could not be read, so your town on this device stays as it is";

TEST_F(ClientService, RegistrationOutcomes) {
    StartService();
    StartOnlineTown();
    struct Case {
        std::string name, pass, again, alert;
    };
    // Empty fields are looked at before the two passwords are compared: "a" against "" also
    // differs, yet it gets the alert about filling in the fields.
    const std::vector<Case> refused = {
        {"", "a", "a", "please fill all if the fileds"},
        {"Ava", "a", "", "please fill all if the fileds"},
        {"Ava", "", "a", "please fill all if the fileds"},
        {"Ava", "a", "b", "password and password confirm are not the same"},
    };
    for (const Case& c : refused) {
        alerts_.clear();
        Register(c.name, c.pass, c.again);
        // Read without Settle, because a request that had been sent would still be pending here.
        EXPECT_EQ(http_->pending(), 0u) << "nothing is sent";
        EXPECT_EQ(alerts_, std::vector<std::string>{c.alert});
    }
    tablecontroler::Show();
    Register("Ava", "pw", "pw");
    EXPECT_EQ(Notice(), "connecting...");
    EXPECT_EQ(StartConnect::instance->userPass->text(), "");  // not left on screen
    EXPECT_EQ(StartConnect::instance->userPassRe->text(), "");
    Settle();
    EXPECT_EQ(prefs::username.Get(), "Ava");
    // What is kept on the device is neither empty nor contains the typed password.
    EXPECT_FALSE(prefs::pass.Get().empty());
    EXPECT_EQ(prefs::pass.Get().find("pw"), std::string::npos);
    EXPECT_FALSE(StartConnect::instance->reg->activeSelf());
    EXPECT_EQ(Notice(), "");  // the league answer was read
    EXPECT_TRUE(StartConnect::instance->cantoggle);
    EXPECT_EQ(Saves("Ava"), "1");  // the town went up with the account

    // Another player's name with the wrong password: the service's text, unchanged.
    prefs::username.Set("");
    // With name and password cleared the device has no account again, while the service still
    // knows Ava from the first part.
    prefs::pass.Set("");
    alerts_.clear();
    Register("Ava", "nope", "nope");
    Settle();
    EXPECT_EQ(alerts_, std::vector<std::string>{"wrong password for this username"});
    EXPECT_EQ(prefs::username.Get(), "");
    EXPECT_EQ(Notice(), "");
}

TEST_F(ClientService, NoServiceAndNoPlainPasswordsBeyondThisMachine) {
    StartOnlineTown();
    tablecontroler::Show();
    PointAt("http://127.0.0.1:1/");  // nothing listens there
    Register("Ava", "pw", "pw");
    Settle();
    EXPECT_EQ(Notice(), kConnectionProblem);
    EXPECT_EQ(prefs::username.Get(), "");

    // The capture starts before Register so that it sees the refusal as well as anything logged
    // about the request.
    LogCapture log;
    PointAt("http://192.0.2.1/");  // a machine elsewhere, over plain HTTP
    Register("Ava", "pw", "pw");
    EXPECT_EQ(http_->pending(), 0u);
    EXPECT_EQ(Notice(), kConnectionProblem);
    EXPECT_TRUE(log.Contains("refused to send a password without HTTPS"));
    for (const LogLine& l : log.lines()) EXPECT_EQ(l.text.find("pass=pw"), std::string::npos);
}

TEST_F(ClientService, ASecondDeviceRestoresTheSameTown) {
    StartService();
    StartOnlineTown();
    // Gives the town an amount of gold that can be recognised after the last restart.
    SceneTown::Gold.ChangeTo(777);
    Town().Save();
    Step();  // the save is written at the end of the frame
    const std::string town = Town().getGameSave();
    SignUp();
    EXPECT_EQ(prefs::saveTheGame.Get(), town);

    // The second device: its own data folder and a new town of its own.
    Files::SetDocumentsFolder(root_ + "/docs2");
    Restart();
    StartOnlineTown();
    // If both towns were equal, the file check further down would pass without any restore.
    ASSERT_NE(Town().getGameSave(), town);
    Register("Ava", "pw", "pw");
    Settle();
    EXPECT_EQ(ReadFile(root_ + "/docs2/Config.xml"), town);
    EXPECT_TRUE(FileExists(root_ + "/docs2/Config.backup.xml"));  // the town it replaced
    EXPECT_EQ(prefs::username.Get(), "Ava");
    EXPECT_EQ(prefs::saveTheGame.Get(), town);  // not sent back
    // Another start is needed to show that the restored file also loads as a town, with its 777
    // gold.
    Restart();
    StartOnlineTown();
    EXPECT_EQ(SceneTown::Gold.Target(), 777);
}

TEST_F(ClientService, ATownThatDoesNotReadIsNotRestored) {
    StartService();
    // The account exists beforehand with the same password, so Register below finds an account
    // with a town to restore.
    ServiceSave("Ava");
    service::ServiceRequest up;
    up.path = "/savegame.php";
    up.fields = {{"username", "Ava"}, {"savegame", "<Map><Gold value=\"lots\" /></Map>"}};
    ASSERT_EQ(service_->Handle(up).body, "ok");  // well-formed, but not a town this game reads
    StartOnlineTown();
    const std::string local = Town().getGameSave();
    Register("Ava", "pw", "pw");
    Settle();
    EXPECT_EQ(alerts_, std::vector<std::string>{kRestoreUnreadable});
    EXPECT_EQ(Town().getGameSave(), local);
}

TEST_F(ClientService, MedalReportShowsInTheTable) {
    StartService();
    StartOnlineTown();
    SignUp();
    // The fraction is there on purpose: 345.5 is reported, remembered and shown as 345.
    SceneTown::emtiyaz.ChangeTo(345.5);
    Step();  // the report goes when the score changes
    Settle();
    EXPECT_EQ(prefs::lastSendEmtiyaz.Get(), 345);
    tablecontroler::Show();
    Settle();
    std::vector<userleg*> rows;
    GameObject* list = tablecontroler::instance->parentLeguser->gameObject();
    for (int i = 0; i < list->childCount(); ++i)
        if (!list->child(i)->isDestroying())
            rows.push_back(list->child(i)->GetComponent<userleg>());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->name->text(), "Ava");
    EXPECT_EQ(rows[0]->credit->text(), "345");
}

TEST_F(ClientService, PeriodEndPromotesAndPaysOnce) {
    StartService();
    StartOnlineTown();
    SignUp();
    const double gems = SceneTown::Gem.Target();
    // The service asks for the time through a function that reads serviceNow_, so the jump from
    // Saturday to Monday noon takes effect without restarting it.
    serviceNow_ += 2 * 86400;  // the week is over
    tablecontroler::Show();
    Settle();
    EXPECT_EQ(SceneTown::Gem.Target(), gems + 10);
    EXPECT_EQ(alerts_, std::vector<std::string>{" 10 gem has been recived "});
    EXPECT_EQ(tablecontroler::instance->legtopHeader->sign->text(), "II");  // league 2
    // The second request runs at the same service time, so the ten gems already granted must not
    // come again.
    tablecontroler::Show();
    Settle();
    EXPECT_EQ(SceneTown::Gem.Target(), gems + 10);
}

TEST_F(ClientService, WrongTokenKeepsTheNoticeUp) {
    StartService();
    StartOnlineTown();
    SignUp();
    // The account is made first with the right token; only the requests after this line carry the
    // other one.
    PointAt("http://127.0.0.1:" + std::to_string(server_->port()) + "/", "wrong12");
    tablecontroler::Show();
    Settle();
    EXPECT_EQ(Notice(), kConnectionProblem);
    // Reading an answer sets this flag, so false shows that the tabs are locked again after the
    // failed request.
    EXPECT_FALSE(StartConnect::instance->cantoggle);
}

TEST_F(ClientService, StrictModeRefusesAnotherPlayersUpload) {
    service::ServiceSettings strict;
    strict.strict = true;
    StartService(strict);
    ServiceSave("Bea");
    StartOnlineTown();
    SignUp("Ava");
    EXPECT_EQ(Saves("Ava"), "1");  // its own session goes with the upload
    const std::string uploaded = prefs::saveTheGame.Get();
    // Only the name changes; the session on the device is still the one Ava got when signing up.
    prefs::username.Set("Bea");  // pretending to be another player
    // An unchanged town is not sent at all, so without new gold the upload would never reach the
    // service and the refusal would go untested.
    SceneTown::Gold.ChangeTo(999);
    Town().Save();
    Step();
    StartConnect::instance->SendSaveGame();
    Settle();
    EXPECT_EQ(Saves("Bea"), "0");
    EXPECT_EQ(prefs::saveTheGame.Get(), uploaded);  // refused, so it will be tried again
}

TEST_F(ClientService, AFailedUploadIsSentAgain) {
    StartOnlineTown();
    PointAt("http://127.0.0.1:1/");
    // The prefs are filled by hand so that the client has an account to upload for, although
    // Register never ran.
    prefs::username.Set("Ava");
    prefs::pass.Set("x");
    StartConnect::instance->SendSaveGame();
    Settle();
    // The pref holds the last town the service accepted. A failed upload must leave it alone, or
    // the next call would take the town as already sent.
    EXPECT_EQ(prefs::saveTheGame.Get(), "");
    // StartService also points the running dialog at the new port, so the retry needs no restart.
    StartService();
    ServiceSave("Ava");
    StartConnect::instance->SendSaveGame();
    Settle();
    EXPECT_EQ(prefs::saveTheGame.Get(), Town().getGameSave());
    EXPECT_EQ(Saves("Ava"), "1");
    StartConnect::instance->SendSaveGame();  // unchanged: not sent again
    EXPECT_EQ(http_->pending(), 0u);
}

TEST_F(ClientService, EachStartCountsOnceAndUploadsOnlyAChangedTown) {
    StartService();
    StartOnlineTown();
    SignUp();
    auto counted = [this] {
        auto db = service_->pool().Borrow();
        return *db->Query("SELECT value FROM meta WHERE key = 'counter'")[0][0];
    };
    // The run in which the player signs up leaves the counter at 0; the two starts below bring it
    // to 1 and then 2.
    EXPECT_EQ(counted(), "0");
    for (const char* starts : {"1", "2"}) {
        Restart();
        StartOnlineTown();
        Settle();
        EXPECT_EQ(counted(), starts);
        EXPECT_EQ(Saves("Ava"), "1") << "the same town is not sent again";
    }
    SceneTown::Gold.ChangeTo(321);
    Town().Save();
    // The changed town has to be on disk before Restart, since the next start loads it from there
    // and uploads it as the second save.
    Step();
    Restart();
    StartOnlineTown();
    Settle();
    EXPECT_EQ(Saves("Ava"), "2");
}
