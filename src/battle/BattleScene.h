#pragma once
// The battle scene's objects: the definitions first, the camera and the battle's heads-up
// display (when shown), the ground with its building root, the unit register, the raiders and
// last the battle controller. Raid mode is read from the stored "aitype" when the scene starts.
#include <cstdint>
#include <memory>
#include <optional>

namespace hw {

class SceneBattle;
struct BattleReplay;

struct BattleSceneOptions {
    bool display = true;                // camera, heads-up display and the look of the ground
    std::optional<std::uint64_t> seed;  // of the battle's random streams; none: a fresh one
    // A battle to play back (its seed wins over `seed`); none: the replay the Replay button
    // left pending, if any, else a new battle.
    std::shared_ptr<const BattleReplay> replay;
    // The game's own raid: with no town of the player's to raid (a data folder never saved) it
    // goes to the town, which makes the first one. A test's field may be empty on purpose.
    bool homeWithoutTown = false;
};

// Answers the controller, or none when the definitions could not be read.
SceneBattle* BuildBattleScene(const BattleSceneOptions& options = {});

}  // namespace hw
