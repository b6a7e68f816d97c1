#pragma once
// Every key the game keeps in the preference store, with its value type and default, in one
// place so that every part of the game agrees on them. Read with Get() (the table's default)
// or Get(other) where a reader needs another default; "absent" keys are tested with Has().
//   prefs::tutfinished.Get() >= 12, prefs::xtime.Get(2), prefs::deftimer.Get() (a date or none)
#include <optional>
#include <string>
#include <string_view>

#include "platform/io/Culture.h"

namespace hw::prefs {

struct IntPref {
    std::string_view name;
    int defaultValue = 0;
    // A counter of the running scene, set afresh whenever a scene starts: a change of it alone
    // never writes the preference file.
    bool sceneOnly = false;
    int Get() const { return Get(defaultValue); }
    int Get(int otherDefault) const;
    void Set(int value) const;
    bool Has() const;
    void Delete() const;
};

struct FloatPref {
    std::string_view name;
    float defaultValue = 0;
    float Get() const { return Get(defaultValue); }
    float Get(float otherDefault) const;
    void Set(float value) const;
    bool Has() const;
    void Delete() const;
};

struct StringPref {
    std::string_view name;
    std::string_view defaultValue;
    std::string Get() const { return Get(std::string(defaultValue)); }
    std::string Get(const std::string& otherDefault) const;
    void Set(const std::string& value) const;
    bool Has() const;
    void Delete() const;
};

// A moment stored as text in the en-US general form ("12/31/2024 11:05:09 PM").
struct DatePref {
    std::string_view name;
    // None when absent or unreadable (an unreadable one is logged).
    std::optional<DateTime> Get() const;
    void Set(const DateTime& value) const;
    bool Has() const;
    void Delete() const;
};

// Tutorial step reached: 0 … 17 while it runs, 3 = the tutorial battle is next, 100 = done.
inline constexpr IntPref tutfinished{"tutfinished", 0};
// Game speed multiplier of a running speed-up (the speed alert reads it with default 2).
inline constexpr IntPref xtime{"xtime", 1};
// When the running speed-up ends, on the clock-independent time source.
inline constexpr DatePref speedtimeleft{"speedtimeleft"};

// Battle hand-over, written together when a battle is started from the town.
inline constexpr IntPref aitype{"aitype", 0};  // 1 = the player attacks, 0 = the town is raided
inline constexpr IntPref townlevel{"townlevel", 0};
inline constexpr IntPref maxcapacity{"maxcapacity", 0};  // half of Gold + Elixir storage
inline constexpr FloatPref warcost{"warcost", 0};
inline constexpr IntPref towngold{"towngold", 0};
// War costs charged and not yet taken off the town's Gold; consumed by the next town load.
inline constexpr FloatPref mineswar{"mineswar", 0};
// Result of a battle that may not reach its end: "medals/gold/elixir/losses"; absent normally.
inline constexpr StringPref gameKilled{"gameKilled", ""};

// Raids.
inline constexpr IntPref heattacked{"heattacked", 0};
inline constexpr IntPref aiattacked{"aiattacked", 0};
inline constexpr DatePref deftimer{"deftimer"};
inline constexpr IntPref vorgan_attack{"vorgan_attack", 0};
inline constexpr IntPref vorgan_attack_skipped{"vorgan_attack_skipped", 0};
inline constexpr IntPref vorgan_attack_Gold{"vorgan_attack_Gold", 0};
inline constexpr IntPref vorgan_attack_Elixir{"vorgan_attack_Elixir", 0};
inline constexpr IntPref vorgan_attack_Medal{"vorgan_attack_Medal", 0};

// Gem bonus of the last won battle, waiting to be paid out.
inline constexpr IntPref AddGem{"AddGem", 0};
// The number of the Gem payout under way, matched against the town file's own mark of the
// last payout it holds (see RewardFixer); absent when none is under way.
inline constexpr IntPref AddGemPayout{"AddGemPayout", 0};

// Live troop units per type in the running scene: "unit_0" … "unit_15". Every troop register
// sets them to 0 when it is made, so they are scene-only counters.
inline constexpr int kUnitKeyCount = 16;
// The key of troop type `type`; a type outside 0 … 15 is logged and gives a key that reads its
// default and ignores writes.
IntPref unit(int type);

// Account and game service.
inline constexpr StringPref username{"username", ""};  // empty: no account
inline constexpr StringPref pass{"pass",
                                 ""};  // only marks that an account exists; never a password
inline constexpr StringPref saveTheGame{"saveTheGame", ""};
inline constexpr IntPref lastSendEmtiyaz{"lastSendEmtiyaz", 0};
// The game service's session token for this account (its strict mode); empty: none.
inline constexpr StringPref session{"session", ""};

// One-time events (meaningful by presence).
inline constexpr IntPref rated{"rated", 0};
inline constexpr IntPref rulesAccepted{"rulesAccepted", 0};

// Settings.
inline constexpr IntPref MusicVolume{"MusicVolume", 100};  // 0 off, 100 on
inline constexpr IntPref SoundVolume{"SoundVolume", 100};
inline constexpr IntPref StageRunCount{"StageRunCount", 0};
inline constexpr IntPref ShowInstruction{"ShowInstruction", 100};

// Writes the store to disk now (the town does it with every save of its file).
void Flush();

}  // namespace hw::prefs
