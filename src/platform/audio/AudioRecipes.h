#pragma once
// The built-in sound recipes, under the names the game plays.
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/Synth.h"

namespace hw::synth {

const std::vector<std::string>& BuiltInRecipeNames();
std::optional<Recipe> BuiltInRecipe(const std::string& name);

}  // namespace hw::synth
