#include "town/TownSave.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/core/Log.h"
#include "platform/io/Culture.h"
#include "platform/io/Files.h"
#include "platform/io/XmlDocument.h"

namespace hw::townfile {
namespace {

std::string Stem(const std::string& fileName) {
    std::size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

std::string Extension(const std::string& fileName) {
    std::size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? std::string(".xml") : fileName.substr(dot);
}

// [-]digits[.digits]: the forms every writer of the file uses. Answers the end of the text, or
// none when the text has another form.
const char* PlainNumberEnd(const char* text, bool allowPoint) {
    const char* p = text;
    if (*p == '-') ++p;
    if (!(*p >= '0' && *p <= '9')) return nullptr;
    while (*p >= '0' && *p <= '9') ++p;
    if (allowPoint && *p == '.') {
        ++p;
        if (!(*p >= '0' && *p <= '9')) return nullptr;
        while (*p >= '0' && *p <= '9') ++p;
    }
    return *p == 0 ? p : nullptr;
}

template <class T>
std::string WholeText(T value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

// Appends the document text to a string.
struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override {
        out.append(static_cast<const char*>(data), size);
    }
};

constexpr long long kIntMax = std::numeric_limits<int>::max();
// Tile positions far beyond any grid are damage, and would not survive the trip through int.
constexpr double kTileLimit = 1e6;
// Timers and amounts beyond this are damage (no real value comes near it).
constexpr double kAmountLimit = 1e30;
constexpr int kTownHall = 0;
constexpr int kScenery = 10;

// Walks a town's elements once. Each fault either mends the document (the element is dropped,
// or its one attribute falls back to its start value, whichever keeps more of the town) or, in
// strict mode, stops at the first fault. Faults are described for the log and the player.
class Mender {
  public:
    Mender(const TownLimits& limits, bool mend) : limits_(limits), mend_(mend) {}

    TownRepairs repairs;
    bool stopped = false;  // strict mode met a fault

    void Run(pugi::xml_node root) {
        std::vector<int> counts(limits_.levelsPerType.size(), 0);
        for (pugi::xml_node e = root.first_child(); e && !stopped;) {
            pugi::xml_node next = e.next_sibling();
            if (e.type() == pugi::node_element) Element(root, e, counts);
            e = next;
        }
    }

  private:
    // Records a fault; answers true when the caller should mend it (mending mode).
    bool Fault(const pugi::xml_node& e, const std::string& what) {
        std::string where = std::string("<") + e.name();
        if (pugi::xml_attribute type = e.attribute("Type"))
            where += std::string(" Type=\"") + type.value() + "\"";
        repairs.faults.push_back(where + "> " + what);
        if (!mend_) stopped = true;
        return mend_;
    }

    static bool Finite(const pugi::xml_attribute& a, double limit, double* out = nullptr) {
        auto v = ParseNumber(a.value());
        if (!v || !std::isfinite(*v) || std::fabs(*v) > limit) return false;
        if (out) *out = *v;
        return true;
    }
    static bool Whole(const pugi::xml_attribute& a, long long min, long long max,
                      long long* out = nullptr) {
        auto v = ParseWhole(a.value());
        if (!v || *v < min || *v > max) return false;
        if (out) *out = *v;
        return true;
    }
    static std::string Quoted(const pugi::xml_attribute& a) {
        return std::string(a.name()) + " '" + a.value() + "'";
    }

    void Element(pugi::xml_node root, pugi::xml_node e, std::vector<int>& counts) {
        const std::string_view name = e.name();
        if (name == "Building") {
            Building(root, e, counts);
            return;
        }
        pugi::xml_attribute value = e.attribute("value");
        bool bad = false;
        std::string what;
        if (name == "ConfigVersion" || name == "ExpTotal") {
            bad = !value || !Whole(value, name == "ExpTotal" ? 0 : -kIntMax, kIntMax);
            what = value
                       ? "value '" + std::string(value.value()) + "' is not a whole number in range"
                       : "has no value";
        } else if (name == "Time") {
            bad = !value || !culture::ParseDateTime(value.value());
            what = value ? "value '" + std::string(value.value()) +
                               "' is not a date; no time counts as passed"
                         : "has no value";
        } else if (name == "Gem" || name == "Gold" || name == "Elixir" || name == "Shield" ||
                   name == "emtiyaz") {
            bad = !value || !Finite(value, std::numeric_limits<double>::max());
            what = value ? "value '" + std::string(value.value()) + "' is not a number"
                         : "has no value";
        }
        // The value keeps its start value.
        if (bad && Fault(e, what)) root.remove_child(e);
    }

    void Building(pugi::xml_node root, pugi::xml_node e, std::vector<int>& counts) {
        long long type = -1, level = 0;
        pugi::xml_attribute typeAttr = e.attribute("Type");
        const long long typeCount = static_cast<long long>(limits_.levelsPerType.size());
        if (!typeAttr || !Whole(typeAttr, 0, typeCount - 1, &type)) {
            if (Fault(e, typeAttr ? "names a building type that does not exist" : "has no Type"))
                root.remove_child(e);
            return;
        }
        const int levels = limits_.levelsPerType[static_cast<std::size_t>(type)];
        pugi::xml_attribute levelAttr = e.attribute("Level");
        if (!levelAttr || !Whole(levelAttr, 0, kIntMax, &level)) {
            if (!Fault(e, (levelAttr ? Quoted(levelAttr) + " is not a level" : "has no Level") +
                              "; it stands at level 1"))
                return;
            level = 1;
            SetAttribute(e, "Level", "1");
        } else if (level > levels) {
            if (!Fault(e, "has level " + std::to_string(level) +
                              ", which this type does not have;"
                              " it stands at level " +
                              std::to_string(levels)))
                return;
            level = levels;
            SetAttribute(e, "Level", std::to_string(levels));
        }
        // InUpgrade as the file has it (false when it does not read), and as it stands once
        // mended; both are read on the walk over the attributes.
        bool building = false, inUpgrade = false;
        bool seenInUpgrade = false, keptInUpgrade = false;
        // Attributes that fall back to their start value when they do not read.
        for (pugi::xml_attribute a = e.first_attribute(); a && !stopped;) {
            pugi::xml_attribute next = a.next_attribute();
            const std::string_view n = a.name();
            bool ok = true;
            if (n == "TilePosX" || n == "TilePosY")
                ok = Finite(a, kTileLimit);
            else if (n == "InUpgrade" || n == "UpgradeCompleted") {
                bool read = false;
                ok = ParseBool(a.value(), read);
                // The first one counts, as a look-up by name would find it.
                if (n == "InUpgrade" && !seenInUpgrade) {
                    seenInUpgrade = true;
                    building = ok && read;
                }
                if (n == "InUpgrade" && ok && !keptInUpgrade) {
                    keptInUpgrade = true;
                    inUpgrade = read;
                }
            } else if (n == "UpgradeTimeLeft" || n == "Production")
                ok = Finite(a, kAmountLimit);
            else if (n == "stufChild")
                ok = Whole(a, 0, 22);
            if (!ok && Fault(e, Quoted(a) + " does not read; it is reset")) e.remove_attribute(a);
            a = next;
        }
        if (stopped) return;
        if (type == kTownHall && level == 0 && !building && mend_) {
            // The game may write this (it never drops its hall); read, it stands at level 1, as
            // a level-0 building not under construction would be taken away as a purchase
            // never made.
            level = 1;
            SetAttribute(e, "Level", "1");
        }
        // No upgrade beyond the top level (scenery keeps its removal in these attributes).
        if (type != kScenery && level >= levels && inUpgrade) {
            if (!Fault(e, "is upgrading past its top level; the upgrade is cancelled")) return;
            SetAttribute(e, "InUpgrade", "False");
            SetAttribute(e, "UpgradeCompleted", "False");
            SetAttribute(e, "UpgradeTimeLeft", "0");
        }
        for (pugi::xml_node child = e.first_child(); child && !stopped;) {
            pugi::xml_node next = child.next_sibling();
            const std::string_view cn = child.name();
            if (cn == "Unit")
                Units(child);
            else if (cn == "GenQue")
                Queue(e, child);
            child = next;
        }
        if (stopped) return;
        // Never more of a type than the highest town-hall level allows: the first ones stay.
        int& count = counts[static_cast<std::size_t>(type)];
        const int cap = Cap(static_cast<std::size_t>(type));
        if (count >= cap) {
            ++repairs.overLimit;
            if (Fault(e, "is one more than a town may hold; it is left out")) root.remove_child(e);
            return;
        }
        ++count;
        ++repairs.buildings;
        if (type == kTownHall) repairs.hasTownHall = true;
    }

    int Cap(std::size_t type) const {
        if (type < limits_.maxCountPerType.size() && limits_.maxCountPerType[type] > 0)
            return limits_.maxCountPerType[type];
        // Types the player does not build (scenery): as many as the grid could hold.
        if (limits_.gridTiles > 0) {
            int area =
                type < limits_.tilesPerType.size() ? std::max(1, limits_.tilesPerType[type]) : 1;
            return std::max(1, limits_.gridTiles / area);
        }
        return std::numeric_limits<int>::max();
    }

    // A troop list keeps every count that reads; the others are 0.
    void Units(pugi::xml_node unit) {
        pugi::xml_attribute v = unit.attribute("value");
        if (!v) {
            if (Fault(unit, "has no value; the camp is empty")) unit.parent().remove_child(unit);
            return;
        }
        const std::string list = v.value();
        std::string mended;
        bool bad = false;
        std::size_t start = 0;
        while (!list.empty() && start <= list.size()) {
            std::size_t comma = list.find(',', start);
            if (comma == std::string::npos) comma = list.size();
            auto n = ParseWhole(list.substr(start, comma - start).c_str());
            const bool ok = n && *n >= 0 && *n <= kIntMax;
            bad = bad || !ok;
            if (!mended.empty() || start > 0) mended += ",";
            mended += ok ? std::to_string(*n) : "0";
            start = comma + 1;
        }
        if (bad && Fault(unit, "value '" + list + "' has counts that do not read; they are 0"))
            v.set_value(mended.c_str());
    }

    void Queue(pugi::xml_node building, pugi::xml_node q) {
        pugi::xml_attribute unit = q.attribute("unitID"), count = q.attribute("Count"),
                            left = q.attribute("timeLeft");
        std::string what;
        if (!unit || !Whole(unit, 0, limits_.troopTypeCount - 1))
            what = "names a troop type that does not exist";
        else if (!count || !Whole(count, 0, kIntMax))
            what = "has no troop count that reads";
        else if (left && !Finite(left, kAmountLimit))
            what = Quoted(left) + " does not read";
        if (!what.empty() && Fault(q, what + "; the entry is dropped")) building.remove_child(q);
    }

    void SetAttribute(pugi::xml_node e, const char* name, const std::string& value) {
        pugi::xml_attribute a = e.attribute(name);
        if (!a) a = e.append_attribute(name);
        a.set_value(value.c_str());
    }

    const TownLimits& limits_;
    bool mend_;
};

}  // namespace

namespace {
// The value of [-]digits when there are at most 18 of them (exact in a long long).
bool SmallWhole(const char* text, const char* end, long long& out) {
    const bool negative = *text == '-';
    const char* p = text + (negative ? 1 : 0);
    if (end - p > 18) return false;
    long long v = 0;
    for (; p < end; ++p) {
        if (*p == '.') return false;
        v = v * 10 + (*p - '0');
    }
    out = negative ? -v : v;
    return true;
}
}  // namespace

std::optional<double> ParseNumber(const char* text) {
    if (const char* end = PlainNumberEnd(text, true)) {
        long long whole = 0;
        // Whole numbers of up to 15 digits are exact as doubles.
        if (end - text <= 15 && SmallWhole(text, end, whole)) return static_cast<double>(whole);
        double v = 0;
        auto r = std::from_chars(text, end, v);
        if (r.ec == std::errc() && r.ptr == end) return v;
    }
    return culture::ParseDouble(text);
}

std::optional<long long> ParseWhole(const char* text) {
    if (const char* end = PlainNumberEnd(text, false)) {
        long long v = 0;
        if (SmallWhole(text, end, v)) return v;
        auto r = std::from_chars(text, end, v);
        if (r.ec == std::errc() && r.ptr == end) return v;
        return std::nullopt;  // too large
    }
    auto v = culture::ParseInt(text);
    if (!v) return std::nullopt;
    return static_cast<long long>(*v);
}

std::string NumberText(float value) {
    // The reader refuses NaN and infinity; one value reset costs less than a town that does
    // not read back.
    if (!std::isfinite(value)) return "0";
    // Whole amounts (nearly every value of the file) are written as they are.
    if (value == std::trunc(value) && std::fabs(value) < 1e7f)
        return WholeText(static_cast<long long>(value));
    return culture::General(value);
}

std::string NumberText(double value) {
    if (!std::isfinite(value)) return "0";
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return WholeText(static_cast<long long>(value));
    return culture::General(value);
}

std::string NumberText(int value) {
    return WholeText(value);
}

const char* BoolText(bool value) {
    return value ? "True" : "False";
}

bool ParseBool(std::string_view text, bool& out) {
    // The forms the game writes, then any case.
    if (text == "True" || text == "False") {
        out = text[0] == 'T';
        return true;
    }
    auto same = [&](const char* word) {
        std::size_t n = std::strlen(word);
        if (text.size() != n) return false;
        for (std::size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
        return true;
    };
    if (same("true")) {
        out = true;
        return true;
    }
    if (same("false")) {
        out = false;
        return true;
    }
    return false;
}

std::unique_ptr<TownDocument> Parse(const std::string& text, bool packed, std::string& error) {
    auto town = std::make_unique<TownDocument>();
    pugi::xml_parse_result r = town->doc.load_buffer(text.data(), text.size());
    if (!r) {
        error = std::string("not well-formed XML (") + r.description() + " at byte " +
                std::to_string(r.offset) + ")";
        return nullptr;
    }
    pugi::xml_node root = town->doc.document_element();
    if (!root || std::string(root.name()) != "Map") {
        error = "the root element is not <Map>";
        return nullptr;
    }
    town->root = root;
    int childNodes = 0;
    for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) ++childNodes;
    if (packed && childNodes <= 1) {
        std::string inner = root.text().get();
        pugi::xml_parse_result u = town->unpacked.load_buffer(
            inner.data(), inner.size(), pugi::parse_default | pugi::parse_fragment);
        if (!u) {
            error =
                std::string("the packed content is not well-formed XML (") + u.description() + ")";
            return nullptr;
        }
        town->root = town->unpacked;
    }
    return town;
}

TownRepairs Mend(pugi::xml_node root, const TownLimits& limits) {
    Mender m(limits, true);
    m.Run(root);
    return std::move(m.repairs);
}

bool Validate(const pugi::xml_node& root, const TownLimits& limits, std::string& error) {
    Mender m(limits, false);
    m.Run(root);
    if (!m.repairs.faults.empty()) {
        error = m.repairs.faults.front();
        return false;
    }
    if (limits.requireTownHall && !m.repairs.hasTownHall) {
        error = "the town has no town hall";
        return false;
    }
    return true;
}

bool ReadsBack(const std::string& text, bool packed, const TownLimits& limits, std::string& error) {
    std::unique_ptr<TownDocument> town = Parse(text, packed, error);
    return town && Validate(town->root, limits, error);
}

std::string Write(const pugi::xml_document& doc, bool packed) {
    StringWriter out;
    if (!packed) {
        doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
        return std::move(out.out);
    }
    StringWriter inner;
    pugi::xml_node root = doc.document_element();
    for (pugi::xml_node n : root.children()) n.print(inner, "", pugi::format_raw);
    pugi::xml_document packedDoc;
    xml::StartDocument(packedDoc, "Map")
        .append_child(pugi::node_pcdata)
        .set_value(inner.out.c_str());
    packedDoc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return std::move(out.out);
}

std::string BackupName(const std::string& fileName) {
    return Stem(fileName) + ".backup" + Extension(fileName);
}

std::string DamagedName(const std::string& fileName) {
    return Stem(fileName) + ".damaged" + Extension(fileName);
}

bool WriteWithBackup(const std::string& folder, const std::string& fileName,
                     const std::string& text, bool keepBackup) {
    const std::string target = Files::Join(folder, fileName);
    const std::string backup = Files::Join(folder, BackupName(fileName));
    // The file becomes the backup first; until the new text is in place (written to a
    // temporary file and renamed), a crash leaves the backup, which the reader then takes.
    bool keptBackup = false;
    if (keepBackup && Files::Exists(target)) {
        keptBackup = Files::Rename(target, backup);
        if (!keptBackup) Log::Warning("town save: could not keep " + target + " as the backup");
    }
    if (!Files::WriteAllAtomic(target, text)) {
        // Put the previous file back where the game looks first.
        if (keptBackup && !Files::Exists(target)) Files::Copy(backup, target);
        Log::Error("town save: could not write " + target + "; the previous save is kept");
        return false;
    }
    return true;
}

std::string KeepAside(const std::string& folder, const std::string& fileName,
                      const std::string& townFileName) {
    const std::string from = Files::Join(folder, fileName);
    std::string name = DamagedName(townFileName);
    // Earlier damaged files are kept too: the first free numbered name is used.
    for (int n = 2; Files::Exists(Files::Join(folder, name)) && n < 100; ++n)
        name = Stem(townFileName) + ".damaged-" + std::to_string(n) + Extension(townFileName);
    if (!Files::Rename(from, Files::Join(folder, name))) {
        Log::Error("town load: could not move the damaged " + from + " aside");
        return {};
    }
    return name;
}

namespace {
// True when a file already kept aside holds exactly `text`: a damaged file is kept once, however
// often it is read before the town is saved again.
bool AlreadyKept(const std::string& folder, const std::string& townFileName,
                 const std::string& text) {
    const std::string stem = Stem(townFileName) + ".damaged";
    for (const std::string& path : Files::List(folder, stem + "*" + Extension(townFileName)))
        if (auto kept = Files::ReadAll(path); kept && *kept == text) return true;
    return false;
}

std::string KeepCopyAside(const std::string& folder, const std::string& townFileName,
                          const std::string& text) {
    if (AlreadyKept(folder, townFileName, text)) return {};
    std::string name = DamagedName(townFileName);
    for (int n = 2; Files::Exists(Files::Join(folder, name)) && n < 100; ++n)
        name = Stem(townFileName) + ".damaged-" + std::to_string(n) + Extension(townFileName);
    if (!Files::WriteAllAtomic(Files::Join(folder, name), text)) return {};
    return name;
}
}  // namespace

ReadOutcome ReadBest(const std::string& folder, const std::string& fileName, bool packed,
                     const TownLimits& limits) {
    ReadOutcome outcome;
    const std::string names[2] = {fileName, BackupName(fileName)};
    for (int i = 0; i < 2; ++i) {
        const std::string path = Files::Join(folder, names[i]);
        if (!Files::Exists(path)) continue;
        outcome.anyFileFound = true;
        std::string error;
        std::unique_ptr<TownDocument> town;
        TownRepairs repairs;
        std::optional<std::string> text = Files::ReadAll(path);
        if (text) {
            town = Parse(*text, packed, error);
            if (town) {
                repairs = Mend(town->root, limits);
                if (limits.requireTownHall && !repairs.hasTownHall) {
                    error =
                        repairs.buildings == 0 ? "it holds no buildings" : "it has no town hall";
                    town.reset();
                }
            }
        } else {
            error = "it could not be read";
        }
        if (town) {
            if (!repairs.faults.empty()) {
                // The rest of the town loads; the file as it was is kept for whoever looks.
                for (const std::string& f : repairs.faults)
                    Log::Warning("town load: " + path + ": " + f);
                std::string kept = KeepCopyAside(folder, fileName, *text);
                if (!kept.empty()) outcome.keptAside.push_back(kept);
                outcome.dropped = std::move(repairs.faults);
            }
            outcome.town = std::move(town);
            outcome.source = i == 0 ? ReadSource::File : ReadSource::Backup;
            return outcome;
        }
        Log::Warning("town load: " + path + " is damaged: " + error);
        outcome.problems.push_back(names[i] + ": " + error);
        std::string kept = KeepAside(folder, names[i], fileName);
        if (!kept.empty()) outcome.keptAside.push_back(kept);
    }
    return outcome;
}

}  // namespace hw::townfile
