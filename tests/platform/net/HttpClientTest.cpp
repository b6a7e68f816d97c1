#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"

using namespace hw;

namespace {

// A web service on 127.0.0.1 running on its own thread for the length of a test.
class LoopbackServer {
  public:
    LoopbackServer() {
        server_.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            body_ = req.body;
            contentType_ = req.get_header_value("Content-Type");
            name_ = req.get_param_value("name");
            res.set_content("ok", "text/plain");
        });
        server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        server_.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/hello");
        });
        server_.Get("/toFile", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
        server_.Post("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(5000, 'x'), "text/plain");
        });
        server_.Get("/bigChunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                std::string part(1000, 'y');
                for (int i = 0; i < 5; ++i) sink.write(part.data(), part.size());
                sink.done();
                return true;
            });
        });
        server_.Post("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            released_.wait_for(lock, std::chrono::seconds(20), [this] { return release_; });
            res.set_content("late", "text/plain");
        });
        // One request per connection, so stopping never waits out an idle keep-alive.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~LoopbackServer() {
        {
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
        while (!server_.is_running()) std::this_thread::yield();  // stop() needs a live loop
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::string body() {
        std::lock_guard lock(mutex_);
        return body_;
    }
    std::string contentType() {
        std::lock_guard lock(mutex_);
        return contentType_;
    }
    std::string decodedName() {
        std::lock_guard lock(mutex_);
        return name_;
    }

  private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
    std::string body_, contentType_, name_;
};

struct Answer {
    bool ok = false;
    std::string text;
};

struct HttpFixture : ::testing::Test {
    Engine engine;
    HttpClient client;
    void SetUp() override { engine.AddSystem(&client); }
    void TearDown() override { engine.RemoveSystem(&client); }

    HttpCallback Into(std::optional<Answer>& out) {
        return [&out](bool ok, std::string text) { out = Answer{ok, std::move(text)}; };
    }
    // Steps frames until every request has called back (bounded, never sleeps).
    void Settle() {
        for (int i = 0; i < 1000 && client.pending() > 0; ++i) {
            client.Poll(20);
            engine.Step(0.02f);
        }
        ASSERT_EQ(client.pending(), 0u) << "requests did not finish";
    }
};

}  // namespace

TEST_F(HttpFixture, PostSendsFieldsInOrderAndEncoded) {
    LoopbackServer server;
    std::optional<Answer> answer;
    client.Post(server.Url("/echo"),
                {{"name", "Jürgen K"}, {"pass", "a&b=c"}, {"empty", ""}, {"z", "1+1/2~"}},
                Into(answer));
    EXPECT_FALSE(answer);  // never answered from inside Post
    Settle();
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->ok);
    EXPECT_EQ(answer->text, "ok");
    EXPECT_EQ(server.body(), "name=J%C3%BCrgen%20K&pass=a%26b%3Dc&empty=&z=1%2B1%2F2~");
    EXPECT_EQ(server.contentType(), "application/x-www-form-urlencoded");
    EXPECT_EQ(server.decodedName(), "Jürgen K");
}

TEST_F(HttpFixture, LargeFormBodyArrivesWhole) {
    LoopbackServer server;
    std::string save = "<Config>\n";
    // Over 1 KiB (where curl would wait for "100 Continue"), under the test server's form limit.
    for (int i = 0; i < 60; ++i) save += "<Building Type=\"1\" Level=\"2\"/>\n";
    save += "</Config>";
    std::optional<Answer> answer;
    client.Post(server.Url("/echo"), {{"username", "u"}, {"savegame", save}}, Into(answer));
    Settle();
    ASSERT_TRUE(answer && answer->ok);
    httplib::Params decoded;
    httplib::detail::parse_query_text(server.body(), decoded);
    ASSERT_EQ(decoded.count("savegame"), 1u);
    EXPECT_EQ(decoded.find("savegame")->second, save);
}

TEST_F(HttpFixture, GetFollowsRedirectsWithinHttpOnly) {
    LoopbackServer server;
    std::optional<Answer> moved, toFile;
    client.Get(server.Url("/moved"), Into(moved));
    client.Get(server.Url("/toFile"), Into(toFile));
    Settle();
    ASSERT_TRUE(moved && toFile);
    EXPECT_TRUE(moved->ok);
    EXPECT_EQ(moved->text, "hello");
    EXPECT_FALSE(toFile->ok);
}

TEST_F(HttpFixture, ErrorStatusFailsButKeepsTheBody) {
    LoopbackServer server;
    std::optional<Answer> answer;
    client.Post(server.Url("/missing"), {}, Into(answer));
    Settle();
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->ok);
    EXPECT_EQ(answer->text, "no such page");
}

TEST_F(HttpFixture, AnswerOverTheCapFails) {
    LoopbackServer server;
    HttpOptions small;
    small.maxAnswerBytes = 1000;
    std::optional<Answer> sized, chunked, fits;
    client.Get(server.Url("/big"), Into(sized), small);           // length announced up front
    client.Get(server.Url("/bigChunked"), Into(chunked), small);  // found out while reading
    client.Get(server.Url("/hello"), Into(fits), small);
    LogCapture log;
    Settle();
    ASSERT_TRUE(sized && chunked && fits);
    EXPECT_FALSE(sized->ok);
    EXPECT_EQ(sized->text, "");
    EXPECT_FALSE(chunked->ok);
    EXPECT_EQ(chunked->text, "");
    EXPECT_TRUE(fits->ok);
    EXPECT_EQ(log.Count("larger than 1000 bytes"), 2);
}

TEST_F(HttpFixture, RefusedConnectionFails) {
    // A port that was free a moment ago and has nothing listening on it.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    ::close(fd);
    const int port = ntohs(addr.sin_port);
    std::optional<Answer> answer;
    LogCapture log;
    client.Post(
        "http://player:secret@127.0.0.1:" + std::to_string(port) + "/reguser.php?token=mbrwoz4",
        {{"a", "b"}}, Into(answer));
    Settle();
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->ok);
    EXPECT_EQ(answer->text, "");
    // The failure is logged without the address's password or query.
    EXPECT_TRUE(log.Contains("/reguser.php"));
    EXPECT_FALSE(log.Contains("secret"));
    EXPECT_FALSE(log.Contains("mbrwoz4"));
}

TEST_F(HttpFixture, SlowServerHitsTheTotalTimeout) {
    LoopbackServer server;
    HttpOptions quick;
    quick.totalTimeoutMs = 300;
    std::optional<Answer> answer;
    client.Post(server.Url("/slow"), {{"a", "b"}}, Into(answer), quick);
    LogCapture log;
    Settle();
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->ok);
    EXPECT_TRUE(log.Contains("imeout") || log.Contains("timed out"));
}

TEST_F(HttpFixture, OnlyHttpAndHttpsAddressesAreSent) {
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "127.0.0.1/x", ""}) {
        SCOPED_TRACE(url);
        std::optional<Answer> answer;
        LogCapture log;
        client.Post(url, {{"a", "b"}}, Into(answer));
        EXPECT_FALSE(answer);  // still answered through the poll, like any failure
        engine.Step(0.02f);
        ASSERT_TRUE(answer);
        EXPECT_FALSE(answer->ok);
        EXPECT_TRUE(log.Contains("only http and https"));
    }
}

TEST_F(HttpFixture, CancelledAndShutDownRequestsNeverCallBack) {
    LoopbackServer server;
    std::vector<std::string> calls;
    auto note = [&calls](const char* what) {
        return [&calls, what](bool, std::string) { calls.push_back(what); };
    };
    client.Cancel(client.Post(server.Url("/echo"), {}, note("cancelled at once")));
    client.Cancel(client.Post("ftp://x", {}, note("refused, cancelled")));
    // A callback may cancel a request still under way, or one that ended in the same poll.
    HttpRequestId slow = client.Post(server.Url("/slow"), {}, note("slow"));
    client.Get(server.Url("/hello"), [&](bool, std::string) {
        calls.push_back("hello");
        client.Cancel(slow);
    });
    HttpRequestId second = 0;
    client.Post("ftp://first", {}, [&](bool, std::string) {
        calls.push_back("first");
        client.Cancel(second);
    });
    second = client.Post("ftp://second", {}, note("second"));
    Settle();
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "hello"}));

    calls.clear();
    {
        HttpClient shortLived;
        shortLived.Post(server.Url("/slow"), {}, note("slow"));
        shortLived.Post("ftp://x", {}, note("refused"));
        shortLived.CancelAll();
        shortLived.Poll(0);
        EXPECT_EQ(shortLived.pending(), 0u);
        shortLived.Post(server.Url("/slow"), {}, note("slow at shutdown"));
        shortLived.Post("ftp://x", {}, note("refused at shutdown"));
    }
    EXPECT_TRUE(calls.empty());
}

TEST_F(HttpFixture, ACallbackThatThrowsIsLoggedAndTheLoopGoesOn) {
    LoopbackServer server;
    bool second = false;
    client.Get(server.Url("/hello"), [](bool, std::string) { throw std::runtime_error("boom"); });
    client.Get(server.Url("/hello"), [&](bool ok, std::string) { second = ok; });
    LogCapture log;
    Settle();
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_TRUE(second);
}

TEST(HttpForm, EncodesReservedAndMultibyteCharacters) {
    EXPECT_EQ(HttpClient::FormEncode({}), "");
    EXPECT_EQ(HttpClient::FormEncode({{"a b", "x=y&z"}, {"k", "\xD8\xB3"}}),
              "a%20b=x%3Dy%26z&k=%D8%B3");
}
