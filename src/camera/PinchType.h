#pragma once
// What a two-finger gesture is doing: spreading or closing (Zoom), turning (Rotate) or both
// fingers sliding up the screen together (Up).
namespace hw {

enum class PinchType { None = -1, Zoom = 0, Rotate = 1, Up = 2, Max = 3 };

}  // namespace hw
