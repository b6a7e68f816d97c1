#pragma once
// A headless town with the league dialog, talking to a game service on 127.0.0.1 that the test
// starts itself (SQLite in the test's folder, a clock the test moves).
#include <memory>
#include <string>
#include <vector>

#include "online/OnlineSettings.h"
#include "online/StartConnect.h"
#include "online/mybuy.h"
#include "online/tablecontroler.h"
#include "platform/net/HttpClient.h"
#include "service/GameService.h"
#include "service/ServiceServer.h"
#include "support/TownFixture.h"
#include "town/JobHooks.h"
#include "ui/UIDialogMessage.h"

namespace hw::test {

class OnlineTest : public TownTest {
  protected:
    void SetUp() override {
        TownTest::SetUp();
        PointAt("");  // no service until a test starts one
        JobHooks::Reset();
        JobHooks::showalert = [this](const std::string& t) { alerts_.push_back(t); };
        mybuy::ResetStatics();
    }
    void TearDown() override {
        // The client first: its closed connections free the service's threads at once.
        if (engine_ && http_) engine_->RemoveSystem(http_.get());
        http_.reset();
        StopService();
        JobHooks::Reset();
        OnlineSettings::Forget();
        mybuy::ResetStatics();
        TownTest::TearDown();
    }

    // The service, with the game's settings pointing at it.
    void StartService(service::ServiceSettings settings = {}) {
        settings.listen = "127.0.0.1:0";
        settings.hashOps = 1;
        settings.hashMemBytes = 8192;
        settings.threads = 4;
        if (!settings.strict) settings.strict = false;
        const std::string db = "sqlite:" + root_ + "/service.db";
        service_ = std::make_unique<service::GameService>(
            settings, [db] { return service::OpenStore(db); }, [this] { return serviceNow_; });
        service_->log = [](const std::string&) {};
        server_ = std::make_unique<service::ServiceServer>(*service_, settings);
        std::string error;
        ASSERT_TRUE(server_->Start(error)) << error;
        server_->RunInBackground();
        PointAt("http://127.0.0.1:" + std::to_string(server_->port()) + "/");
    }
    void StopService() {
        if (server_) server_->Stop();
        server_.reset();
        service_.reset();
    }
    void PointAt(const std::string& base, const std::string& token = "mbrwoz4") {
        OnlineSettings s;
        s.serverUrl = base;
        s.emtiyazUrl = base;
        s.token = token;
        s.gameVersion = 1;
        if (!base.empty()) s.counterUrl = base + "counter.gif";
        OnlineSettings::Set(s);
        if (StartConnect::instance) StartConnect::instance->serverUrl = base;
        if (mybuy::instance) mybuy::instance->serverUrl = base;
    }

    // The town with the league dialog and an HTTP client in the engine.
    void StartOnlineTown() {
        if (http_) engine_->RemoveSystem(http_.get());
        http_ = std::make_unique<HttpClient>();
        engine_->AddSystem(http_.get());
        tablecontroler::Create();
        StartTown();
    }

    // Frames until no request is left under way and none follows for a few frames (an answer
    // may start the next request a frame later). The frames take no game time: how long the
    // answers take on a loaded machine must not change the town (production, timers) and so
    // what it uploads. Bounded generously; the bound only ends a test that would fail anyway.
    void Settle() {
        int quiet = 0;
        for (int i = 0; i < 3000 && quiet < 5; ++i) {
            if (http_->pending() > 0) {
                quiet = 0;
                http_->Poll(20);
            } else {
                ++quiet;
            }
            Step(0);
        }
    }

    void Register(const std::string& name, const std::string& pass, const std::string& again) {
        StartConnect& sc = *StartConnect::instance;
        sc.userinput->setText(name);
        sc.userPass->setText(pass);
        sc.userPassRe->setText(again);
        sc.setusername();
    }

    std::string Notice() const {
        StartConnect& sc = *StartConnect::instance;
        return sc.nonet && sc.nonet->activeSelf() && sc.nonettext ? sc.nonettext->text() : "";
    }

    std::vector<std::string> alerts_;
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<service::GameService> service_;
    std::unique_ptr<service::ServiceServer> server_;
    std::int64_t serviceNow_ = 1717243200;  // Saturday 1 June 2024, 12:00 UTC
};

}  // namespace hw::test
