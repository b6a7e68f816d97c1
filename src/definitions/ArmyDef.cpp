/*
 * Converts one troop level to and from its XML element, using the same six attribute names both
 * ways, and checks its training cost against the town's Elixir. The template is not part of the
 * element, so prefab stays empty after reading.
 */
#include "definitions/ArmyDef.h"

#include "definitions/DefinitionReader.h"
#include "definitions/TBDatabase.h"
#include "platform/io/Culture.h"
#include "platform/ui/Text.h"

namespace hw {

ArmyDef::ArmyDef(int damagePerSecond, int hitPoint, int trainingCost, int researchCost,
                 int laboratoryLevelRequired, int researchTime)
    : DamagePerSecond(damagePerSecond),
      HitPoint(hitPoint),
      TrainingCost(trainingCost),
      ResearchCost(researchCost),
      LaboratoryLevelRequired(laboratoryLevelRequired),
      ResearchTime(researchTime) {}

// The constructor takes six ints in a row, so swapping two arguments would compile and silently
// mix up the figures.
ArmyDef ArmyDef::FromElement(const pugi::xml_node& e) {
    int dps = defs::Int(e, "DamagePerSecond");
    int hitPoint = defs::Int(e, "HitPoint");
    int cost = defs::Int(e, "TrainingCost");
    int researchCost = defs::Int(e, "ResearchCost");
    int laboratory = defs::Int(e, "LaboratoryLevelRequired");
    int researchTime = defs::Int(e, "ResearchTime");
    return ArmyDef(dps, hitPoint, cost, researchCost, laboratory, researchTime);
}

// Having exactly the cost is enough: 1500 Elixir covers a cost of 1500. A missing Elixir entry
// counts as unable to pay. Without a text only the answer is given.
bool ArmyDef::PriceInfoCheck(Text* _Price) const {
    const PayDef* elixir = TBDatabase::GetPayDef(Index(PayType::Elixir));
    bool result = elixir && elixir->Amount() >= TrainingCost;
    if (_Price) {
        _Price->setText(culture::Thousands(static_cast<std::int64_t>(TrainingCost)));
        _Price->color = result ? Color::White() : Color(1, 0, 0, 1);
    }
    return result;
}

// pugixml copies the characters on assignment, so the temporary strings may die at the end of each
// line.
void ArmyDef::Save(pugi::xml_document& /*d*/, pugi::xml_node parent) const {
    pugi::xml_node e = parent.append_child("ArmyDef");
    e.append_attribute("DamagePerSecond") = std::to_string(DamagePerSecond).c_str();
    e.append_attribute("HitPoint") = std::to_string(HitPoint).c_str();
    e.append_attribute("TrainingCost") = std::to_string(TrainingCost).c_str();
    e.append_attribute("ResearchCost") = std::to_string(ResearchCost).c_str();
    e.append_attribute("LaboratoryLevelRequired") = std::to_string(LaboratoryLevelRequired).c_str();
    e.append_attribute("ResearchTime") = std::to_string(ResearchTime).c_str();
}

}  // namespace hw
