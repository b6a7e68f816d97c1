/*
 * Writes a recorded battle as XML, reads it back and hands a replay over to be played. Write
 * builds the text with ToXml, reads it through FromXml as a check, stores it under a name from
 * FileName and prunes the oldest files. Read goes the other way and adds two demands to FromXml: a
 * complete recording, and a definitions hash equal to that of the running game. SetPending and
 * TakePending pass a replay through one shared slot, which taking empties. Number text has to
 * round-trip exactly, or the replayed battle would drift from the recorded one.
 */
#include "battle/BattleReplay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/io/Files.h"
#include "platform/io/XmlDocument.h"

namespace hw {

std::string BattleReplay::lastWritten;

namespace {

std::shared_ptr<const BattleReplay>& Pending() {
    static std::shared_ptr<const BattleReplay> pending;
    return pending;
}

constexpr std::int64_t kMaxStep = 1000000000;  // far beyond any battle's length
constexpr long long kMaxCount = 1 << 20;
constexpr float kMaxCoordinate = 1e6f;

// A running 64-bit hash: each byte is xored in before a multiplication that wraps modulo 2^64, so
// the order of the bytes counts. Changing the constants or the piece ending makes the definitions
// hashes in stored replays stop matching.
struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void Add(const std::string& s) {
        for (unsigned char c : s) {
            h ^= c;
            h *= 1099511628211ull;
        }
        h ^= 0xff;  // ends each piece, so "ab"+"c" differs from "a"+"bc"
        h *= 1099511628211ull;
    }
};

// to_chars writes no leading zeros, so the text is padded to 16 digits, the length FromXml insists
// on: 255 becomes fourteen zeros and ff.
std::string Hex(std::uint64_t v) {
    char buf[17];
    auto r = std::to_chars(buf, buf + 16, v, 16);
    std::string s(buf, r.ptr);
    return std::string(16 - s.size(), '0') + s;
}

template <class T>
std::string Text(T v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);  // shortest form that reads back exactly
    return std::string(buf, r.ptr);
}

template <class T>
bool ParseText(std::string_view s, T& out, int base = 10) {
    // The whole text has to be the number: "12x", " 12" and "+12" fail, as does a value too large
    // for T. `base` plays no part for floating-point types.
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    std::from_chars_result r;
    if constexpr (std::is_floating_point_v<T>)
        r = std::from_chars(s.data(), end, out);
    else
        r = std::from_chars(s.data(), end, out, base);
    return r.ec == std::errc() && r.ptr == end;
}

// Reads the attribute `name` of `e` into `out` within [lo, hi]; an absent one keeps `out`
// unless it is required. False with the reason in `error`.
template <class T>
bool Attr(const pugi::xml_node& e, const char* name, T& out, T lo, T hi, bool required,
          std::string& error) {
    pugi::xml_attribute a = e.attribute(name);
    if (!a) {
        if (required) error = std::string("<") + e.name() + "> has no " + name;
        return !required;
    }
    T v{};
    // Asked as being inside the range, not outside it, because from_chars reads "nan" as a float
    // and NaN fails both comparisons.
    if (!ParseText(a.value(), v) || !(v >= lo && v <= hi)) {
        error = std::string("<") + e.name() + "> " + name + " '" + a.value() +
                "' is not a number from " + Text(lo) + " to " + Text(hi);
        return false;
    }
    out = v;
    return true;
}

// Stricter than BattleHandOver::ParseCounts: an empty piece, as in "3,,2", refuses the list
// instead of counting as 0. An empty text is a valid list of no counts.
bool ParseCounts(const std::string& text, std::vector<int>& out, std::string& error) {
    out.clear();
    if (text.empty()) return true;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::string part = text.substr(start, comma - start);
        long long n = 0;
        if (!ParseText(part, n) || n < 0 || n > kMaxCount) {
            error =
                "<Army> count '" + part + "' is not a whole number from 0 to " + Text(kMaxCount);
            return false;
        }
        out.push_back(static_cast<int>(n));
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

bool IsReplayName(const std::string& name) {
    const std::size_t dash = name.find('-');
    // At least one digit after the dash and the four characters of .xml: the shortest name that
    // passes is like 1-2.xml, where dash is 1 and the size 7.
    if (dash == std::string::npos || dash == 0 || name.size() < dash + 6) return false;
    if (name.compare(name.size() - 4, 4, ".xml") != 0) return false;
    auto digits = [](std::string_view s) {
        return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
    };
    const std::string_view n(name);
    return digits(n.substr(0, dash)) && digits(n.substr(dash + 1, name.size() - 4 - dash - 1));
}

// Removes the oldest replays beyond the kept number; `keep` is never removed.
void Prune(const std::string& folder, const std::string& keep) {
    std::vector<std::string> files;
    for (const std::string& path : Files::List(folder, "*.xml"))
        if (IsReplayName(std::filesystem::path(path).filename().string()) && path != keep)
            files.push_back(path);
    // The files share a folder and begin with a time padded to 15 digits, so sorting by text puts
    // the oldest first.
    std::sort(files.begin(), files.end());
    // The 1 stands for `keep`, which is not in the list.
    while (files.size() + 1 > BattleReplay::kKept) {
        if (!Files::Remove(files.front()))
            Log::Warning("BattleReplay: could not remove the old replay " + files.front());
        // Dropped from the list even if the file could not be removed, or the loop would never
        // end.
        files.erase(files.begin());
    }
}

}  // namespace

std::string BattleOutcome::Describe() const {
    return "stars " + std::to_string(stars) + ", " + std::to_string(percent) + "%, medals " +
           std::to_string(medals) + ", gold " + std::to_string(gold) + ", elixir " +
           std::to_string(elixir) + ", steps " + std::to_string(steps) + ", state " +
           Hex(stateHash);
}

// Parts that are not set are left out: seed, id, definitions, camps, town and outcome, and an
// index of -1. FromXml leaves the same gaps at their defaults, so a partial replay survives the
// round trip.
std::string BattleReplay::ToXml() const {
    pugi::xml_document doc;
    pugi::xml_node root = xml::StartDocument(doc, "Replay");
    root.append_attribute("version") = Text(kVersion).c_str();
    if (!id.empty()) root.append_attribute("id") = id.c_str();
    pugi::xml_node start = root.append_child("Start");
    if (seed) start.append_attribute("seed") = Text(*seed).c_str();
    start.append_attribute("mode") = raid ? "raid" : "attack";
    start.append_attribute("townlevel") = Text(townLevel).c_str();
    start.append_attribute("maxcapacity") = Text(maxCapacity).c_str();
    if (!definitions.empty()) start.append_attribute("definitions") = definitions.c_str();
    if (!camps.empty()) {
        std::string counts;
        for (std::size_t i = 0; i < camps.size(); ++i) counts += (i ? "," : "") + Text(camps[i]);
        root.append_child("Army").append_attribute("counts") = counts.c_str();
    }
    if (town)
        if (pugi::xml_node map = town->child("Map")) root.append_child("Town").append_copy(map);
    pugi::xml_node list = root.append_child("Inputs");
    for (const BattleInput& in : inputs) {
        pugi::xml_node e = list.append_child("Input");
        e.append_attribute("step") = Text(in.step).c_str();
        e.append_attribute("kind") = std::string(BattleInput::KindName(in.kind)).c_str();
        if (in.index != -1) e.append_attribute("index") = Text(in.index).c_str();
        e.append_attribute("x") = Text(in.point.x).c_str();
        e.append_attribute("y") = Text(in.point.y).c_str();
        e.append_attribute("z") = Text(in.point.z).c_str();
    }
    if (outcome) {
        pugi::xml_node e = root.append_child("Outcome");
        e.append_attribute("stars") = Text(outcome->stars).c_str();
        e.append_attribute("destruction") = Text(outcome->percent).c_str();
        e.append_attribute("medals") = Text(outcome->medals).c_str();
        e.append_attribute("gold") = Text(outcome->gold).c_str();
        e.append_attribute("elixir") = Text(outcome->elixir).c_str();
        e.append_attribute("steps") = Text(outcome->steps).c_str();
        e.append_attribute("hash") = Hex(outcome->stateHash).c_str();
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

// Stops at the first fault with nullptr and the reason in `error`. A replay without seed, town or
// outcome still reads here; Read is what insists on them.
std::unique_ptr<BattleReplay> BattleReplay::FromXml(const std::string& text, std::string& error) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_string(text.c_str());
    if (!parsed) {
        error = std::string("not well-formed XML (") + parsed.description() + " at byte " +
                std::to_string(parsed.offset) + ")";
        return nullptr;
    }
    pugi::xml_node root = doc.child("Replay");
    if (!root) {
        error = "the root element is not <Replay>";
        return nullptr;
    }
    auto r = std::make_unique<BattleReplay>();
    int version = 0;
    if (!Attr(root, "version", version, 0, 1000, true, error)) return nullptr;
    if (version != kVersion) {
        error = "version " + std::to_string(version) + " is not the version this game reads (" +
                std::to_string(kVersion) + ")";
        return nullptr;
    }
    r->id = root.attribute("id").value();
    pugi::xml_node start = root.child("Start");
    if (!start) {
        error = "there is no <Start>";
        return nullptr;
    }
    // An absent seed stays unset and is not the same as a seed of 0; one that is present has to
    // read.
    if (start.attribute("seed")) {
        std::uint64_t seed = 0;
        if (!ParseText(start.attribute("seed").value(), seed)) {
            error = std::string("<Start> seed '") + start.attribute("seed").value() +
                    "' is not a whole number";
            return nullptr;
        }
        r->seed = seed;
    }
    const std::string mode = start.attribute("mode").value();
    if (mode != "attack" && mode != "raid") {
        error = "<Start> mode '" + mode + "' is neither attack nor raid";
        return nullptr;
    }
    r->raid = mode == "raid";
    if (!Attr(start, "townlevel", r->townLevel, 1, 6, true, error) ||
        !Attr(start, "maxcapacity", r->maxCapacity, 0, 2000000000, false, error))
        return nullptr;
    r->definitions = start.attribute("definitions").value();
    if (pugi::xml_node army = root.child("Army"))
        if (!ParseCounts(army.attribute("counts").value(), r->camps, error)) return nullptr;
    if (pugi::xml_node town = root.child("Town")) {
        pugi::xml_node map = town.child("Map");
        if (!map) {
            error = "<Town> holds no <Map>";
            return nullptr;
        }
        // The map is copied into a document of its own, as `doc` and its nodes are gone when this
        // function returns.
        auto d = std::make_shared<pugi::xml_document>();
        d->append_copy(map);
        r->town = d;
    }
    std::int64_t last = 0;
    for (pugi::xml_node e : root.child("Inputs").children("Input")) {
        BattleInput in;
        auto kind = BattleInput::KindNamed(e.attribute("kind").value());
        if (!kind) {
            error = std::string("<Input> kind '") + e.attribute("kind").value() + "' is unknown";
            return nullptr;
        }
        in.kind = *kind;
        if (!Attr(e, "step", in.step, std::int64_t{0}, kMaxStep, true, error) ||
            !Attr(e, "index", in.index, -1, 1000, false, error) ||
            !Attr(e, "x", in.point.x, -kMaxCoordinate, kMaxCoordinate, false, error) ||
            !Attr(e, "y", in.point.y, -kMaxCoordinate, kMaxCoordinate, false, error) ||
            !Attr(e, "z", in.point.z, -kMaxCoordinate, kMaxCoordinate, false, error))
            return nullptr;
        // Steps may repeat but not go back: 5, 5, 8 passes and 8, 5 is refused. The list is thus
        // in the order of play.
        if (in.step < last) {
            error = "<Input> step " + std::to_string(in.step) + " comes after step " +
                    std::to_string(last);
            return nullptr;
        }
        last = in.step;
        r->inputs.push_back(in);
    }
    if (pugi::xml_node e = root.child("Outcome")) {
        BattleOutcome o;
        const long long kLoot = 1000000000000LL;
        if (!Attr(e, "stars", o.stars, 0, 3, true, error) ||
            !Attr(e, "destruction", o.percent, 0, 100, true, error) ||
            !Attr(e, "medals", o.medals, -1000000, 1000000, true, error) ||
            !Attr(e, "gold", o.gold, -kLoot, kLoot, true, error) ||
            !Attr(e, "elixir", o.elixir, -kLoot, kLoot, true, error) ||
            !Attr(e, "steps", o.steps, std::int64_t{0}, kMaxStep, true, error))
            return nullptr;
        const std::string hash = e.attribute("hash").value();
        // The length is checked apart, since ParseText alone would take a shorter number such as
        // ff.
        if (hash.size() != 16 || !ParseText(hash, o.stateHash, 16)) {
            error = "<Outcome> hash '" + hash + "' is not 16 hexadecimal digits";
            return nullptr;
        }
        r->outcome = o;
    }
    return r;
}

std::unique_ptr<BattleReplay> BattleReplay::Read(const std::string& path, std::string& error,
                                                 bool* otherDefinitions) {
    auto text = Files::ReadAll(path);
    if (!text) {
        error = "the replay " + path + " cannot be read";
        return nullptr;
    }
    std::unique_ptr<BattleReplay> r = FromXml(*text, error);
    if (!r) {
        error = "the replay " + path + " does not read: " + error;
        return nullptr;
    }
    // FromXml allows these to be missing, but without them a battle can be neither set up the same
    // nor compared with its result.
    if (!r->seed || !r->town || !r->outcome || r->definitions.empty()) {
        error = "the replay " + path +
                " is not a recorded battle (it lacks the seed, the town, the definitions or "
                "the outcome)";
        return nullptr;
    }
    if (r->definitions != DefinitionsHash()) {
        // Only ever set to true, so the caller has to start it at false; it tells this refusal
        // from a broken file.
        if (otherDefinitions) *otherDefinitions = true;
        error = "the replay " + path +
                " was recorded with other game definitions and would not play the same";
        return nullptr;
    }
    return r;
}

// Turns an id of the form seed@time into time-seed.xml with the time padded to 15 digits: 42@7000
// gives 000000000007000-42.xml. Both parts have to be digits; 20 are enough for the largest 64-bit
// seed. Anything else gives an empty name.
std::string BattleReplay::FileName(const std::string& battleId) {
    const std::size_t at = battleId.find('@');
    if (at == std::string::npos || at == 0 || at + 1 >= battleId.size()) return {};
    const std::string seedText = battleId.substr(0, at), when = battleId.substr(at + 1);
    if (seedText.find_first_not_of("0123456789") != std::string::npos ||
        when.find_first_not_of("0123456789") != std::string::npos || when.size() > 15 ||
        seedText.size() > 20)
        return {};
    return std::string(15 - when.size(), '0') + when + "-" + seedText + ".xml";
}

std::string BattleReplay::Write(const std::string& documentsFolder) const {
    const std::string name = FileName(id);
    if (name.empty()) {
        Log::Error("BattleReplay: the battle id '" + id + "' makes no file name; not kept");
        return {};
    }
    const std::string text = ToXml();
    std::string error;
    // The text has to pass its own reader before a file is written, so a value outside FromXml's
    // limits fails here and not when the replay is opened.
    if (!FromXml(text, error)) {
        Log::Error("BattleReplay: the replay would not read back (" + error + "); not kept");
        return {};
    }
    const std::string folder = Files::Join(documentsFolder, kFolder);
    const std::string path = Files::Join(folder, name);
    if (!Files::MakeFolders(folder) || !Files::WriteAllAtomic(path, text)) {
        Log::Warning("BattleReplay: could not write " + path);
        return {};
    }
    // Only after the new file is in place, so a failed write costs no old replay.
    Prune(folder, path);
    return path;
}

// Identifies the game data a replay was recorded with: the Database text and the XML templates
// under Prefabs. The result is kept per resource root, so edits made on disk after the first call
// do not change it.
std::string BattleReplay::DefinitionsHash() {
    static std::map<std::string, std::string> known;
    const std::string root = Resources::root();
    if (auto it = known.find(root); it != known.end()) return it->second;
    Fnv h;
    h.Add(Resources::LoadText("Database").value_or(""));
    std::vector<std::string> templates;
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(root + "/Prefabs", ec), end;
         !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".xml")
            templates.push_back(std::filesystem::relative(it->path(), root, ec).generic_string());
    // Directories are listed in no fixed order, and the hash depends on order; sorted relative
    // paths give the same value wherever the game is installed.
    std::sort(templates.begin(), templates.end());
    for (const std::string& t : templates) {
        // The path counts as well as the content, so a renamed or moved template changes the hash.
        h.Add(t);
        h.Add(Files::ReadAll(root + "/" + t).value_or(""));
    }
    return known[root] = Hex(h.h);
}

void BattleReplay::SetPending(std::shared_ptr<const BattleReplay> replay) {
    Pending() = std::move(replay);
}

std::shared_ptr<const BattleReplay> BattleReplay::TakePending() {
    // Empties the slot as it answers, so a replay is handed out once and a second call gets null.
    return std::exchange(Pending(), nullptr);
}

}  // namespace hw
