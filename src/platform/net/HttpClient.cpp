/*
 * Carries each request through three containers. Start configures a curl easy handle and files its
 * Transfer in transfers_; Poll drives curl and hands ended transfers to Finish, which judges the
 * outcome and queues them in finished_; the end of Poll swaps that queue into dispatching_ and
 * runs the callbacks. A request refused in Start skips curl and goes straight to finished_, so
 * successes and failures are reported by the same loop. A transfer under way must leave the multi
 * handle before its Transfer is destroyed, because curl works on pointers into it.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <exception>

#include "platform/core/Log.h"

namespace hw {

// Lives behind a unique_ptr because curl keeps the addresses of this object, its error buffer and
// its body text; they stay put while ownership moves from Start to the map and on to the queues.
struct HttpClient::Transfer {
    HttpRequestId id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string where;  // the address without credentials or query, for log lines
    std::string body;
    std::string answer;
    std::size_t cap = 0;
    // Set by WriteAnswer, so that Finish can tell an abort at the cap from other write errors.
    bool tooLarge = false;
    bool ok = false;
    bool cancelled = false;
    HttpCallback callback;
    HttpAnswerCallback full;
    std::map<std::string, std::string> answerHeaders;
    long status = 0;
    char error[CURL_ERROR_SIZE] = {};

    // The easy handle still refers to the header list, so the handle is released first.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

namespace {

std::vector<HttpClient*>& Live() {
    static std::vector<HttpClient*> live;
    return live;
}

bool StartsWithNoCase(const std::string& s, const char* prefix) {
    for (std::size_t i = 0; prefix[i]; ++i) {
        if (i >= s.size() ||
            std::tolower(static_cast<unsigned char>(s[i])) != static_cast<unsigned char>(prefix[i]))
            return false;
    }
    return true;
}

// Addresses can carry a password ("user:pass@host") or tokens in the query; logs get neither.
std::string LoggableAddress(const std::string& url) {
    std::string out = url.substr(0, url.find_first_of("?#"));
    std::size_t hostStart = out.find("://");
    hostStart = hostStart == std::string::npos ? 0 : hostStart + 3;
    std::size_t hostEnd = out.find('/', hostStart);
    std::size_t at = out.rfind('@', hostEnd == std::string::npos ? out.size() : hostEnd);
    if (at != std::string::npos && at >= hostStart) out.erase(hostStart, at + 1 - hostStart);
    return out;
}

}  // namespace

// curl delivers the answer in pieces, and the cap is checked before each is added. With a cap of
// 10 and 8 bytes held, 2 more are accepted and 3 end the transfer.
std::size_t HttpClient::WriteAnswer(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (t->answer.size() + bytes > t->cap) {
        t->tooLarge = true;
        return 0;  // anything short of `bytes` makes curl abort the transfer
    }
    t->answer.append(data, bytes);
    return bytes;
}

// curl passes one header line per call, without a terminating zero, so the length has to be used.
// "Content-Type: text/html" is stored as "content-type" with "text/html"; a repeated name keeps
// its last value.
std::size_t HttpClient::WriteHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    std::string line(data, bytes);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line.rfind("HTTP/", 0) == 0) {
        t->answerHeaders.clear();  // a new answer of a redirect chain
    } else if (std::size_t colon = line.find(':'); colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::size_t v = colon + 1;
        while (v < line.size() && line[v] == ' ') ++v;
        t->answerHeaders[name] = line.substr(v);
    }
    return bytes;
}

HttpClient::HttpClient() {
    // Remembered apart from multi_ so that the destructor balances only a global init that
    // succeeded. While multi_ is null the client can still be used: Start refuses each request
    // through the queue.
    curlUp_ = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (curlUp_) multi_ = curl_multi_init();
    if (!multi_) Log::Error("HttpClient: curl did not initialise; every request will fail");
    Live().push_back(this);
}

// Leaves the live list first, so current() no longer returns this client, then detaches the
// running easy handles before the multi handle they belong to is cleaned up.
HttpClient::~HttpClient() {
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    CancelAll();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
    if (curlUp_) curl_global_cleanup();
}

HttpClient* HttpClient::current() {
    return Live().empty() ? nullptr : Live().back();
}

std::string HttpClient::FormEncode(const HttpFields& fields) {
    std::string out;
    auto append = [&out](const std::string& s) {
        // curl takes a length of 0 as a request to measure the string itself, so empty strings
        // never reach it; an empty value yields "name=".
        if (s.empty()) return;
        // curl ignores the handle here; every byte but A-Z a-z 0-9 - . _ ~ becomes %XX.
        char* escaped = curl_easy_escape(nullptr, s.data(), static_cast<int>(s.size()));
        if (escaped) {
            out += escaped;
            curl_free(escaped);
        }
    };
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out += '&';
        append(fields[i].first);
        out += '=';
        append(fields[i].second);
    }
    return out;
}

HttpRequestId HttpClient::Post(const std::string& url, const HttpFields& fields,
                               HttpCallback callback, const HttpOptions& options) {
    const std::string body = FormEncode(fields);
    return Start(url, &body, std::move(callback), options);
}

HttpRequestId HttpClient::Post(const std::string& url, const HttpFields& fields,
                               HttpCallback callback) {
    return Post(url, fields, std::move(callback), defaults_);
}

HttpRequestId HttpClient::PostForAnswer(const std::string& url, const HttpFields& fields,
                                        HttpAnswerCallback callback, const HttpOptions& options) {
    const std::string body = FormEncode(fields);
    return Start(url, &body, {}, options, std::move(callback));
}

HttpRequestId HttpClient::Get(const std::string& url, HttpCallback callback,
                              const HttpOptions& options) {
    return Start(url, nullptr, std::move(callback), options);
}

HttpRequestId HttpClient::Get(const std::string& url, HttpCallback callback) {
    return Get(url, std::move(callback), defaults_);
}

// Does no waiting: the transfer advances only in Poll. The returned id is valid for a refused
// request too, whose callback later gets ok = false, an empty answer and, in the full form, status
// 0.
HttpRequestId HttpClient::Start(const std::string& url, const std::string* body,
                                HttpCallback callback, const HttpOptions& options,
                                HttpAnswerCallback full) {
    auto t = std::make_unique<Transfer>();
    t->id = nextId_++;
    t->where = LoggableAddress(url);
    t->cap = options.maxAnswerBytes;
    t->callback = std::move(callback);
    t->full = std::move(full);
    // Copied out now because t has been moved away by the time the id is returned.
    const HttpRequestId id = t->id;

    // A request that cannot start still answers through the poll, like any other failure.
    auto refuse = [&](const std::string& why) {
        Log::Warning("HttpClient: " + t->where + ": " + why);
        finished_.push_back(std::move(t));
        return id;
    };
    if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://"))
        return refuse("only http and https addresses are allowed");
    if (!multi_) return refuse("no HTTP support");
    t->easy = curl_easy_init();
    if (!t->easy) return refuse("no HTTP support");

    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // curl reads a redirect limit of -1 as unlimited, so following is enabled only for a positive
    // count. Otherwise a 3xx answer reaches Finish as it is and counts as failed.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, options.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, options.maxRedirects);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // curl takes 0 as its long default here and as no limit at all for the total time, so both are
    // held to at least 1 ms.
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, options.connectTimeoutMs));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, std::max(1L, options.totalTimeoutMs));
    // Lets curl give up early when the server announces too large a size; WriteAnswer counts what
    // really arrives.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->cap));
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Hearthwall");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, WriteAnswer);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, WriteHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    for (const std::string& h : options.headers)
        t->headers = curl_slist_append(t->headers, h.c_str());
    if (body) {
        // curl does not copy POSTFIELDS, and the caller's string ends with its call, so the
        // Transfer keeps its own.
        t->body = *body;
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->body.c_str());
        // Without this curl holds larger bodies back waiting for a "100 Continue" that simple
        // servers never send.
        t->headers = curl_slist_append(t->headers, "Expect:");
    } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    if (t->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK)
        return refuse("the request could not start");
    transfers_[id] = std::move(t);
    return id;
}

// Expects a handle already removed from the multi handle. The size test comes first because an
// abort by WriteAnswer also arrives as a curl error; the status is read before the cleanup that
// would invalidate it.
void HttpClient::Finish(std::unique_ptr<Transfer> t, int curlCode) {
    const auto code = static_cast<CURLcode>(curlCode);
    long status = 0;
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
    t->status = status;
    if (t->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        Log::Warning("HttpClient: " + t->where + ": the answer is larger than " +
                     std::to_string(t->cap) + " bytes");
        t->answer.clear();
    } else if (code != CURLE_OK) {
        Log::Warning("HttpClient: " + t->where + ": " +
                     (t->error[0] ? std::string(t->error) : curl_easy_strerror(code)));
        t->answer.clear();
    } else if (status < 200 || status > 299) {
        Log::Warning("HttpClient: " + t->where + ": the server answered " + std::to_string(status));
    } else {
        t->ok = true;
    }
    curl_easy_cleanup(t->easy);
    t->easy = nullptr;
    finished_.push_back(std::move(t));
}

void HttpClient::Poll(int waitMs) {
    if (polling_) return;  // a callback that polls again gets nothing new
    polling_ = true;
    auto* multi = static_cast<CURLM*>(multi_);
    if (multi && !transfers_.empty()) {
        int running = 0;
        curl_multi_perform(multi, &running);
        // Waits only while something is running; the second perform handles whatever the wait
        // brought in.
        if (waitMs > 0 && running > 0) {
            curl_multi_poll(multi, nullptr, 0, waitMs, nullptr);
            curl_multi_perform(multi, &running);
        }
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // Handle and result are copied out because removing the handle invalidates msg.
            CURL* easy = msg->easy_handle;
            const int code = msg->data.result;
            Transfer* raw = nullptr;
            curl_easy_getinfo(easy, CURLINFO_PRIVATE, &raw);
            curl_multi_remove_handle(multi, easy);
            auto it = raw ? transfers_.find(raw->id) : transfers_.end();
            if (it == transfers_.end()) continue;
            std::unique_ptr<Transfer> t = std::move(it->second);
            transfers_.erase(it);
            Finish(std::move(t), code);
        }
    }
    // Callbacks last, once curl is done with the batch: they may post and cancel freely.
    dispatching_.swap(finished_);
    // Requests refused during a callback land in finished_, so this list does not grow under the
    // loop and their answers come with the next Poll.
    for (std::size_t i = 0; i < dispatching_.size(); ++i) {
        Transfer& t = *dispatching_[i];
        if (t.cancelled || (!t.callback && !t.full)) continue;
        HttpCallback callback = std::move(t.callback);
        HttpAnswerCallback full = std::move(t.full);
        // An exception that escaped would leave polling_ set, which turns every later Poll into a
        // no-op, and would skip the rest of the batch.
        try {
            if (full)
                full(HttpAnswer{t.ok, t.status, std::move(t.answer), std::move(t.answerHeaders)});
            else
                callback(t.ok, std::move(t.answer));
        } catch (const std::exception& e) {
            Log::Error("HttpClient: a callback for " + t.where + " threw: " + e.what());
        } catch (...) {
            Log::Error("HttpClient: a callback for " + t.where + " threw");
        }
    }
    dispatching_.clear();
    polling_ = false;
}

// A running transfer is detached and destroyed at once. An ended one is only flagged, since this
// may be called from a callback while Poll walks dispatching_; erasing there would break the loop.
// An unknown id changes nothing.
void HttpClient::Cancel(HttpRequestId id) {
    if (auto it = transfers_.find(id); it != transfers_.end()) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), it->second->easy);
        transfers_.erase(it);
    }
    for (auto* list : {&finished_, &dispatching_})
        for (auto& t : *list)
            if (t->id == id) t->cancelled = true;
}

void HttpClient::CancelAll() {
    for (auto& [id, t] : transfers_) curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
    transfers_.clear();
    for (auto* list : {&finished_, &dispatching_})
        for (auto& t : *list) t->cancelled = true;
}

// Cancelled entries stay in the queues until Poll clears them, so they are left out here.
std::size_t HttpClient::pending() const {
    std::size_t n = transfers_.size();
    for (auto* list : {&finished_, &dispatching_})
        for (auto& t : *list)
            if (!t->cancelled && (t->callback || t->full)) ++n;
    return n;
}

}  // namespace hw
