#pragma once
// What the game adds to a fresh engine: its component types and its scenes.
#include <string>

namespace hw {
struct AppOptions;

void RegisterGameComponents();
void RegisterGameScenes();
// The scene a run opens with: empty (build index 0, the loading screen) for a player's start,
// "Town" for headless, screenshot and scripted runs.
std::string StartScene(const AppOptions& options);
}  // namespace hw
