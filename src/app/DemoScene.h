#pragma once
// A scene that shows the drawing at work before the game's own scenes exist: the ground grid of
// a 32×32 town, a few buildings made of boxes and roofs, icons, a caption and a frame counter.
namespace hw {
// Registers the scene under the name "Demo".
void RegisterDemoScene();
void BuildDemoScene();
}  // namespace hw
