#pragma once
// A battle kept to be watched again: its seed, what it started from (mode, town-hall level,
// the capacity the opponent's loot is sized by, the defender's town as the battle placed it, the
// army, a hash of the definitions and templates in use), the player's inputs by step, and the
// outcome at the end. One small XML file per battle in the folder "Replays" beside Config.xml;
// the last ten are kept.
//
//   <Replay version="1" id="1234@63860000000">
//     <Start seed="1234" mode="attack" townlevel="6" maxcapacity="100000"
//            definitions="9f0c…"/>
//     <Army counts="20,20,10,0,0,0,0,0,0,0"/>
//     <Town><Map>…</Map></Town>
//     <Inputs>
//       <Input step="101" kind="SelectUnit" index="0"/>
//       <Input step="101" kind="Drop" x="-22" y="0" z="-22"/>
//     </Inputs>
//     <Outcome stars="1" destruction="52" medals="12" gold="1200" elixir="900" steps="4521"
//              hash="0123456789abcdef"/>
//   </Replay>
//
// An attack script for hearthwall-sim is the same form without id, seed, definitions, town and
// outcome: the generated town and the run's seed stand in for them.
#include <cstdint>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "battle/BattleInput.h"

namespace hw {

// How a battle ended, as a replay must end again.
struct BattleOutcome {
    int stars = 0;
    int percent = 0;  // destruction
    int medals = 0;
    long long gold = 0, elixir = 0;  // loot taken
    std::int64_t steps = 0;
    std::uint64_t stateHash = 0;  // when the battle ended
    bool operator==(const BattleOutcome&) const = default;
    // "stars 1, 52%, …" for messages.
    std::string Describe() const;
};

struct BattleReplay {
    static constexpr int kVersion = 1;
    static constexpr const char* kFolder = "Replays";
    static constexpr std::size_t kKept = 10;

    std::string id;
    std::optional<std::uint64_t> seed;
    bool raid = false;
    int townLevel = 1;
    int maxCapacity = 0;
    std::string definitions;  // DefinitionsHash() when recorded; empty in a script
    std::vector<int> camps;   // troops brought, per troop type (an attack)
    std::shared_ptr<const pugi::xml_document> town;  // root "Map"; none: generate one
    std::vector<BattleInput> inputs;
    std::optional<BattleOutcome> outcome;

    std::string ToXml() const;
    // The replay in `text`, or none with the reason in `error`.
    static std::unique_ptr<BattleReplay> FromXml(const std::string& text, std::string& error);
    // The replay file at `path`, refused (none, with the reason) when it does not read or was
    // recorded with other definitions than the running ones.
    // `otherDefinitions` tells the two apart.
    static std::unique_ptr<BattleReplay> Read(const std::string& path, std::string& error,
                                              bool* otherDefinitions = nullptr);

    // Writes the replay into documentsFolder/Replays under a name made from its id, atomically,
    // and removes the oldest beyond the last ten. Answers the file's path, or empty (logged).
    std::string Write(const std::string& documentsFolder) const;
    // "000063860000000-1234.xml" for the id "1234@63860000000": sorted by name, oldest first.
    // Empty for an id that is not of that form.
    static std::string FileName(const std::string& id);

    // A hash of the definition database and every template under the resource root: a replay
    // plays the same only on the same content. Computed once per resource root.
    static std::string DefinitionsHash();

    // The replay the next battle scene plays instead of a new battle (taken by it).
    static void SetPending(std::shared_ptr<const BattleReplay> replay);
    static std::shared_ptr<const BattleReplay> TakePending();
    // The file of the last battle recorded in this run (the result dialog's Replay plays it).
    static std::string lastWritten;
};

}  // namespace hw
