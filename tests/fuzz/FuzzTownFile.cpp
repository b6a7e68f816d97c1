// The town file reader: any text either is refused or mends into a town whose text reads back
// without further mending.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "town/TownSave.h"

using namespace hw;

namespace {

TownLimits Limits() {
    TownLimits l;
    l.levelsPerType = {6, 1, 6, 8, 8, 10, 10, 6, 5, 3, 8, 6, 5, 4};
    l.maxCountPerType = {1, 5, 150, 5, 5, 3, 3, 3, 3, 0, 0, 3, 3, 2};
    l.tilesPerType = {16, 4, 1, 9, 9, 9, 9, 9, 16, 9, 4, 9, 9, 9};
    l.gridTiles = 1024;
    l.troopTypeCount = 10;
    return l;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const TownLimits limits = Limits();
    static bool quiet = (fuzz::ScratchFolder("town"), true);
    (void)quiet;
    if (size == 0) return 0;
    const bool packed = data[0] & 1;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string error;
    // The strict check must answer, whatever the text.
    if (auto strict = townfile::Parse(text, packed, error))
        townfile::Validate(strict->root, limits, error);

    std::unique_ptr<TownDocument> town = townfile::Parse(text, packed, error);
    if (!town) return 0;
    TownRepairs repairs = townfile::Mend(town->root, limits);
    if (!repairs.hasTownHall) return 0;
    // What loads is what the game would write back: it must read without mending.
    pugi::xml_document out;
    pugi::xml_node map = out.append_child("Map");
    for (pugi::xml_node n : town->root.children()) map.append_copy(n);
    const std::string written = townfile::Write(out, packed);
    if (!townfile::ReadsBack(written, packed, limits, error))
        fuzz::Found("a mended town does not read back: " + error);
    return 0;
}
