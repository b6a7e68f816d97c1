/*
 * Two tests of the service's outer edge. The first starts a real HTTP server on loopback over a
 * SQLite file in a temporary folder, sends it form posts and a GET through an HTTP client, then
 * stops it and searches the collected log lines for private fields. The second feeds an argument
 * list and an XML file to ParseCommandLine and checks the resulting ServiceSettings, then a row of
 * argument lists that must be refused.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include "service/ServiceServer.h"
#include "support/TempFolder.h"

using namespace hw;
using namespace hw::service;

TEST(ServiceServer, AnswersOverLoopbackWithTheSessionHeader) {
    test::TempFolder temp("server");
    ServiceSettings settings;
    // Port 0 lets the system choose a free port, so the client below can only learn it from
    // server.port() after Start().
    settings.listen = "127.0.0.1:0";
    settings.hashOps = 1;
    settings.hashMemBytes = 8192;
    settings.threads = 2;
    const std::string db = "sqlite:" + temp.path() + "/s.db";
    GameService service(settings, [db] { return OpenStore(db); });
    std::vector<std::string> lines;
    service.log = [&](const std::string& l) { lines.push_back(l); };
    ServiceServer server(service, settings);
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;
    server.RunInBackground();

    httplib::Client client("127.0.0.1", server.port());
    // %21 is the form encoding of "!". The log check searches for "s3cret" alone, so it would
    // catch the password both encoded and decoded.
    auto reg = client.Post("/reguser.php", "username=Ava&pass=s3cret%21",
                           "application/x-www-form-urlencoded");
    ASSERT_TRUE(reg);
    EXPECT_EQ(reg->status, 200);
    EXPECT_EQ(reg->body, "ok");
    EXPECT_EQ(reg->get_header_value(kSessionHeader).size(), 64u);
    auto league = client.Post("/legshow.php", "username=Ava&medal=3&token=nope",
                              "application/x-www-form-urlencoded");
    ASSERT_TRUE(league);
    EXPECT_EQ(league->status, 403);
    auto counter = client.Get("/counter.gif");
    ASSERT_TRUE(counter);
    EXPECT_EQ(counter->get_header_value("Content-Type"), "image/gif");
    // Stopped before the lines are read, because the log callback appends to the same vector while
    // requests are served.
    server.Stop();
    // Request lines name the path and status, never a field.
    ASSERT_FALSE(lines.empty());
    for (const std::string& l : lines) {
        EXPECT_EQ(l.find("s3cret"), std::string::npos);
        EXPECT_EQ(l.find("Ava"), std::string::npos);
    }
}

TEST(ServiceSettings, CommandLineAndSettingsFile) {
    test::TempFolder temp("settings");
    const std::string file = temp.path() + "/service.xml";
    FILE* f = fopen(file.c_str(), "w");
    fputs(
        "<Service listen=\"0.0.0.0:9000\" groupSize=\"20\" periodDays=\"1\" places=\"2\">"
        "<League number=\"3\" gems=\"7\" text=\"7 gem/s; or: more|\"/></Service>",
        f);
    fclose(f);
    ServiceSettings s;
    std::string error;
    const char* argv[] = {"svc", "--settings", file.c_str(), "--token", "abc1234"};
    ASSERT_TRUE(ParseCommandLine(5, argv, s, error)) << error;
    EXPECT_EQ(s.listen, "0.0.0.0:9000");
    EXPECT_TRUE(s.Strict());  // beyond loopback: strict unless set off
    EXPECT_EQ(s.groupSize, 20);
    EXPECT_EQ(s.periodSeconds, 86400);
    EXPECT_EQ(s.places, 2);
    EXPECT_EQ(s.token, "abc1234");
    // League numbers count from 1 and rewards from 0, so League number 3 fills rewards[2]. Its
    // text loses the characters / ; : and | on the way in.
    EXPECT_EQ(s.rewards[2].gems, 7);
    EXPECT_EQ(s.rewards[2].text, "7 gems or more");
    EXPECT_FALSE(ServiceSettings{}.Strict());

    // Each list breaks one thing, such as a missing value, an address without a port or an empty
    // token. All have at least two entries, so bad[1] can name the failing case.
    for (std::vector<const char*> bad : {std::vector<const char*>{"svc", "--port", "1"},
                                         {"svc", "--listen"},
                                         {"svc", "--listen", "nohost"},
                                         {"svc", "--token", ""},
                                         {"svc", "--settings", "/nonexistent.xml"}}) {
        ServiceSettings t;
        EXPECT_FALSE(ParseCommandLine(static_cast<int>(bad.size()), bad.data(), t, error))
            << bad[1];
    }
}
