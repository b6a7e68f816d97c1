#pragma once
// Everything an operator may set: where the service listens, which database it keeps, the
// token the game sends, the league rules and rewards. Read from an XML settings file, then from
// the command line, which wins.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace hw::service {

inline constexpr int kLeagueCount = 18;

struct LeagueReward {
    std::int64_t gems = 0;
    std::string text;  // shown in the table; never holds / , ; : |
};

struct ServiceSettings {
    std::string listen = "127.0.0.1:8080";
    std::string database = "sqlite:hearthwall-service.db";
    // The game's own default token, so a fresh game and a fresh service agree.
    std::string token = "mbrwoz4";
    int newestVersion = 1;
    int groupSize = 30;
    std::int64_t periodSeconds = 7 * 24 * 3600;
    // Periods are counted from Monday 5 January 1970, 00:00 UTC, so a week starts on a Monday.
    std::int64_t periodOrigin = 4 * 24 * 3600;
    int places = 3;
    int topPlayers = 50;
    std::array<LeagueReward, kLeagueCount> rewards = DefaultRewards();
    std::string rewardMessage = "your league reward has arrived";
    // None: on unless the service listens on loopback only.
    std::optional<bool> strict;
    std::string tlsCert, tlsKey;
    std::size_t maxSaveBytes = 512 * 1024;
    int savesKept = 5;
    int loginFailures = 10;  // per name (and five times that per address) in the window
    std::int64_t loginWindowSeconds = 15 * 60;
    // Argon2id cost; the defaults are libsodium's "interactive" ones.
    std::uint64_t hashOps = 2;
    std::size_t hashMemBytes = 64u * 1024 * 1024;
    int threads = 8;

    bool Strict() const;
    bool ListensOnLoopback() const;
    // "host", port; false when the address does not read.
    bool SplitListen(std::string& host, int& port) const;

    static std::array<LeagueReward, kLeagueCount> DefaultRewards();
};

// Reads a settings file over `settings`; false with `error` when it does not read.
bool LoadSettingsFile(const std::string& path, ServiceSettings& settings, std::string& error);
// --listen HOST:PORT --database D --token T --settings FILE (the file is read first).
bool ParseCommandLine(int argc, const char* const* argv, ServiceSettings& settings,
                      std::string& error);
// Drops the characters that would break the league answer's separators.
std::string CleanAnswerText(const std::string& text);

}  // namespace hw::service
