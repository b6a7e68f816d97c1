#pragma once
// Questions about the interface as a whole: is a pointer over it (the camera leaves presses on
// buttons alone), and which element is under a point.
#include "platform/core/Math.h"

namespace hw {

class Graphic;

class UI {
  public:
    // The mouse pointer (on phones: the first finger) is over a raycast target.
    static bool IsPointerOverUI();
    // The touch with this finger id is over a raycast target (-1: the mouse pointer). False
    // when no such touch is down.
    static bool IsPointerOverUI(int fingerId);
    static bool IsScreenPointOverUI(Vec2 screen);
    // Points are window points, like pointer positions and the interface's layout (only the
    // drawing turns them into device pixels on a high-DPI screen).
    // The top-most raycast target under a point: canvases from the highest
    // sortingOrder down, elements in reverse draw order, skipping what lies outside its masks
    // and below groups that do not block raycasts.
    static Graphic* Raycast(Vec2 screen);
};

}  // namespace hw
