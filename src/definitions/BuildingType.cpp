/*
 * Builds one kind of building with its levels and answers questions about them by level or by
 * town-hall level. Plain fields come from values or from an XML element, and levels join through
 * Add, which appends the record and attaches its template. Name selects both the icon and the
 * template path, so it must be set before a level is added. Callers count levels from 1 while the
 * containers count from 0, hence the shifts by one in the lookups. Save writes the layout that
 * FromElement reads.
 */
#include "definitions/BuildingType.h"

#include "definitions/DefinitionReader.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace hw {
namespace {

// One bad piece discards the whole list, because skipping it would shift later counts to the wrong
// town-hall level. An empty text splits into one empty piece, so it is logged as bad too.
std::vector<int> ParseCounts(const std::string& text) {
    std::vector<int> out;
    for (std::string_view piece : defs::Split(text, ',')) {
        std::optional<int> n = defs::ParseInt(piece);
        if (!n) {
            Log::Error("BuildingType: MaxCount '" + text + "' is not whole numbers joined by ','");
            return {};
        }
        out.push_back(*n);
    }
    return out;
}

std::string JoinCounts(const std::vector<int>& counts) {
    std::string out;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (i) out += ",";
        out += std::to_string(counts[i]);
    }
    return out;
}

}  // namespace

// The icon lookup reads the member Name, not the parameter that was moved from. That works because
// Name is declared before Icon in the class, and members are initialised in declaration order.
BuildingType::BuildingType(int id, std::string name, int tileX, int tileZ, TargetType category,
                           const std::string& maxCount, std::string info, std::string desc)
    : ID(id),
      Name(std::move(name)),
      Icon(SpriteAtlas::Get(Name)),
      Info(std::move(info)),
      Desc(std::move(desc)),
      TileX(tileX),
      TileZ(tileZ),
      Category(category),
      MaxCount(ParseCounts(maxCount)) {}

BuildingType BuildingType::FromElement(const pugi::xml_node& e) {
    BuildingType t;
    t.ID = defs::Int(e, "ID");
    t.Name = defs::Text(e, "Name");
    t.Icon = SpriteAtlas::Get(t.Name);
    // Asking for at least two numbers guarantees that both indexes below exist; further numbers
    // are ignored.
    std::vector<int> tiles = defs::IntList(e, "TileSize", 2);
    t.TileX = tiles[0];
    t.TileZ = tiles[1];
    t.Category =
        defs::Enum(e, "Category", ParseTargetType, "Building, Deco, Resource, Tower, Wall");
    // The Info element may be absent, leaving both texts empty, but once present it must carry
    // both attributes.
    if (pugi::xml_node info = e.child("Info")) {
        t.Info = defs::Text(info, "Info");
        t.Desc = defs::Text(info, "Desc");
    }
    t.MaxCount = defs::IntList(e, "MaxCount", 1);
    // Document order decides the level numbers. This runs after Name is read, since Add builds the
    // template path from it.
    for (pugi::xml_node level : e.children("BuildingDef")) t.Add(BuildingDef::FromElement(level));
    return t;
}

BuildingDef& BuildingType::Add(BuildingDef def) {
    Defs.push_back(std::move(def));
    BuildingDef& added = Defs.back();
    const std::string base = "Prefabs/Building/" + Name + "_";
    // The first template is loaded for every level, because its own name can also mark the type as
    // having one model per level.
    const GameObject* prefab = Resources::Load(base + "1");
    // The army camp's model changes with its level; every other type shares one template.
    bool perLevel = Name == "Army Camp" || (prefab && prefab->name() == "Army Camp_1");
    // The new record is already in Defs, so the size is its level number: the third army camp
    // level loads the template ending in "_3".
    if (perLevel && Defs.size() > 1) prefab = Resources::Load(base + std::to_string(Defs.size()));
    if (!prefab)
        Log::Error("BuildingType " + std::to_string(ID) + " '" + Name + "': no template '" + base +
                   std::to_string(perLevel ? Defs.size() : 1) + "'");
    // A missing template is logged but the level is kept, with an empty prefab, so the numbering
    // of later levels does not change.
    added.prefab = prefab;
    return added;
}

BuildingDef* BuildingType::GetDefine(int level) {
    if (level <= 0 || level > static_cast<int>(Defs.size())) return nullptr;
    return &Defs[static_cast<std::size_t>(level - 1)];
}

const BuildingDef* BuildingType::GetDefine(int level) const {
    // The cast lets both overloads share one range check; the non-const version changes nothing
    // itself.
    return const_cast<BuildingType*>(this)->GetDefine(level);
}

BuildingDef* BuildingType::GetDefLast() {
    return Defs.empty() ? nullptr : &Defs.back();
}

const BuildingDef* BuildingType::GetDefLast() const {
    return Defs.empty() ? nullptr : &Defs.back();
}

int BuildingType::GetMoreBuildTownLevel(int CurrentCount) const {
    // With counts {1,1,2} and one building standing, the first larger entry is at index 2, so the
    // answer is town-hall level 3.
    for (std::size_t i = 0; i < MaxCount.size(); ++i)
        if (MaxCount[i] > CurrentCount) return static_cast<int>(i) + 1;
    return -1;
}

int BuildingType::GetMaxLevleByTownLevel(int TownLevel) const {
    int level = 1;
    // The loop does not stop at the first unmet requirement; the highest matching level wins.
    // Requirements {1,1,3} at town level 2 give level 2.
    for (std::size_t i = 0; i < Defs.size(); ++i)
        if (Defs[i].TownHallLevelRequired <= TownLevel) level = static_cast<int>(i) + 1;
    return level;
}

void BuildingType::Save(pugi::xml_document& d, pugi::xml_node parent) const {
    pugi::xml_node e = parent.append_child("BuildingType");
    e.append_attribute("ID") = std::to_string(ID).c_str();
    e.append_attribute("Name") = Name.c_str();
    e.append_attribute("TileSize") = (std::to_string(TileX) + "," + std::to_string(TileZ)).c_str();
    e.append_attribute("Category") = std::string(ToString(Category)).c_str();
    e.append_attribute("MaxCount") = JoinCounts(MaxCount).c_str();
    SaveInfo(d, e);
    // Levels carry no number of their own in the file, so they must be written in order.
    for (const BuildingDef& def : Defs) def.Save(d, e);
}

void BuildingType::SaveInfo(pugi::xml_document& /*d*/, pugi::xml_node parent) const {
    pugi::xml_node info = parent.append_child("Info");
    info.append_attribute("Info") = Info.c_str();
    info.append_attribute("Desc") = Desc.c_str();
}

}  // namespace hw
