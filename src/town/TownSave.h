#pragma once
// The town file on disk: checking a file before any of it is used, the packed form, and writing
// so that a crash or a bad disk never costs the player the town.
//
// Writing: the current file becomes the backup "<stem>.backup.xml", then the new text is
// written atomically in its place. A crash in between leaves the backup, which the reader takes
// when the file itself is missing.
//
// Reading: the file is parsed and every value checked before the town touches any of it. A file
// that is not well-formed, whose root is not <Map>, or that has no town hall is moved aside as
// "<stem>.damaged.xml" (numbered when that name is taken) and the backup is tried the same way;
// only when neither reads does a new town start. Inside a file that reads, an element with a bad
// value is dropped (or its one bad attribute falls back to its start value, whichever keeps more
// of the town), buildings beyond what a town may hold are left out, the rest loads, and a copy
// of the file as it was is kept aside once under the damaged name.
//
// Writing a town text that came from elsewhere (a copy from the game service): ReadsBack()
// answers whether it reads as a town with its hall, and WriteWithBackup() puts it in place
// keeping the file it replaces as the backup.
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace hw {

// What a town file may refer to: the number of levels of each building type (by type number)
// and the number of troop types.
struct TownLimits {
    std::vector<int> levelsPerType;
    int troopTypeCount = 0;
    // The most of each type a town may hold (the highest town-hall level's count); 0 for the
    // types the player does not build, which are held to what fits on `gridTiles` tiles at
    // `tilesPerType` tiles each (no limit when gridTiles is 0).
    std::vector<int> maxCountPerType;
    std::vector<int> tilesPerType;
    int gridTiles = 0;
    bool requireTownHall = true;  // a player's town without its hall is damaged
};

// What reading a town had to mend.
struct TownRepairs {
    std::vector<std::string> faults;  // one line per element dropped or value reset
    int buildings = 0;                // buildings kept
    int overLimit = 0;                // buildings left out as more than a town may hold
    bool hasTownHall = false;
};

// A parsed town: `root` is the element whose children are the town's values (the `Map` root, or
// the unpacked content of a packed file).
struct TownDocument {
    pugi::xml_document doc;
    pugi::xml_document unpacked;
    pugi::xml_node root;
};

namespace townfile {

// Parses a town text. With `packed` set, a root with at most one child node is read as the
// escaped text of its children. Answers none and sets `error` when the text is not a town.
std::unique_ptr<TownDocument> Parse(const std::string& text, bool packed, std::string& error);

// Mends a parsed town in place (see the top of this file) and says what it changed.
TownRepairs Mend(pugi::xml_node root, const TownLimits& limits);
// The strict check: every value reads (numbers finite, booleans True/False in any case, types
// and levels that exist, troop types that exist), no type beyond its limit, and the town hall
// there when the limits ask for it. The first fault is described in `error`.
bool Validate(const pugi::xml_node& root, const TownLimits& limits, std::string& error);
// Whether a town text reads back as a town that needs no mending.
bool ReadsBack(const std::string& text, bool packed, const TownLimits& limits, std::string& error);

// The file text of a document whose root is `Map`; with `packed` the root's children are
// written as one text node.
std::string Write(const pugi::xml_document& doc, bool packed);

// Numbers as the file holds them: en-US forms, decimals with up to 7 (float) or 15 (double)
// significant digits. Plain forms ("14", "-2.5") take a quick path; the others ("1,000",
// "1E+20") go through the culture's parser, so both give the same answers.
std::optional<double> ParseNumber(const char* text);
std::optional<long long> ParseWhole(const char* text);
std::string NumberText(float value);
std::string NumberText(double value);
std::string NumberText(int value);

// Booleans as the file writes them ("True"/"False") and reads them (any case).
const char* BoolText(bool value);
bool ParseBool(std::string_view text, bool& out);

std::string BackupName(const std::string& fileName);   // Config.xml → Config.backup.xml
std::string DamagedName(const std::string& fileName);  // Config.xml → Config.damaged.xml

// Writes `text` as the file `fileName` in `folder`, keeping the file it replaces as the backup
// when `keepBackup` is set. False (logged) when the disk refused; the old file is then untouched.
bool WriteWithBackup(const std::string& folder, const std::string& fileName,
                     const std::string& text, bool keepBackup);

// Moves a file that did not read (the town file `townFileName` or its backup) out of the way
// without deleting it; answers the name it now has (empty when it could not be moved).
std::string KeepAside(const std::string& folder, const std::string& fileName,
                      const std::string& townFileName);

enum class ReadSource { None, File, Backup };

struct ReadOutcome {
    ReadSource source = ReadSource::None;
    std::unique_ptr<TownDocument> town;
    // Names the damaged files were kept under, and what was wrong with them, for the player.
    std::vector<std::string> keptAside;
    std::vector<std::string> problems;
    // What was dropped or reset inside the file that loaded.
    std::vector<std::string> dropped;
    bool anyFileFound = false;
};

// Reads the town file, falling back to the backup (see the top of this file).
ReadOutcome ReadBest(const std::string& folder, const std::string& fileName, bool packed,
                     const TownLimits& limits);

}  // namespace townfile
}  // namespace hw
