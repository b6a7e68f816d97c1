#pragma once
// The town file on disk: checking a file before any of it is used, the packed form, and writing
// so that a crash or a bad disk never costs the player the town.
//
// Writing: the current file becomes the backup "<stem>.backup.xml", then the new text is
// written atomically in its place. A crash in between leaves the backup, which the reader takes
// when the file itself is missing.
//
// Reading: the file is parsed and every value checked before the town touches any of it. A file
// that fails is moved aside as "<stem>.damaged.xml" (numbered when that name is taken) and the
// backup is tried the same way; only when neither reads does a new town start.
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

// Checks every element the town reads: numbers parse and are finite, booleans are True/False,
// building types and levels exist, troop types exist. The first fault is described in `error`.
bool Validate(const pugi::xml_node& root, const TownLimits& limits, std::string& error);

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
    bool anyFileFound = false;
};

// Reads the town file, falling back to the backup (see the top of this file).
ReadOutcome ReadBest(const std::string& folder, const std::string& fileName, bool packed,
                     const TownLimits& limits);

}  // namespace townfile
}  // namespace hw
