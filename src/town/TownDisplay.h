#pragma once
// What the player sees of the town besides the buildings: the heads-up display, the camera and
// the ground.
namespace hw {

class BEGround;

// The heads-up display "PanelOverlay" (currencies, experience, level, medals, shield, builders,
// notices) and the isometric strategy camera rig "CameraRoot" (BECameraRTS).
void BuildTownDisplay();
// Grass, the lighter town area with its tile grid, under the ground's buildings.
void BuildGroundLook(BEGround& ground);
// The scene's 32×32 ground "Ground" with its "Buildings" root, and its look when `display`.
BEGround* BuildSceneGround(bool display);

}  // namespace hw
