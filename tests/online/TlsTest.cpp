// The service over HTTPS with a certificate of its own, made for the test with the openssl
// tool: it answers a TLS client, and the game's client, which checks certificates, refuses one
// that nobody vouches for.
#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>

#include "platform/net/HttpClient.h"
#include "service/GameService.h"
#include "service/ServiceServer.h"
#include "support/TempFolder.h"

using namespace hw;

TEST(ServiceTls, AnswersOverHttpsAndTheGameChecksTheCertificate) {
    test::TempFolder temp("tls");
    ASSERT_TRUE(temp.ok());
    const std::string cert = temp.path() + "/cert.pem", key = temp.path() + "/key.pem";
    const std::string make =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 "
        "-nodes -days 1 -subj /CN=127.0.0.1 -keyout " +
        key + " -out " + cert + " >/dev/null 2>&1";
    // Without the two files there is nothing to serve, so a non-zero status skips the test before
    // any server is set up.
    if (std::system(make.c_str()) != 0)
        GTEST_SKIP() << "skipped: the openssl tool is not installed";

    service::ServiceSettings settings;
    // Port 0 lets the system choose a free port, so the clients below must ask server.port() after
    // Start has succeeded.
    settings.listen = "127.0.0.1:0";
    settings.tlsCert = cert;
    settings.tlsKey = key;
    settings.hashOps = 1;
    settings.hashMemBytes = 8192;
    settings.threads = 2;
    const std::string db = "sqlite:" + temp.path() + "/s.db";
    // The lambda keeps its own copy of db, and each call opens the same SQLite file.
    service::GameService service(settings, [db] { return service::OpenStore(db); });
    service.log = [](const std::string&) {};
    service::ServiceServer server(service, settings);
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;
    server.RunInBackground();

    {
        httplib::SSLClient tls("127.0.0.1", server.port());
        // The certificate is self-signed, so this client must not verify it; this half only shows
        // that requests are answered over TLS.
        tls.enable_server_certificate_verification(false);
        auto res =
            tls.Post("/reguser.php", "username=Ava&pass=pw", "application/x-www-form-urlencoded");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->body, "ok");
        httplib::Client plain("127.0.0.1", server.port());
        auto refused =
            plain.Post("/reguser.php", "username=Bea&pass=pw", "application/x-www-form-urlencoded");
        // Either no reply at all or a status other than 200 passes. The empty result is tested
        // first because refused-> needs a response.
        EXPECT_TRUE(!refused || refused->status != 200) << "plain HTTP to the TLS port";
    }

    HttpClient http;
    // ok starts as true, so the last expectation holds only if the callback ran and reported
    // failure.
    bool done = false, ok = true;
    http.Post("https://127.0.0.1:" + std::to_string(server.port()) + "/reguser.php",
              {{"username", "Cy"}, {"pass", "pw"}}, [&](bool o, std::string) {
                  done = true;
                  ok = o;
              });
    // The callback arrives through Poll. The limit of 200 rounds turns a request that never
    // finishes into a failed expectation instead of a hang.
    for (int i = 0; i < 200 && !done; ++i) http.Poll(20);
    EXPECT_TRUE(done);
    EXPECT_FALSE(ok) << "a certificate nobody vouches for is refused";
    server.Stop();
}
