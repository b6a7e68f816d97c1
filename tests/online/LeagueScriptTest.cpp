// The league as a player reaches it, end to end: the game runs offscreen from a script of input
// lines against a game service on 127.0.0.1 — open the league, register, and the filled table
// shows. The script's pictures are kept under artefacts/online-league in the test's working
// folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "app/GameSetup.h"
#include "definitions/PrefKeys.h"
#include "online/OnlineSettings.h"
#include "online/StartConnect.h"
#include "online/tablecontroler.h"
#include "platform/host/AppHost.h"
#include "platform/input/Input.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "service/GameService.h"
#include "service/ServiceServer.h"
#include "support/TempFolder.h"
#include "town/BETime.h"
#include "town/SceneTown.h"
#include "ui/BESetting.h"

namespace hw {
namespace {

void ResetGameStatics() {
    SceneTown::ResetStatics();
    BETime::ResetStatics();
    BESetting::ResetStatics();
}

// Plays the script in the game's host offscreen on the data folder; `look` runs before the
// host's objects go.
void PlayLeagueScript(const std::string& path, const std::string& data,
                      const std::function<void()>& look) {
    ResetGameStatics();
    InputState::Get().Reset();
    AppOptions o;
    std::string error;
    ASSERT_TRUE(ParseAppOptions({"--input", path, "--offscreen", "--data", data}, o, error))
        << error;
    {
        AppHost host(o);
        RegisterGameComponents();
        RegisterGameScenes();
        PlayerPrefs::Reload();
        ASSERT_EQ(host.Run(StartScene(o)), 0);
        look();
    }
    ResetGameStatics();
}

TEST(LeagueScript, OpenTheLeagueRegisterAndSeeTheTable) {
    test::TempFolder temp("league-script");
    ASSERT_TRUE(temp.ok());
    const std::string shots = std::filesystem::absolute("artefacts/online-league").string();
    std::filesystem::create_directories(shots);

    service::ServiceSettings settings;
    settings.listen = "127.0.0.1:0";
    settings.hashOps = 1;
    settings.hashMemBytes = 8192;
    settings.strict = false;
    const std::string db = "sqlite:" + temp.path() + "/service.db";
    service::GameService service(settings, [db] { return service::OpenStore(db); });
    service.log = [](const std::string&) {};
    // Two other players already in the league.
    for (const char* name : {"Rook", "Wren"}) {
        service::ServiceRequest r;
        r.path = "/reguser.php";
        r.fields = {{"username", name}, {"pass", "pw"}};
        ASSERT_EQ(service.Handle(r).body, "ok");
        r.path = "/sendemtiyaz.php";
        r.fields = {{"username", name},
                    {"medal", name[0] == 'R' ? "420" : "95"},
                    {"token", settings.token}};
        ASSERT_EQ(service.Handle(r).body, "ok");
    }
    service::ServiceServer server(service, settings);
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;
    server.RunInBackground();
    OnlineSettings online;
    online.serverUrl = online.emtiyazUrl =
        "http://127.0.0.1:" + std::to_string(server.port()) + "/";
    online.token = settings.token;
    OnlineSettings::Set(online);

    // Window points of the 1280×720 layout: the league button on the right, the account panel's
    // three fields and its button in the middle of the league dialog.
    auto shot = [&](const char* name) { return "shot " + shots + "/" + name + "\n"; };
    const std::string script =
        "wait 60\n"
        "tap 1175 503\n"
        "wait 20\n" +
        shot("1-register.png") +
        "tap 640 266\n"
        "type Ava\n"
        "tap 640 336\n"
        "type s3cret\n"
        "tap 640 406\n"
        "type s3cret\n" +
        shot("2-filled-in.png") +
        "tap 640 503\n"
        "wait 240\n" +  // the service answers while these frames run
        shot("3-league.png") +
        "tap 389 81\n"
        "wait 20\n" +
        shot("4-ranking.png");
    const std::string path = temp.path() + "/script.txt";
    std::ofstream(path) << script;

    PlayLeagueScript(path, temp.path() + "/data", [] {
        EXPECT_EQ(prefs::username.Get(), "Ava");
        ASSERT_NE(StartConnect::instance, nullptr);
        EXPECT_TRUE(StartConnect::instance->cantoggle) << "the league answer was read";
        ASSERT_NE(tablecontroler::instance, nullptr);
        EXPECT_EQ(tablecontroler::instance->parentLeguser->gameObject()->childCount(), 3);
        EXPECT_TRUE(tablecontroler::instance->togglecontents[1]->activeSelf()) << "ranking tab";
    });
    server.Stop();
    OnlineSettings::Forget();
    for (const char* name : {"1-register.png", "2-filled-in.png", "3-league.png", "4-ranking.png"})
        EXPECT_TRUE(std::filesystem::exists(shots + "/" + name)) << name;
}

// Without the service the league says so on a notice that nothing beneath reads through.
TEST(LeagueScript, RegisteringWithoutTheServiceSaysSoOnAnOpaqueNotice) {
    test::TempFolder temp("league-offline");
    ASSERT_TRUE(temp.ok());
    const std::string shots = std::filesystem::absolute("artefacts/online-league").string();
    std::filesystem::create_directories(shots);
    OnlineSettings online;
    online.serverUrl = online.emtiyazUrl = "http://127.0.0.1:1/";  // nothing listens there
    OnlineSettings::Set(online);
    const std::string script =
        "wait 60\n"
        "tap 1175 503\n"
        "wait 20\n"
        "tap 640 266\n"
        "type Ava\n"
        "tap 640 336\n"
        "type s3cret\n"
        "tap 640 406\n"
        "type s3cret\n"
        "tap 640 503\n"
        "wait 60\n"
        "shot " +
        shots + "/5-offline.png\n";
    const std::string path = temp.path() + "/script.txt";
    std::ofstream(path) << script;

    PlayLeagueScript(path, temp.path() + "/data", [] {
        EXPECT_EQ(prefs::username.Get(), "") << "no account without the service";
        StartConnect* sc = StartConnect::instance;
        ASSERT_NE(sc, nullptr);
        ASSERT_TRUE(sc->nonet && sc->nonet->activeSelf());
        EXPECT_EQ(sc->nonettext->text(),
                  "connection problem, please check your internet connection and try again later");
        for (GameObject* panel : {sc->nonet.get(), sc->reg.get()})
            EXPECT_EQ(panel->GetComponent<Image>()->color.a, 1.0f)
                << panel->name() << " lets the page beneath read through";
    });
    OnlineSettings::Forget();
    EXPECT_TRUE(std::filesystem::exists(shots + "/5-offline.png"));
}

}  // namespace
}  // namespace hw
