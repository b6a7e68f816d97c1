/*
 * Turns the settings file and the command line into one ServiceSettings. ParseCommandLine collects
 * the options first, loads the file over the defaults, lays the options on top and then checks the
 * result. Each reader leaves a setting alone when its attribute is absent, so defaults survive.
 * Texts that end up in the league answer are cleaned as they are read.
 */
#include "service/ServiceSettings.h"

#include <charconv>
#include <cstring>
#include <pugixml.hpp>

namespace hw::service {

namespace {

// An absent attribute is a success that leaves `out` as it was; a bad one returns false with
// `error` set and also leaves `out` untouched. The limits are inclusive.
template <typename T>
bool ReadNumber(const pugi::xml_node& node, const char* name, T& out, T min, T max,
                std::string& error) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a) return true;
    const std::string text = a.value();
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit, so the end check is what refuses
    // "12x". Empty text, a leading space or a plus sign and overflow are refused as well.
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) {
        error = std::string("setting '") + name + "' must be a whole number from " +
                std::to_string(min) + " to " + std::to_string(max) + ", not '" + text + "'";
        return false;
    }
    out = value;
    return true;
}

// An attribute that is present but empty does overwrite the value.
void ReadText(const pugi::xml_node& node, const char* name, std::string& out) {
    if (pugi::xml_attribute a = node.attribute(name)) out = a.value();
}

}  // namespace

std::array<LeagueReward, kLeagueCount> ServiceSettings::DefaultRewards() {
    std::array<LeagueReward, kLeagueCount> r;
    for (int i = 0; i < kLeagueCount; ++i) {
        // League 1 earns 10 gems and league 18 earns 180.
        const std::int64_t gems = 10 * (i + 1);
        r[static_cast<std::size_t>(i)] = {gems, std::to_string(gems) + " gem"};
    }
    return r;
}

// Splits at the last colon, so an IPv6 host keeps its own: "[::1]:8080" gives "::1" and 8080. An
// empty host or a port that is not wholly a number from 0 to 65535 is refused. `host` and `port`
// may already have been changed when this returns false.
bool ServiceSettings::SplitListen(std::string& host, int& port) const {
    const std::size_t colon = listen.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    host = listen.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    const std::string p = listen.substr(colon + 1);
    auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), port);
    return ec == std::errc() && end == p.data() + p.size() && port >= 0 && port <= 65535;
}

bool ServiceSettings::ListensOnLoopback() const {
    std::string host;
    int port = 0;
    // An address that does not read counts as not loopback, so Strict() then falls to on unless it
    // was set explicitly.
    if (!SplitListen(host, port)) return false;
    return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

bool ServiceSettings::Strict() const {
    return strict ? *strict : !ListensOnLoopback();
}

// Also drops control characters and DEL. A zero byte goes too, since strchr finds the terminator
// of its list. Bytes from 0x80 up are kept, so UTF-8 names pass through whole.
std::string CleanAnswerText(const std::string& text) {
    std::string out;
    for (char c : text)
        if (!std::strchr("/,;:|", c) && static_cast<unsigned char>(c) >= 0x20 && c != 0x7f)
            out += c;
    return out;
}

// Values are written to `s` as they are read, so after a false return `s` may hold part of the
// file.
bool LoadSettingsFile(const std::string& path, ServiceSettings& s, std::string& error) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_file(path.c_str());
    if (!parsed) {
        error = "the settings file " + path + " does not read: " + parsed.description();
        return false;
    }
    pugi::xml_node n = doc.child("Service");
    if (!n) {
        error = "the settings file " + path + " has no <Service> element";
        return false;
    }
    ReadText(n, "listen", s.listen);
    ReadText(n, "database", s.database);
    ReadText(n, "token", s.token);
    ReadText(n, "tlsCert", s.tlsCert);
    ReadText(n, "tlsKey", s.tlsKey);
    if (pugi::xml_attribute a = n.attribute("rewardMessage"))
        s.rewardMessage = CleanAnswerText(a.value());
    if (pugi::xml_attribute a = n.attribute("strict")) {
        // "auto" clears the setting, which hands the choice back to the listen address.
        const std::string v = a.value();
        if (v == "true" || v == "on")
            s.strict = true;
        else if (v == "false" || v == "off")
            s.strict = false;
        else if (v == "auto")
            s.strict.reset();
        else {
            error = "setting 'strict' must be on, off or auto, not '" + v + "'";
            return false;
        }
    }
    // Zero stands for "not given", which the lower limit of 1 keeps apart from any value in the
    // file.
    std::int64_t periodDays = 0;
    std::size_t maxSave = s.maxSaveBytes;
    // The chain stops at the first bad number, so `error` names that one.
    const bool numbers =
        ReadNumber(n, "newestVersion", s.newestVersion, 0, 1 << 30, error) &&
        ReadNumber(n, "groupSize", s.groupSize, 2, 1000, error) &&
        ReadNumber<std::int64_t>(n, "periodDays", periodDays, 1, 3650, error) &&
        ReadNumber<std::int64_t>(n, "periodSeconds", s.periodSeconds, 60, 3650LL * 86400, error) &&
        ReadNumber(n, "places", s.places, 0, 500, error) &&
        ReadNumber(n, "topPlayers", s.topPlayers, 0, 1000, error) &&
        ReadNumber<std::size_t>(n, "maxSaveBytes", maxSave, 1024, 64u * 1024 * 1024, error) &&
        ReadNumber(n, "savesKept", s.savesKept, 1, 100, error) &&
        ReadNumber(n, "loginFailures", s.loginFailures, 1, 100000, error) &&
        ReadNumber<std::int64_t>(n, "loginWindowSeconds", s.loginWindowSeconds, 1, 86400, error) &&
        ReadNumber<std::uint64_t>(n, "hashOps", s.hashOps, 1, 100, error) &&
        ReadNumber<std::size_t>(n, "hashMemBytes", s.hashMemBytes, 8192, std::size_t{4} << 30,
                                error) &&
        ReadNumber(n, "threads", s.threads, 1, 256, error);
    if (!numbers) return false;
    // periodSeconds wins when both are given. Three days alone become 259200 seconds.
    if (periodDays > 0 && !n.attribute("periodSeconds")) s.periodSeconds = periodDays * 86400;
    s.maxSaveBytes = maxSave;
    for (pugi::xml_node league : n.children("League")) {
        int number = 0;
        if (!ReadNumber(league, "number", number, 1, kLeagueCount, error)) return false;
        // ReadNumber accepts a missing number and leaves 0, which would index before the start of
        // the array below.
        if (number == 0) {
            error = "a <League> setting has no number";
            return false;
        }
        // A league not mentioned keeps its default, and so does a gems or text attribute that is
        // left out.
        LeagueReward& r = s.rewards[static_cast<std::size_t>(number - 1)];
        if (!ReadNumber<std::int64_t>(league, "gems", r.gems, 0, 1000000, error)) return false;
        if (pugi::xml_attribute t = league.attribute("text")) r.text = CleanAnswerText(t.value());
    }
    return true;
}

// Every option takes the next argument as its value, whatever it looks like, and a repeated option
// keeps the last value.
bool ParseCommandLine(int argc, const char* const* argv, ServiceSettings& s, std::string& error) {
    std::string listen, database, token, settingsFile;
    bool tokenGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            // Help also returns false; the text "help" is how the caller can tell it from a real
            // mistake.
            error = "help";
            return false;
        }
        std::string* target = arg == "--listen"     ? &listen
                              : arg == "--database" ? &database
                              : arg == "--token"    ? &token
                              : arg == "--settings" ? &settingsFile
                                                    : nullptr;
        if (!target) {
            error = "unknown option '" + arg + "'";
            return false;
        }
        if (i + 1 >= argc) {
            error = "option " + arg + " needs a value";
            return false;
        }
        *target = argv[++i];
        // Remembers that --token was there even with an empty value, so that it replaces the
        // file's token and is refused below. An empty --listen or --database counts as not given.
        tokenGiven = tokenGiven || target == &token;
    }
    // The file is read only now, after all options are known, so their order on the command line
    // does not matter.
    if (!settingsFile.empty() && !LoadSettingsFile(settingsFile, s, error)) return false;
    if (!listen.empty()) s.listen = listen;
    if (!database.empty()) s.database = database;
    if (tokenGiven) s.token = token;
    std::string host;
    int port = 0;
    if (!s.SplitListen(host, port)) {
        error = "the listen address must be HOST:PORT, not '" + s.listen + "'";
        return false;
    }
    if (s.token.empty()) {
        error = "the token may not be empty";
        return false;
    }
    return true;
}

}  // namespace hw::service
