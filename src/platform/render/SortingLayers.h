#pragma once
// Named sorting layers in drawing order: a visual on a later layer is drawn over one on an
// earlier layer whatever their depth. The game's layers are "undergame" (buildings pushed
// beneath a selected one), "Default", "game" (buildings and units) and "overgame" (effects).
#include <string>
#include <string_view>
#include <vector>

namespace hw {

class SortingLayers {
  public:
    static const std::vector<std::string>& names();
    // Rank of a layer (0 first); an unknown name ranks as "Default" (logged once per name).
    static int IndexOf(std::string_view name);
    static bool Exists(std::string_view name);
    // Adds a layer drawn right after `after` (at the end when `after` is unknown or empty).
    static void Add(const std::string& name, std::string_view after = {});
    static void Reset();  // back to the game's four layers
};

}  // namespace hw
