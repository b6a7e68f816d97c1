#pragma once
// Requests to web services without threads: transfers run on curl's multi interface, polled
// once per frame, and every callback runs on the main thread from that poll (never from inside
// Post or Get). A failed transfer calls back with ok = false; so does an answer that is not a
// 2xx status (the body is still passed along) or one larger than the cap. Requests outlive scene
// changes, so a callback that touches a scene object should reach it through a Ref.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"

namespace hw {

struct HttpOptions {
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    std::size_t maxAnswerBytes = 1024 * 1024;
    long maxRedirects = 5;
    // Extra request lines such as "Authorization: Bearer …" (never logged).
    std::vector<std::string> headers;
};

using HttpCallback = std::function<void(bool ok, std::string answer)>;
// An answer with its status and headers (names in lower case; the last of a redirect chain).
struct HttpAnswer {
    bool ok = false;
    long status = 0;
    std::string body;
    std::map<std::string, std::string> headers;
};
using HttpAnswerCallback = std::function<void(HttpAnswer answer)>;
using HttpFields = std::vector<std::pair<std::string, std::string>>;
using HttpRequestId = std::uint64_t;

class HttpClient : public EngineSystem {
  public:
    HttpClient();
    ~HttpClient() override;  // cancels whatever is still under way, without callbacks
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The live client, if any (the last one made).
    static HttpClient* current();

    // POSTs the fields form-encoded, in the given order, to a full http:// or https:// address.
    HttpRequestId Post(const std::string& url, const HttpFields& fields, HttpCallback callback,
                       const HttpOptions& options);
    HttpRequestId Post(const std::string& url, const HttpFields& fields, HttpCallback callback);
    // The same POST, answered with status and headers too.
    HttpRequestId PostForAnswer(const std::string& url, const HttpFields& fields,
                                HttpAnswerCallback callback, const HttpOptions& options);
    // A plain GET (a hit-counter image); the answer is handed back as it came.
    HttpRequestId Get(const std::string& url, HttpCallback callback, const HttpOptions& options);
    HttpRequestId Get(const std::string& url, HttpCallback callback);

    // Drops a request; its callback is not called.
    void Cancel(HttpRequestId id);
    void CancelAll();
    // Requests whose callback has not run yet.
    std::size_t pending() const;

    void setDefaultOptions(const HttpOptions& options) { defaults_ = options; }
    const HttpOptions& defaultOptions() const { return defaults_; }

    // Advances transfers and runs the callbacks of those that ended. The frame loop calls it
    // with 0; a test may wait up to waitMs for network activity instead of spinning.
    void Poll(int waitMs = 0);
    void OnFrameBegin() override { Poll(0); }

    // "a=1&b=x%20y": names and values percent-encoded, in order.
    static std::string FormEncode(const HttpFields& fields);

  private:
    struct Transfer;
    HttpRequestId Start(const std::string& url, const std::string* body, HttpCallback callback,
                        const HttpOptions& options, HttpAnswerCallback full = {});
    void Finish(std::unique_ptr<Transfer> t, int curlCode);
    static std::size_t WriteAnswer(char* data, std::size_t size, std::size_t count, void* user);
    static std::size_t WriteHeader(char* data, std::size_t size, std::size_t count, void* user);

    bool curlUp_ = false;
    void* multi_ = nullptr;  // CURLM*
    HttpOptions defaults_;
    HttpRequestId nextId_ = 1;
    std::map<HttpRequestId, std::unique_ptr<Transfer>> transfers_;
    // Ended transfers waiting for their callback; a callback may cancel those still queued.
    std::vector<std::unique_ptr<Transfer>> finished_;
    std::vector<std::unique_ptr<Transfer>> dispatching_;
    bool polling_ = false;
};

}  // namespace hw
