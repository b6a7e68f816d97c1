#pragma once
// The town scene's objects, built in the order the controllers need them: the definitions
// first, the heads-up display and camera (when shown), the ground with its building root, the
// game clock, the worker pool, and last the town controller, which binds the display's numbers.
namespace hw {

class SceneTown;

struct TownSceneOptions {
    bool display = true;  // heads-up display, camera and the look of the ground
};

// Answers the town controller, or none when the definitions could not be read (the player has
// been told then and the scene stays empty).
SceneTown* BuildTownScene(const TownSceneOptions& options = {});

}  // namespace hw
