#include "town/TownSave.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <sstream>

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

// Checks of one element; each answers false with a description of the fault.
class Checker {
  public:
    explicit Checker(std::string& error) : error_(error) {}

    bool Fail(const pugi::xml_node& node, const std::string& what) {
        error_ = std::string("<") + node.name() + "> " + what;
        return false;
    }

    bool Number(const pugi::xml_node& node, const char* attr, bool required, double* out = nullptr,
                double limit = std::numeric_limits<double>::max()) {
        pugi::xml_attribute a = node.attribute(attr);
        if (!a) return required ? Fail(node, std::string("has no ") + attr) : true;
        auto v = culture::ParseDouble(a.value());
        if (!v || !std::isfinite(*v) || std::fabs(*v) > limit)
            return Fail(node, std::string(attr) + " '" + a.value() + "' is not a number");
        if (out) *out = *v;
        return true;
    }

    bool Integer(const pugi::xml_node& node, const char* attr, bool required, long long min,
                 long long max, long long* out = nullptr) {
        pugi::xml_attribute a = node.attribute(attr);
        if (!a) return required ? Fail(node, std::string("has no ") + attr) : true;
        auto v = culture::ParseInt(a.value());
        if (!v) return Fail(node, std::string(attr) + " '" + a.value() + "' is not a whole number");
        if (*v < min || *v > max)
            return Fail(node, std::string(attr) + " " + a.value() + " is out of range");
        if (out) *out = *v;
        return true;
    }

    bool Boolean(const pugi::xml_node& node, const char* attr) {
        pugi::xml_attribute a = node.attribute(attr);
        bool ignored = false;
        if (!a || ParseBool(a.value(), ignored)) return true;
        return Fail(node, std::string(attr) + " '" + a.value() + "' is neither True nor False");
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
    long long type = 0, level = 0;
    const long long typeCount = static_cast<long long>(limits.levelsPerType.size());
    if (!c.Integer(e, "Type", true, kIntMin, kIntMax, &type)) return false;
    if (type < 0 || type >= typeCount)
        return c.Fail(e, "names building type " + std::to_string(type) + ", which does not exist");
    if (!c.Integer(e, "Level", true, kIntMin, kIntMax, &level)) return false;
    const int levels = limits.levelsPerType[static_cast<std::size_t>(type)];
    if (level < 0 || level > levels)
        return c.Fail(e, "has level " + std::to_string(level) + ", which building type " +
                             std::to_string(type) + " does not have");
    if (!c.Number(e, "TilePosX", true, nullptr, kTileLimit) ||
        !c.Number(e, "TilePosY", true, nullptr, kTileLimit) || !c.Boolean(e, "InUpgrade") ||
        !c.Boolean(e, "UpgradeCompleted") ||
        !c.Number(e, "UpgradeTimeLeft", false, nullptr, 1e30) ||
        !c.Number(e, "Production", false, nullptr, 1e30) ||
        !c.Integer(e, "stufChild", false, 0, 22))
        return false;
    for (pugi::xml_node child : e.children()) {
        std::string name = child.name();
        if (name == "Unit") {
            pugi::xml_attribute v = child.attribute("value");
            if (!v) return c.Fail(child, "has no value");
            std::string list = v.value();
            std::size_t start = 0;
            while (!list.empty() && start <= list.size()) {
                std::size_t comma = list.find(',', start);
                if (comma == std::string::npos) comma = list.size();
                auto n = culture::ParseInt(list.substr(start, comma - start));
                if (!n || *n < 0 || *n > kIntMax)
                    return c.Fail(child, "value '" + list + "' is not a list of troop counts");
                start = comma + 1;
            }
        } else if (name == "GenQue") {
            if (!c.Integer(child, "unitID", true, 0, kIntMax, nullptr)) return false;
            long long unit = child.attribute("unitID").as_llong();
            if (unit >= limits.troopTypeCount)
                return c.Fail(
                    child, "names troop type " + std::to_string(unit) + ", which does not exist");
            if (!c.Integer(child, "Count", true, 0, kIntMax, nullptr) ||
                !c.Number(child, "timeLeft", false, nullptr, 1e30))
                return false;
        }
    }
    return true;
}

}  // namespace

const char* BoolText(bool value) {
    return value ? "True" : "False";
}

bool ParseBool(const std::string& text, bool& out) {
    std::string lower;
    for (char ch : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (lower == "true") {
        out = true;
        return true;
    }
    if (lower == "false") {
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
    for (pugi::xml_node e : root.children()) {
        if (e.type() != pugi::node_element) continue;
        std::string name = e.name();
        if (name == "ConfigVersion") {
            if (!c.Integer(e, "value", true, kIntMin, kIntMax)) return false;
        } else if (name == "Time") {
            if (!c.Date(e)) return false;
        } else if (name == "ExpTotal") {
            if (!c.Integer(e, "value", true, kIntMin, kIntMax)) return false;
        } else if (name == "Gem" || name == "Gold" || name == "Elixir" || name == "Shield" ||
                   name == "emtiyaz") {
            if (!c.Number(e, "value", true)) return false;
        } else if (name == "Building") {
            if (!ValidateBuilding(e, limits, c)) return false;
        }
    }
    return true;
}

std::string Write(const pugi::xml_document& doc, bool packed) {
    std::ostringstream out;
    if (!packed) {
        doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
        return out.str();
    }
    std::ostringstream inner;
    pugi::xml_node root = doc.document_element();
    for (pugi::xml_node n : root.children()) n.print(inner, "", pugi::format_raw);
    pugi::xml_document packedDoc;
    pugi::xml_node decl = packedDoc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    packedDoc.append_child("Map").append_child(pugi::node_pcdata).set_value(inner.str().c_str());
    packedDoc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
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
    const std::string fresh = target + ".new";
    if (!Files::WriteAllAtomic(fresh, text)) {
        Log::Error("town save: could not write " + fresh + "; the previous save is untouched");
        return false;
    }
    if (keepBackup && Files::Exists(target) &&
        !Files::Rename(target, Files::Join(folder, BackupName(fileName))))
        Log::Warning("town save: could not keep " + target + " as the backup");
    if (!Files::Rename(fresh, target)) {
        Log::Error("town save: could not put " + fresh + " in place of " + target);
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
