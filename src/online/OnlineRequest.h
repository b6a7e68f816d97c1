#pragma once
// One request to the game service as both senders make it: an HTTP POST of form fields, in
// order, to a path under the sender's base address (or to an absolute address), answered on
// the main thread with whether the transfer worked and the answer text.
//
// Safety: a request that carries the password goes only over HTTPS, or plain HTTP to this
// machine; no request follows a redirect (so https never falls back to http); request bodies
// are never logged. The service's session token (strict mode) is kept from the answers that
// carry it and sent back as "Authorization: Bearer" to the sender's own base address.
#include <functional>
#include <string>
#include <vector>

#include "definitions/PrefKeys.h"

namespace hw::online {

struct Response {
    std::string text;  // the answer text
};
using Finished = std::function<void(bool ok, const Response& response)>;

// The response header with a new session token.
inline constexpr const char* kSessionHeader = "x-hearthwall-session";

struct Sender {
    const char* name;  // for log lines
    bool logAnswers;   // StartConnect's sender writes the answer text to the log
};

void Send(const Sender& sender, const std::string& base, const std::string& path,
          const std::vector<std::string>& keys, const std::vector<std::string>& values,
          Finished onFinished);

}  // namespace hw::online
