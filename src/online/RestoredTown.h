#pragma once
// A town that comes back from the game service is read and checked with the town reader
// before it may replace the town on this device.
#include <string>

namespace hw::online {

// The text reads as a town this game can load; `error` says why not.
bool RestoredTownReads(const std::string& text, std::string& error);
// Writes it as the town file with the old one kept as the backup (when no town scene runs).
bool WriteRestoredTown(const std::string& text);

}  // namespace hw::online
