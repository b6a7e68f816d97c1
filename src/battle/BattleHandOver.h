#pragma once
// What a battle hands to the player's town, and how it gets there without ever being lost or
// counted twice, whenever the game is killed:
//
//  - While the battle runs, the result so far is kept as the record "gameKilled" (rewritten
//    every few seconds, each time flushed to disk); the next town load applies it.
//  - At the end the final result replaces the record (flushed), then it is written into the
//    town file through the town's reader and atomic writer (the file it replaces kept as the
//    backup), marked with the battle's id; only then is the record deleted (flushed).
//  - A town load that finds the record and a town file already marked with the record's id
//    knows the result is in the file and drops the record instead of applying it again.
//  - A town file that does not read is never written: the record stays for the next start.
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "battle/BattleScore.h"

namespace hw {

struct TownLimits;

struct BattleResult {
    int medals = 0;
    double gold = 0, elixir = 0;  // change of the player's stock
    std::vector<int> losses;      // per troop type; empty when none are lost
    std::string id;               // of the battle, to recognise a result already written

    // The record's text: medals/gold/elixir/losses joined by ","/id.
    std::string RecordText() const;
    static BattleResult Final(const BattleSnapshot& s, const std::string& id);
};

class BattleHandOver {
  public:
    // The name of the town-file element that marks the last result written into it.
    static constexpr const char* kMarker = "BattleResult";

    // The record while the battle runs. An attack: what is won so far (no medals before it
    // started). A raid: the worst case, everything still on offer and all already taken lost.
    static BattleResult Running(const BattleTally& t, bool started, double goldLeft,
                                double elixirLeft, const std::string& id);

    static void WriteRecord(const BattleResult& r);  // stored and flushed
    static void DeleteRecord();                      // deleted and flushed

    enum class WriteBack { Written, AlreadyWritten, NoFile, Unreadable, Failed };
    // Adds the result to the town file `fileName` in `folder`: Gold, Elixir, medals, the lost
    // troops off the camps in file order, and the marker.
    static WriteBack UpdateTownData(const BattleResult& r, const std::string& folder,
                                    const std::string& fileName, bool packed,
                                    const TownLimits& limits);

    // The whole hand-over at the end: final record, town file, record gone. Tests stop it after
    // `steps` of the three to stand for a kill at that moment.
    static WriteBack Finish(const BattleResult& r, const std::string& folder,
                            const std::string& fileName, bool packed, const TownLimits& limits,
                            int steps = 3);

    // The "Unit" elements of the army camps in a town document, in file order, and the counts of
    // one such list, one per troop type (a count that does not read is 0).
    static std::vector<pugi::xml_node> CampUnits(pugi::xml_node root);
    static std::vector<int> ParseCounts(const std::string& text);

    // The id a record carries (empty for records without one).
    static std::string RecordId(const std::string& recordText);
};

}  // namespace hw
