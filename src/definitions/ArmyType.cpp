/*
 * Loads a troop kind with its levels, looks levels up and turns their figures into information
 * rows. FromElement reads the kind's own attributes first and then hands each ArmyDef child to
 * Add, which derives the level number and template path from the position in Defs. Name must
 * therefore be set before the first Add, and the levels must stand in ascending order in the file.
 * Save keeps that order and writes no level number.
 */
#include "definitions/ArmyType.h"

#include "definitions/DefinitionReader.h"
#include "definitions/ProgressInfo.h"
#include "definitions/Rounding.h"
#include "definitions/TBDatabase.h"
#include "localisation/Localisation.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/io/Culture.h"

namespace hw {

// One hook shared by all kinds. It starts empty, and calling an empty std::function throws, which
// is why getDPS tests it first.
std::function<float(const GameObject& prefab)> ArmyType::TemplateDamage;

// Icon is looked up with the member Name, since the parameter has been moved from by then. This
// works because the header declares Name before Icon and members are initialised in that order.
// DescId stays unset, so LocaliseDesc leaves the given description alone.
ArmyType::ArmyType(int id, std::string name, FavoriteTarget favoriteTarget, DamageType damageType,
                   TargetMove targets, int housingSpace, int trainingTime, float moveSpeed,
                   float attackSpeed, int barrackLevelRequired, float attackRange, std::string info,
                   std::string desc)
    : ID(id),
      Name(std::move(name)),
      Icon(SpriteAtlas::Get(Name)),
      Info(std::move(info)),
      Desc(std::move(desc)),
      eFavoriteTarget(favoriteTarget),
      eDamageType(damageType),
      eTargets(targets),
      HousingSpace(housingSpace),
      TrainingTime(trainingTime),
      MoveSpeed(moveSpeed),
      AttackSpeed(attackSpeed),
      BarrackLevelRequired(barrackLevelRequired),
      AttackRange(attackRange) {}

ArmyType ArmyType::FromElement(const pugi::xml_node& e) {
    ArmyType t;
    t.ID = defs::Int(e, "ID");
    t.Name = defs::Text(e, "Name");
    t.Icon = SpriteAtlas::Get(t.Name);
    t.eFavoriteTarget =
        defs::Enum(e, "FavoriteTarget", ParseFavoriteTarget, "None, Resource, Defense, Wall");
    t.eDamageType = defs::Enum(e, "DamageType", ParseDamageType, "None, SingleTarget, Splash");
    t.eTargets = defs::Enum(e, "Targets", ParseTargetMove, "None, Ground, Air, GroundnAir");
    t.HousingSpace = defs::Int(e, "HousingSpace");
    t.TrainingTime = defs::Int(e, "TrainingTime");
    t.MoveSpeed = defs::Float(e, "MoveSpeed");
    t.AttackSpeed = defs::Float(e, "AttackSpeed");
    t.BarrackLevelRequired = defs::Int(e, "BarrackLevelRequired");
    t.AttackRange = defs::Float(e, "AttackRange");
    // The Info element is optional; without it both texts stay empty and there is no id to
    // localise.
    if (pugi::xml_node info = e.child("Info")) {
        t.Info = defs::Text(info, "Info");
        t.DescId = defs::Text(info, "Desc");
        t.LocaliseDesc();
    }
    for (pugi::xml_node level : e.children("ArmyDef")) t.Add(ArmyDef::FromElement(level));
    return t;
}

void ArmyType::LocaliseDesc() {
    if (DescId) Desc = Localisation::GetString(*DescId);
}

// The level is appended before the path is built, so the size is already its number: the second
// level of a kind named Knight loads Prefabs/Army/Knight_2. Appending to a deque leaves references
// to its elements valid, so pointers from GetDefine survive later additions.
ArmyDef& ArmyType::Add(ArmyDef def) {
    Defs.push_back(std::move(def));
    ArmyDef& added = Defs.back();
    added.prefab = Resources::Load("Prefabs/Army/" + Name + "_" + std::to_string(Defs.size()));
    return added;
}

// Levels count from 1: with three levels, 1 gives Defs[0], while 0 and 4 give null, which callers
// must check.
ArmyDef* ArmyType::GetDefine(int level) {
    if (level < 1 || level > static_cast<int>(Defs.size())) {
        Log::Error("ArmyType " + std::to_string(ID) + " '" + Name + "': no level " +
                   std::to_string(level) + " (it has " + std::to_string(Defs.size()) + ")");
        return nullptr;
    }
    return &Defs[static_cast<std::size_t>(level - 1)];
}

// A kind without levels answers null here without logging.
ArmyDef* ArmyType::GetDefLast() {
    return Defs.empty() ? nullptr : &Defs.back();
}

int ArmyType::getDPS(const ArmyDef& ad) const {
    const GameObject* prefab = ad.prefab.get();
    if (!prefab || !TemplateDamage) return 0;
    // Rounded before the cast, which alone would cut 24.7 down to 24.
    return static_cast<int>(RoundHalfEven(TemplateDamage(*prefab)));
}

// A level that does not exist shows the figure 0 after GetDefine has logged it. Either part of the
// row may be absent and is then skipped.
void ArmyType::UIFillProgress(ProgressInfo& progress, UnitInfo type, int level) {
    const Sprite* icon = nullptr;
    std::string text;
    switch (type) {
        case UnitInfo::DamagePerSecond: {
            ArmyDef* ad = GetDefine(level);
            icon = SpriteAtlas::Get("Damage");
            // Shows the template's damage through getDPS, not the DamagePerSecond field, so
            // changing that attribute in the file does not change this row.
            text = Localisation::GetString("damage") + " : " +
                   culture::Thousands(static_cast<std::int64_t>(ad ? getDPS(*ad) : 0));
            break;
        }
        case UnitInfo::HitPoint: {
            ArmyDef* ad = GetDefine(level);
            icon = SpriteAtlas::Get("Heart");
            text = Localisation::GetString("hit_point") + " : " +
                   culture::Thousands(static_cast<std::int64_t>(ad ? ad->HitPoint : 0));
            break;
        }
        case UnitInfo::TrainingCost: {
            ArmyDef* ad = GetDefine(level);
            icon = TBDatabase::GetPayDefIcon(Index(PayType::Elixir));
            text = Localisation::GetString("build_cost") + " : " +
                   culture::Thousands(static_cast<std::int64_t>(ad ? ad->TrainingCost : 0));
            break;
        }
        default:
            // Leaves before the row is touched, so for other kinds of information it keeps what it
            // showed.
            return;
    }
    if (progress.imageIcon) progress.imageIcon->setSprite(icon);
    if (progress.textInfo) progress.textInfo->setText(text);
}

void ArmyType::Save(pugi::xml_document& d, pugi::xml_node parent) const {
    pugi::xml_node e = parent.append_child("ArmyType");
    e.append_attribute("ID") = std::to_string(ID).c_str();
    e.append_attribute("Name") = Name.c_str();
    e.append_attribute("FavoriteTarget") = std::string(ToString(eFavoriteTarget)).c_str();
    e.append_attribute("DamageType") = std::string(ToString(eDamageType)).c_str();
    e.append_attribute("Targets") = std::string(ToString(eTargets)).c_str();
    e.append_attribute("HousingSpace") = std::to_string(HousingSpace).c_str();
    e.append_attribute("TrainingTime") = std::to_string(TrainingTime).c_str();
    // std::to_string would write a float with six decimals, 2.5 as 2.500000, so the fractional
    // values take a different route from the whole numbers.
    e.append_attribute("MoveSpeed") = culture::General(MoveSpeed).c_str();
    e.append_attribute("AttackSpeed") = culture::General(AttackSpeed).c_str();
    e.append_attribute("BarrackLevelRequired") = std::to_string(BarrackLevelRequired).c_str();
    e.append_attribute("AttackRange") = culture::General(AttackRange).c_str();
    SaveInfo(d, e);
    // The position among the siblings is the level number when the file is read again, so the
    // order of Defs must be kept.
    for (const ArmyDef& def : Defs) def.Save(d, e);
}

void ArmyType::SaveInfo(pugi::xml_document& /*d*/, pugi::xml_node parent) const {
    pugi::xml_node info = parent.append_child("Info");
    info.append_attribute("Info") = Info.c_str();
    info.append_attribute("Desc") = Desc.c_str();
}

}  // namespace hw
