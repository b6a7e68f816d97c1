#include "town/TownSave.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/core/Log.h"
#include "platform/io/Culture.h"
#include "platform/io/Files.h"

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

// Checks of one element; each answers false with a description of the fault.
class Checker {
  public:
    explicit Checker(std::string& error) : error_(error) {}

    bool Fail(const pugi::xml_node& node, const std::string& what) {
        error_ = std::string("<") + node.name() + "> " + what;
        return false;
    }

    bool Number(const pugi::xml_node& node, const pugi::xml_attribute& a,
                double limit = std::numeric_limits<double>::max(), double* out = nullptr) {
        auto v = ParseNumber(a.value());
        if (!v || !std::isfinite(*v) || std::fabs(*v) > limit)
            return Fail(node, std::string(a.name()) + " '" + a.value() + "' is not a number");
        if (out) *out = *v;
        return true;
    }
    bool Number(const pugi::xml_node& node, const char* attr, bool required) {
        pugi::xml_attribute a = node.attribute(attr);
        if (!a) return required ? Fail(node, std::string("has no ") + attr) : true;
        return Number(node, a);
    }

    bool Integer(const pugi::xml_node& node, const pugi::xml_attribute& a, long long min,
                 long long max, long long* out = nullptr) {
        auto v = ParseWhole(a.value());
        if (!v)
            return Fail(node, std::string(a.name()) + " '" + a.value() + "' is not a whole number");
        if (*v < min || *v > max)
            return Fail(node, std::string(a.name()) + " " + a.value() + " is out of range");
        if (out) *out = *v;
        return true;
    }
    bool Integer(const pugi::xml_node& node, const char* attr, bool required, long long min,
                 long long max, long long* out = nullptr) {
        pugi::xml_attribute a = node.attribute(attr);
        if (!a) return required ? Fail(node, std::string("has no ") + attr) : true;
        return Integer(node, a, min, max, out);
    }

    bool Boolean(const pugi::xml_node& node, const pugi::xml_attribute& a) {
        bool ignored = false;
        if (ParseBool(a.value(), ignored)) return true;
        return Fail(node, std::string(a.name()) + " '" + a.value() + "' is neither True nor False");
    }

    bool Date(const pugi::xml_node& node) {
        pugi::xml_attribute a = node.attribute("value");
        if (!a) return Fail(node, "has no value");
        if (!culture::ParseDateTime(a.value()))
            return Fail(node, std::string("value '") + a.value() + "' is not a date");
        return true;
    }

  private:
    std::string& error_;
};

constexpr long long kIntMax = std::numeric_limits<int>::max();
constexpr long long kIntMin = std::numeric_limits<int>::min();
// Tile positions far beyond any grid are damage, and would not survive the trip through int.
constexpr double kTileLimit = 1e6;

bool ValidateBuilding(const pugi::xml_node& e, const TownLimits& limits, Checker& c) {
    // One pass over the attributes; towns hold hundreds of buildings.
    pugi::xml_attribute typeAttr, levelAttr, xAttr, yAttr;
    for (pugi::xml_attribute a = e.first_attribute(); a; a = a.next_attribute()) {
        const char* n = a.name();
        auto is = [n](const char* name) { return std::strcmp(n, name) == 0; };
        bool ok = true;
        switch (n[0]) {
            case 'T':
                if (is("Type"))
                    typeAttr = a;
                else if (is("TilePosX"))
                    xAttr = a;
                else if (is("TilePosY"))
                    yAttr = a;
                break;
            case 'L':
                if (is("Level")) levelAttr = a;
                break;
            case 'I':
                if (is("InUpgrade")) ok = c.Boolean(e, a);
                break;
            case 'U':
                if (is("UpgradeCompleted"))
                    ok = c.Boolean(e, a);
                else if (is("UpgradeTimeLeft"))
                    ok = c.Number(e, a, 1e30);
                break;
            case 'P':
                if (is("Production")) ok = c.Number(e, a, 1e30);
                break;
            case 's':
                if (is("stufChild")) ok = c.Integer(e, a, 0, 22);
                break;
            default:
                break;
        }
        if (!ok) return false;
    }
    for (auto [attr, name] : {std::pair{typeAttr, "Type"}, std::pair{levelAttr, "Level"},
                              std::pair{xAttr, "TilePosX"}, std::pair{yAttr, "TilePosY"}})
        if (!attr) return c.Fail(e, std::string("has no ") + name);
    long long type = 0, level = 0;
    const long long typeCount = static_cast<long long>(limits.levelsPerType.size());
    if (!c.Integer(e, typeAttr, kIntMin, kIntMax, &type)) return false;
    if (type < 0 || type >= typeCount)
        return c.Fail(e, "names building type " + std::to_string(type) + ", which does not exist");
    if (!c.Integer(e, levelAttr, kIntMin, kIntMax, &level)) return false;
    const int levels = limits.levelsPerType[static_cast<std::size_t>(type)];
    if (level < 0 || level > levels)
        return c.Fail(e, "has level " + std::to_string(level) + ", which building type " +
                             std::to_string(type) + " does not have");
    if (!c.Number(e, xAttr, kTileLimit) || !c.Number(e, yAttr, kTileLimit)) return false;
    for (pugi::xml_node child = e.first_child(); child; child = child.next_sibling()) {
        const char* name = child.name();
        if (std::strcmp(name, "Unit") == 0) {
            pugi::xml_attribute v = child.attribute("value");
            if (!v) return c.Fail(child, "has no value");
            std::string list = v.value();
            std::size_t start = 0;
            while (!list.empty() && start <= list.size()) {
                std::size_t comma = list.find(',', start);
                if (comma == std::string::npos) comma = list.size();
                auto n = ParseWhole(list.substr(start, comma - start).c_str());
                if (!n || *n < 0 || *n > kIntMax)
                    return c.Fail(child, "value '" + list + "' is not a list of troop counts");
                start = comma + 1;
            }
        } else if (std::strcmp(name, "GenQue") == 0) {
            if (!c.Integer(child, "unitID", true, 0, kIntMax, nullptr)) return false;
            long long unit = child.attribute("unitID").as_llong();
            if (unit >= limits.troopTypeCount)
                return c.Fail(
                    child, "names troop type " + std::to_string(unit) + ", which does not exist");
            if (!c.Integer(child, "Count", true, 0, kIntMax, nullptr) ||
                !c.Number(child, "timeLeft", false))
                return false;
        }
    }
    return true;
}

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
    // Whole amounts (nearly every value of the file) are written as they are.
    if (value == std::trunc(value) && std::fabs(value) < 1e7f)
        return WholeText(static_cast<long long>(value));
    return culture::General(value);
}

std::string NumberText(double value) {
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

bool Validate(const pugi::xml_node& root, const TownLimits& limits, std::string& error) {
    Checker c(error);
    for (pugi::xml_node e = root.first_child(); e; e = e.next_sibling()) {
        if (e.type() != pugi::node_element) continue;
        const std::string_view name = e.name();
        if (name == "Building") {
            if (!ValidateBuilding(e, limits, c)) return false;
        } else if (name == "ConfigVersion" || name == "ExpTotal") {
            if (!c.Integer(e, "value", true, kIntMin, kIntMax)) return false;
        } else if (name == "Time") {
            if (!c.Date(e)) return false;
        } else if (name == "Gem" || name == "Gold" || name == "Elixir" || name == "Shield" ||
                   name == "emtiyaz") {
            if (!c.Number(e, "value", true)) return false;
        }
    }
    return true;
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
    pugi::xml_node decl = packedDoc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    packedDoc.append_child("Map").append_child(pugi::node_pcdata).set_value(inner.out.c_str());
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
        if (auto text = Files::ReadAll(path)) {
            town = Parse(*text, packed, error);
            if (town && !Validate(town->root, limits, error)) town.reset();
        } else {
            error = "it could not be read";
        }
        if (town) {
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
