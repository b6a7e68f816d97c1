#pragma once
// What the game adds to a fresh engine: its component types and its scenes.
namespace hw {
void RegisterGameComponents();
void RegisterGameScenes();
}  // namespace hw
