#include "online/RestoredTown.h"

#include "platform/io/Files.h"
#include "town/SceneTown.h"
#include "town/TownSave.h"

namespace hw::online {

bool RestoredTownReads(const std::string& text, std::string& error) {
    const bool packed = SceneTown::instance && SceneTown::instance->UseEncryption;
    return SceneTown::ReadsAsTown(text, packed, error);
}

bool WriteRestoredTown(const std::string& text) {
    return townfile::WriteWithBackup(Files::DocumentsFolder(), "Config.xml", text, true);
}

}  // namespace hw::online
