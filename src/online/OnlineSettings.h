#pragma once
// Where the online features go, from the settings file "Online" among the resources (never
// from code): the service's base address, the medal report's base address, the usage counter's
// address, the service token, the store page and this build's version number.
#include <string>

namespace hw {

struct OnlineSettings {
    std::string serverUrl;   // StartConnect's base address
    std::string emtiyazUrl;  // mybuy's base address
    std::string counterUrl;  // empty: no usage counter
    std::string token;
    std::string storePage;
    int gameVersion = 1;

    // Read once from the resources; a missing or unreadable file is logged and leaves every
    // address empty, so requests fail as a connection problem.
    static const OnlineSettings& Get();
    static void Set(const OnlineSettings& settings);  // tests
    static void Forget();                             // read the file again on next Get
    static bool Parse(const std::string& xml, OnlineSettings& out, std::string& error);
};

namespace online {
// An address that starts with http:// or https:// stands as it is; any other is appended to
// the base. Empty when there is no base to append to.
std::string ResolveAddress(const std::string& base, const std::string& path);
// Addresses on this machine (127.x.x.x, localhost, [::1]).
bool IsLoopback(const std::string& url);
bool IsHttps(const std::string& url);
}  // namespace online

}  // namespace hw
