#pragma once
// What one level of a troop type costs and how tough it is.
#include <pugixml.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace hw {

class Text;

class ArmyDef {
  public:
    ArmyDef() = default;
    ArmyDef(int damagePerSecond, int hitPoint, int trainingCost, int researchCost,
            int laboratoryLevelRequired, int researchTime);
    // From an <ArmyDef> element; raises DefinitionError when it is malformed.
    static ArmyDef FromElement(const pugi::xml_node& e);

    Ref<const GameObject> prefab;  // template of this level (given by ArmyType::Add)
    int DamagePerSecond = 0;       // kept in the file; the shown damage comes from the template
    int HitPoint = 0;
    int TrainingCost = 0;  // Elixir
    int ResearchCost = 0;
    int LaboratoryLevelRequired = 0;
    int ResearchTime = 0;

    // Writes the training cost "#,##0" into the text (when given): white and true when the
    // town's Elixir covers it, red and false otherwise.
    bool PriceInfoCheck(Text* _Price) const;

    void Save(pugi::xml_document& d, pugi::xml_node parent) const;
};

}  // namespace hw
