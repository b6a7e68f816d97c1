#pragma once
namespace hw {
// Makes the definition database and the game clock known to templates: TBDatabase, BETime.
void RegisterDefinitionComponents();
}  // namespace hw
