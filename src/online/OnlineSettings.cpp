#include "online/OnlineSettings.h"

#include <cctype>
#include <optional>
#include <pugixml.hpp>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace hw {

namespace {

std::optional<OnlineSettings>& Cached() {
    static std::optional<OnlineSettings> cached;
    return cached;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The host part of an address, without user, port or brackets.
std::string Host(const std::string& url) {
    std::size_t start = url.find("://");
    if (start == std::string::npos) return {};
    start += 3;
    std::size_t end = url.find_first_of("/?#", start);
    std::string authority =
        url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (std::size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    if (!authority.empty() && authority.front() == '[') {
        std::size_t close = authority.find(']');
        return Lower(
            authority.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    }
    return Lower(authority.substr(0, authority.find(':')));
}

}  // namespace

bool OnlineSettings::Parse(const std::string& xml, OnlineSettings& out, std::string& error) {
    pugi::xml_document doc;
    pugi::xml_parse_result r = doc.load_buffer(xml.data(), xml.size());
    if (!r) {
        error = std::string("not well-formed (") + r.description() + ")";
        return false;
    }
    pugi::xml_node n = doc.child("Online");
    if (!n) {
        error = "no <Online> element";
        return false;
    }
    OnlineSettings s;
    s.serverUrl = n.attribute("serverUrl").value();
    s.emtiyazUrl = n.attribute("emtiyazUrl").value();
    s.counterUrl = n.attribute("counterUrl").value();
    s.token = n.attribute("token").value();
    s.storePage = n.attribute("storePage").value();
    s.gameVersion = n.attribute("gameVersion").as_int(1);
    out = s;
    return true;
}

const OnlineSettings& OnlineSettings::Get() {
    auto& cached = Cached();
    if (!cached) {
        cached.emplace();
        std::string error = "the file is missing";
        std::optional<std::string> text = Resources::LoadText("Online");
        if (!text || !Parse(*text, *cached, error))
            Log::Error("Online settings (Online.xml): " + error + "; the game stays offline");
    }
    return *cached;
}

void OnlineSettings::Set(const OnlineSettings& settings) {
    Cached() = settings;
}
void OnlineSettings::Forget() {
    Cached().reset();
}

namespace online {

bool IsHttps(const std::string& url) {
    return Lower(url.substr(0, 8)) == "https://";
}

std::string ResolveAddress(const std::string& base, const std::string& path) {
    const std::string lower = Lower(path.substr(0, 8));
    if (lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0) return path;
    if (base.empty()) return {};
    return base + path;
}

bool IsLoopback(const std::string& url) {
    const std::string host = Host(url);
    return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

}  // namespace online
}  // namespace hw
