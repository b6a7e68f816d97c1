/*
 * Answers whether a point, the mouse or a finger is over the interface, all through one walk over
 * the canvases in which the first hit wins.
 */
#include "platform/ui/UI.h"

#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace hw {

Graphic* UI::Raycast(Vec2 screen) {
    for (Canvas* c : Canvas::TopFirst())
        if (Graphic* g = c->Raycast(screen)) return g;
    return nullptr;
}

bool UI::IsScreenPointOverUI(Vec2 screen) {
    return Raycast(screen) != nullptr;
}

bool UI::IsPointerOverUI() {
    return IsScreenPointOverUI(Input::mousePosition());
}

bool UI::IsPointerOverUI(int fingerId) {
    // Every negative id counts as the mouse, not just -1.
    if (fingerId < 0) return IsPointerOverUI();
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        if (t.fingerId == fingerId) return IsScreenPointOverUI(t.position);
    }
    return false;
}

}  // namespace hw
