/*
 * Builds the tables a scene plays by and answers questions about them. Awake() fills the
 * currencies, packs and experience tables in code, then Load() takes the building and troop types
 * from XML, either parsed afresh or copied from the last good read of the same text. The look-ups
 * into these lists go through the shared instance pointer and answer none, zero or -1 when no
 * database exists. Pointers they hand out lead into the instance's own lists, so none may be kept
 * across a reload. Gem prices come from fixed tables and need no instance.
 */
#include "definitions/TBDatabase.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <pugixml.hpp>
#include <sstream>

#include "definitions/DefinitionReader.h"
#include "definitions/PrefKeys.h"
#include "definitions/Rounding.h"
#include "localisation/Localisation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/io/Files.h"

namespace hw {

TBDatabase* TBDatabase::instance = nullptr;
int TBDatabase::LoadedVersion = 1;

namespace {

// A function-local static is made at its first use, so a handler can be installed at any moment,
// even during static initialisation.
std::function<void(const std::string&)>& FailureHandler() {
    static std::function<void(const std::string&)> handler;
    return handler;
}

// `what` is the calling method's name for the log. The count methods test the instance themselves
// and answer 0 without a log entry.
TBDatabase* Db(const char* what) {
    if (!TBDatabase::instance)
        Log::Error(std::string("TBDatabase.") + what + ": the scene has no definition database");
    return TBDatabase::instance;
}

// Makes no bounds check, so each caller tests the index first. The address survives elements being
// appended to the deque, but not the list being cleared or assigned.
template <class List>
auto* At(List& list, int index) {
    return &list[static_cast<std::size_t>(index)];
}

void OutOfRange(const char* what, int index, std::size_t count) {
    Log::Error(std::string("TBDatabase.") + what + "(" + std::to_string(index) +
               "): out of range, there are " + std::to_string(count));
}

// 1-based line of a byte offset, for the parse error message.
int LineOf(const std::string& text, std::ptrdiff_t offset) {
    int line = 1;
    for (std::ptrdiff_t i = 0; i < offset && i < static_cast<std::ptrdiff_t>(text.size()); ++i)
        if (text[static_cast<std::size_t>(i)] == '\n') ++line;
    return line;
}

// The definitions of the last text that read without fault, so that scene starts reading the
// same text again skip the parse. The text is the key, compared whole: an edit of any size is
// seen at the next read. Only what the text decides is kept; what the game's state decides
// (icons, localised texts) is looked up again, and the template cache's generation guards the
// templates' addresses.
struct KeptDefinitions {
    // The other fields count only while this is true.
    bool valid = false;
    std::string text;
    std::uint64_t generation = 0;
    std::optional<int> version;  // the file's ConfigVersion, when it has one
    std::deque<BuildingType> buildings;
    std::deque<ArmyType> armies;
};

// One copy for the whole program. It outlives the scenes' databases, which is what lets the next
// scene skip the parse.
KeptDefinitions& Kept() {
    static KeptDefinitions kept;
    return kept;
}

// One null prefab at any level of any type is enough for false; empty lists give true.
bool AllTemplatesFound(const std::deque<BuildingType>& buildings,
                       const std::deque<ArmyType>& armies) {
    for (const BuildingType& t : buildings)
        for (const BuildingDef& d : t.Defs)
            if (!d.prefab) return false;
    for (const ArmyType& t : armies)
        for (const ArmyDef& d : t.Defs)
            if (!d.prefab) return false;
    return true;
}

}  // namespace

TBDatabase* TBDatabase::CreateInScene() {
    GameObject* go = GameObject::Create("TBDatabase");
    TBDatabase* db = go->AddComponent<TBDatabase>();
    // This test relies on Awake(), and with it Load(), having run by the time AddComponent
    // returns.
    if (db->loaded()) return db;
    const std::string message =
        "The game data could not be read, so this scene cannot start. " + db->loadError();
    Log::Error(message);
    // The handler says in its own words that the game cannot start; it gets what failed.
    if (FailureHandler()) FailureHandler()(db->loadError());
    return nullptr;
}

void TBDatabase::SetFailureHandler(std::function<void(const std::string&)> handler) {
    FailureHandler() = std::move(handler);
}

void TBDatabase::Awake() {
    // Comes first so that the static look-ups already work while the rest of Awake() runs.
    SetInstance(instance, this);

    auto addPay = [this](const std::string& name, const std::string& color) {
        PayDef p;
        // The size before the append is the new entry's position, which keeps Pays[i].ID equal to
        // i.
        p.ID = static_cast<int>(Pays.size());
        p.Name = name;
        p.Icon = SpriteAtlas::Get(name);
        p.textColor = color;
        Pays.push_back(std::move(p));
    };
    // The order of the calls below fixes the numbers: Gold 0, Elixir 1, Gem 2. The conditional
    // second Gem entry must stay last to become 3. It is decided once here, so reaching step 12
    // later in the scene does not add it until the next Awake().
    Pays.clear();
    addPay("Gold", "<color=lime>");
    addPay("Elixir", "<color=lightblue>");
    addPay("Gem", "<color=lightblue>");
    // The battle result shows its Gem bonus as reward number 3 once the tutorial is far enough.
    if (prefs::tutfinished.Get() >= 12) addPay("Gem", "<color=lightblue>");

    // GetInAppwithItem() ties store products to these positions, so reordering the packs would
    // change what a product id stands for.
    InApps = {{"Pile of Diamonds", 300, "4.99$"},
              {"Pouch of Diamonds", 700, "9.99$"},
              {"Bag of Diamonds", 1500, "19.99$"},
              {"Box of Diamonds", 3900, "49.99$"},
              {"Crate of Diamonds", 8000, "99.99$"}};

    // Up to level 199 a level takes 50·L; from 200 on 450 more per level above 199. The total
    // keeps the quadratic form throughout.
    for (int L = 0; L <= MAX_LEVEL; ++L) {
        // The second term is zero at L = 199 and negative below, where max() drops it. Level 199
        // takes 9950 and level 200 takes 10000 + 450 = 10450.
        LevelExp[static_cast<std::size_t>(L)] = 50 * L + std::max(0, 450 * L - 89550);
        // Level 1 begins at 0 and level 3 at 25 · 3 · 2 = 150, which is the 50 of level 1 plus the
        // 100 of level 2.
        LevelExpTotal[static_cast<std::size_t>(L)] = 25 * L * (L - 1);
    }

    // The result is not used here; CreateInScene() asks loaded() afterwards.
    Load();
}

// Returns false so that a reader can log, record the reason and leave in one statement. It does
// not touch the lists: what they hold after a fault is up to the caller.
bool TBDatabase::Fail(const std::string& message) {
    loaded_ = false;
    loadError_ = message;
    Log::Error(message);
    return false;
}

bool TBDatabase::Load() {
    std::optional<std::string> text = Resources::LoadText("Database");
    if (!text) {
        Buildings.clear();
        Armies.clear();
        return Fail("Database.xml: the definition file is missing (resource \"Database\" in " +
                    Resources::root() + ")");
    }
    return LoadFromText(*text, "Database.xml");
}

// A fault inside an element leaves the types read before it in the lists, so callers must go by
// the result or loaded(), not by whether the lists are empty.
bool TBDatabase::LoadFromText(const std::string& text, const std::string& source) {
    loaded_ = false;
    loadError_.clear();
    KeptDefinitions& kept = Kept();
    // The flag and the generation are compared first, so the full text comparison runs only when
    // both already match.
    if (kept.valid && kept.generation == Resources::generation() && kept.text == text) {
        // Every scene gets lists of its own: the game and tests may change them.
        Buildings = kept.buildings;
        Armies = kept.armies;
        // Parse() sets this on a fresh read, so the copying path has to do it too. A file without
        // a ConfigVersion leaves the earlier value standing.
        if (kept.version) LoadedVersion = *kept.version;
        // Looked up again: what they answer may have changed since the text was read.
        for (BuildingType& t : Buildings) t.Icon = SpriteAtlas::Get(t.Name);
        for (ArmyType& t : Armies) {
            t.Icon = SpriteAtlas::Get(t.Name);
            t.LocaliseDesc();
        }
    } else {
        // The old entry is given up before the parse, so a failed read leaves nothing kept and the
        // next read parses again.
        kept.valid = false;
        std::optional<int> version;
        if (!Parse(text, source, version)) return false;
        // A missing template is asked for again (and reported) at every read, so such a file
        // is not kept; nor is a template's address once the template cache has been cleared.
        if (AllTemplatesFound(Buildings, Armies)) {
            kept.text = text;
            kept.generation = Resources::generation();
            kept.version = version;
            kept.buildings = Buildings;
            kept.armies = Armies;
            // Set last, once every field belongs to the same read.
            kept.valid = true;
        }
    }
    // Runs on both paths, so a misnumbered file is reported at each read and not only when it is
    // parsed.
    WarnMisnumbered(source);
    loaded_ = true;
    return true;
}

bool TBDatabase::Parse(const std::string& text, const std::string& source,
                       std::optional<int>& version) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_string(text.c_str());
    if (!parsed) {
        Buildings.clear();
        Armies.clear();
        return Fail(source + ": not well-formed XML at line " +
                    std::to_string(LineOf(text, parsed.offset)) + " (" + parsed.description() +
                    ")");
    }
    pugi::xml_node root = doc.document_element();
    // Cleared before the root is checked, so a wrong document cannot leave the previous types in
    // place.
    Buildings.clear();
    Armies.clear();
    // Another document would load no types at all and leave the scene without definitions.
    if (std::string(root.name()) != "Database")
        return Fail(source + ": the root element is '" + root.name() + "', not 'Database'");
    try {
        // Sections are taken in file order and other element names are skipped. A second Building
        // or Army section appends to the same list, so its types continue the numbering.
        for (pugi::xml_node child : root.children()) {
            std::string name = child.name();
            if (name == "ConfigVersion") {
                LoadedVersion = defs::Int(child, "value");
                // Handed back separately because LoadedVersion may still hold an earlier file's
                // number, which must not be kept as this text's own.
                version = LoadedVersion;
            } else if (name == "Building") {
                for (pugi::xml_node e : child.children("BuildingType"))
                    Buildings.push_back(BuildingType::FromElement(e));
            } else if (name == "Army") {
                for (pugi::xml_node e : child.children("ArmyType"))
                    Armies.push_back(ArmyType::FromElement(e));
            }
        }
    } catch (const DefinitionError& e) {
        return Fail(source + ": " + e.what());
    }
    return true;
}

// Only reports: the IDs and the order stay as read, and the load still succeeds.
void TBDatabase::WarnMisnumbered(const std::string& source) const {
    // Type numbers are list positions; a file listed out of order would silently mix types up.
    for (std::size_t i = 0; i < Buildings.size(); ++i)
        if (Buildings[i].ID != static_cast<int>(i))
            Log::Warning(source + ": BuildingType '" + Buildings[i].Name + "' has ID " +
                         std::to_string(Buildings[i].ID) + " but is number " + std::to_string(i) +
                         " in the list; the position counts");
    for (std::size_t i = 0; i < Armies.size(); ++i)
        if (Armies[i].ID != static_cast<int>(i))
            Log::Warning(source + ": ArmyType '" + Armies[i].Name + "' has ID " +
                         std::to_string(Armies[i].ID) + " but is number " + std::to_string(i) +
                         " in the list; the position counts");
}

bool TBDatabase::Save() {
    pugi::xml_document d;
    pugi::xml_node root = d.append_child("Database");
    // Writes the constant of this build, 2, whatever LoadedVersion says.
    root.append_child("ConfigVersion").append_attribute("value") = ConfigVersion;
    pugi::xml_node building = root.append_child("Building");
    for (const BuildingType& t : Buildings) t.Save(d, building);
    pugi::xml_node army = root.append_child("Army");
    for (const ArmyType& t : Armies) t.Save(d, army);
    std::ostringstream out;
    d.save(out, "  ");
    const std::string path = Files::Join(Files::DocumentsFolder(), dbFilename);
    Log::Info("TBDatabase.Save() " + path);
    if (!Files::WriteAllAtomic(path, out.str())) {
        Log::Error("TBDatabase.Save(): could not write " + path);
        return false;
    }
    return true;
}

// `type` is a position in the list, not a search for a matching ID.
BuildingType* TBDatabase::GetBuildingType(int type) {
    TBDatabase* db = Db("GetBuildingType");
    if (!db) return nullptr;
    if (type < 0 || type >= static_cast<int>(db->Buildings.size())) {
        OutOfRange("GetBuildingType", type, db->Buildings.size());
        return nullptr;
    }
    return At(db->Buildings, type);
}

int TBDatabase::GetBuildingCount() {
    return instance ? static_cast<int>(instance->Buildings.size()) : 0;
}

BuildingDef* TBDatabase::GetBuildingDef(int type, int Level) {
    // Levels count from 1. This test precedes the database look-up, so a level below 1 stays out
    // of the log even when no database exists.
    if (Level < 1) return nullptr;
    BuildingType* t = GetBuildingType(type);
    if (!t) return nullptr;
    // Checked here so that GetDefine() is asked only for levels the type has.
    if (Level > static_cast<int>(t->Defs.size())) {
        Log::Error("TBDatabase.GetBuildingDef(" + std::to_string(type) + ", " +
                   std::to_string(Level) + "): '" + t->Name + "' has " +
                   std::to_string(t->Defs.size()) + " levels");
        return nullptr;
    }
    return t->GetDefine(Level);
}

// Builds the text key from the number alone: neither the range nor the database is checked.
std::string TBDatabase::GetBuildingName(int type) {
    return Localisation::GetString("building_name_" + std::to_string(type));
}

ArmyType* TBDatabase::GetArmyType(int type) {
    TBDatabase* db = Db("GetArmyType");
    if (!db) return nullptr;
    // Quiet on purpose of the contract in the header: a caller may count upwards until it gets
    // none.
    if (type >= static_cast<int>(db->Armies.size())) return nullptr;
    if (type < 0) {
        OutOfRange("GetArmyType", type, db->Armies.size());
        return nullptr;
    }
    return At(db->Armies, type);
}

int TBDatabase::GetArmyTypeCount() {
    return instance ? static_cast<int>(instance->Armies.size()) : 0;
}

ArmyDef* TBDatabase::GetArmyDef(int type, int Level) {
    if (Level < 1) return nullptr;
    TBDatabase* db = Db("GetArmyDef");
    if (!db) return nullptr;
    if (type < 0 || type >= static_cast<int>(db->Armies.size())) {
        OutOfRange("GetArmyDef", type, db->Armies.size());
        return nullptr;
    }
    // Only the type is checked here; a level above the top is left to GetDefine().
    return At(db->Armies, type)->GetDefine(Level);
}

PayDef* TBDatabase::GetPayDef(int id) {
    if (id < 0) return nullptr;
    TBDatabase* db = Db("GetPayDef");
    if (!db) return nullptr;
    if (id >= static_cast<int>(db->Pays.size())) {
        OutOfRange("GetPayDef", id, db->Pays.size());
        return nullptr;
    }
    return At(db->Pays, id);
}

const Sprite* TBDatabase::GetPayDefIcon(int id) {
    PayDef* p = GetPayDef(id);
    return p ? p->Icon : nullptr;
}

int TBDatabase::GetPayCount() {
    return instance ? static_cast<int>(instance->Pays.size()) : 0;
}

int TBDatabase::GetInAppItemCount() {
    return instance ? static_cast<int>(instance->InApps.size()) : 0;
}

InAppItem* TBDatabase::GetInAppItem(int id) {
    TBDatabase* db = Db("GetInAppItem");
    if (!db) return nullptr;
    if (id < 0 || id >= static_cast<int>(db->InApps.size())) {
        OutOfRange("GetInAppItem", id, db->InApps.size());
        return nullptr;
    }
    return At(db->InApps, id);
}

InAppItem* TBDatabase::GetInAppwithItem(const std::string& id) {
    static const char* const kProducts[] = {"yaqut1", "yaqut2", "yaqut3", "yaqut4", "yaqut5"};
    // The position in kProducts is the position in InApps: "yaqut3" gives entry 2, the Bag of
    // Diamonds.
    for (int i = 0; i < 5; ++i)
        if (id == kProducts[i]) return GetInAppItem(i);
    return GetInAppItem(0);
}

// Finds the level whose half-open range holds the total: 149 gives level 2 (50 to 149) and 150
// gives level 3. A negative total gives -1, and so does anything from LevelExpTotal[230] = 1316750
// up, so 229 is the highest answer.
int TBDatabase::GetLevel(int expTotal) {
    TBDatabase* db = Db("GetLevel");
    if (!db) return -1;
    for (int L = 1; L < MAX_LEVEL; ++L) {
        if (db->LevelExpTotal[static_cast<std::size_t>(L)] <= expTotal &&
            expTotal < db->LevelExpTotal[static_cast<std::size_t>(L + 1)])
            return L;
    }
    return -1;
}

int TBDatabase::GetLevelExp(int level) {
    TBDatabase* db = Db("GetLevelExp");
    if (!db) return 0;
    if (level < 0 || level > MAX_LEVEL) {
        // The tables run from 0 to MAX_LEVEL inclusive, hence 231 entries in the message.
        OutOfRange("GetLevelExp", level, MAX_LEVEL + 1);
        return 0;
    }
    return db->LevelExp[static_cast<std::size_t>(level)];
}

int TBDatabase::GetLevelExpTotal(int level) {
    TBDatabase* db = Db("GetLevelExpTotal");
    if (!db) return 0;
    if (level < 0 || level > MAX_LEVEL) {
        OutOfRange("GetLevelExpTotal", level, MAX_LEVEL + 1);
        return 0;
    }
    return db->LevelExpTotal[static_cast<std::size_t>(level)];
}

// Interpolates between the points (T, G) in whole numbers, dropping fractions. For 7200 seconds k
// is 1, a Gem covers 82800 / 450 = 184 seconds, and the price is 3600 / 184 + 50 = 69.
int TBDatabase::GetGemBySec(int sec) {
    static constexpr int T[] = {60, 3600, 86400, 604800};
    static constexpr int G[] = {1, 50, 500, 2000};
    if (sec <= 0) return 0;
    if (sec <= 60) return 1;
    // Past a week the last segment simply continues.
    int k = sec <= 3600 ? 0 : (sec <= 86400 ? 1 : 2);
    int step = (T[k + 1] - T[k]) / (G[k + 1] - G[k]);
    return (sec - T[k]) / step + G[k];
}

// Interpolates like GetGemBySec() but rounds to the nearest Gem. For 5000 units k is 1, a Gem
// covers 9000 / 40 = 225 units, and 4000 / 225 + 10 = 27.8 becomes 28. A half goes to the even
// side: 450 units give 4.5 and cost 4, while 550 give 5.5 and cost 6.
int TBDatabase::GetGemByRes(float res) {
    static constexpr float R[] = {100, 1000, 10000, 100000, 1000000, 10000000};
    static constexpr int G[] = {1, 10, 50, 250, 1200, 6000};
    if (!(res > 0)) return 0;  // also NaN
    if (res <= 100) return 1;
    for (int k = 0; k <= 4; ++k) {
        if (res <= R[k + 1]) {
            int step = static_cast<int>(R[k + 1] - R[k]) / (G[k + 1] - G[k]);
            float gems = (res - R[k]) / static_cast<float>(step) + static_cast<float>(G[k]);
            return static_cast<int>(RoundHalfEven(gems));
        }
    }
    // Every full ten million costs what ten million costs; the rest is priced on its own.
    // (Capped so that an absurd amount cannot overflow the answer.)
    float rest = std::fmod(res, 10000000.0f);
    float tens = std::min(std::floor(res / 10000000.0f), 300000.0f);
    // Both inner calls get at most ten million, so they end without recursing further. For 25
    // million the rest of 5 million costs 3333 and two full tens cost 12000, together 15333. At
    // the cap the product is 1.8 billion, which still fits an int.
    return GetGemByRes(rest) + static_cast<int>(tens) * GetGemByRes(10000000.0f);
}

}  // namespace hw
