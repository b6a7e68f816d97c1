#include "online/RestoredTown.h"

#include "definitions/TBDatabase.h"
#include "grid/BEGround.h"
#include "platform/io/Files.h"
#include "town/SceneTown.h"
#include "town/TownSave.h"

namespace hw::online {

namespace {

// The same limits the town applies when it loads its file.
TownLimits Limits() {
    TownLimits limits;
    for (int t = 0; t < TBDatabase::GetBuildingCount(); ++t) {
        const BuildingType* bt = TBDatabase::GetBuildingType(t);
        limits.levelsPerType.push_back(bt ? static_cast<int>(bt->Defs.size()) : 0);
        limits.maxCountPerType.push_back(bt && !bt->MaxCount.empty() ? bt->MaxCount.back() : 0);
        limits.tilesPerType.push_back(bt ? bt->TileX * bt->TileZ : 1);
    }
    limits.troopTypeCount = TBDatabase::GetArmyTypeCount();
    if (const BEGround* g = BEGround::instance)
        limits.gridTiles = static_cast<int>(g->GridSize.x) * static_cast<int>(g->GridSize.y);
    return limits;
}

bool Packed() {
    return SceneTown::instance && SceneTown::instance->UseEncryption;
}

}  // namespace

bool RestoredTownReads(const std::string& text, std::string& error) {
    std::unique_ptr<TownDocument> town = townfile::Parse(text, Packed(), error);
    return town && townfile::Validate(town->root, Limits(), error);
}

bool WriteRestoredTown(const std::string& text) {
    return townfile::WriteWithBackup(Files::DocumentsFolder(), "Config.xml", text, true);
}

}  // namespace hw::online
