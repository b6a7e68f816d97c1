// The replay reader: any text reads or is refused with a reason, never a crash; a replay that
// reads writes a text that reads back to the same replay.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "battle/BattleReplay.h"

using namespace hw;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (fuzz::ScratchFolder("replay"), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::unique_ptr<BattleReplay> replay = BattleReplay::FromXml(text, error);
    if (!replay) {
        if (error.empty()) fuzz::Found("a refused replay gave no reason");
        return 0;
    }
    const std::string written = replay->ToXml();
    std::unique_ptr<BattleReplay> again = BattleReplay::FromXml(written, error);
    if (!again) fuzz::Found("the replay's own text did not read back: " + error);
    if (again->ToXml() != written) fuzz::Found("the replay changed on its way through its file");
    return 0;
}
