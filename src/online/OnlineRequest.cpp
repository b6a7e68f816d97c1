#include "online/OnlineRequest.h"

#include <algorithm>

#include "online/OnlineSettings.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"

namespace hw::online {

namespace {

// Long answers (a whole town) are cut in log lines.
std::string ForLog(const std::string& text) {
    constexpr std::size_t kMax = 200;
    return text.size() <= kMax
               ? text
               : text.substr(0, kMax) + "… (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace

void Send(const Sender& sender, const std::string& base, const std::string& path,
          const std::vector<std::string>& keys, const std::vector<std::string>& values,
          Finished onFinished) {
    const std::string prefix = std::string(sender.name) + ": " + path + ": ";
    auto fail = [&](const std::string& why) {
        Log::Warning(prefix + why);
        if (onFinished) onFinished(false, Response{});
    };
    const std::string url = ResolveAddress(base, path);
    if (url.empty()) return fail("no address is set for the game service");
    if (keys.size() != values.size())
        Log::Warning(prefix +
                     "the field names and values differ in number; the extra ones are left out");
    HttpFields fields;
    bool carriesPassword = false;
    for (std::size_t i = 0; i < std::min(keys.size(), values.size()); ++i) {
        fields.emplace_back(keys[i], values[i]);
        carriesPassword = carriesPassword || keys[i] == "pass";
    }
    if (carriesPassword && !IsHttps(url) && !IsLoopback(url))
        return fail("refused to send a password without HTTPS to a service beyond this machine");
    HttpClient* http = HttpClient::current();
    if (!http) return fail("no HTTP client is running");

    HttpOptions options = http->defaultOptions();
    options.maxRedirects = 0;
    const bool ownService = url != path;  // built from the base, not an outside address
    if (const std::string token = prefs::session.Get(); ownService && !token.empty())
        options.headers.push_back("Authorization: Bearer " + token);
    const bool logAnswers = sender.logAnswers;
    http->PostForAnswer(
        url, fields,
        [prefix, logAnswers, ownService, onFinished](HttpAnswer answer) {
            if (logAnswers) Log::Info(prefix + ForLog(answer.body));
            if (answer.ok && ownService)
                if (auto it = answer.headers.find(kSessionHeader); it != answer.headers.end())
                    prefs::session.Set(it->second);
            if (onFinished) onFinished(answer.ok, Response{answer.body});
        },
        options);
}

}  // namespace hw::online
