// The definition database reader: any text loads or is refused with a message, never a crash.
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "definitions/DefinitionComponents.h"
#include "definitions/TBDatabase.h"
#include "localisation/Localisation.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

using namespace hw;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<Engine> engine;
    static TBDatabase* db = nullptr;
    if (!engine) {
        fuzz::ScratchFolder("defs");
        engine = std::make_unique<Engine>();
        RegisterDefinitionComponents();
        Localisation::SetDeviceLanguage(SystemLanguage::English);
        db = GameObject::Create("TBDatabase")->AddComponent<TBDatabase>();
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    const bool ok = db->LoadFromText(text, "Database.xml");
    if (!ok && db->loadError().empty()) fuzz::Found("a refused file without a message");
    // The look-ups must answer for whatever was loaded.
    for (int t = 0; t < TBDatabase::GetBuildingCount(); ++t) TBDatabase::GetBuildingDef(t, 1);
    for (int t = 0; t < TBDatabase::GetArmyTypeCount(); ++t) TBDatabase::GetArmyDef(t, 1);
    return 0;
}
