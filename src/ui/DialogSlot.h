#pragma once
// A town dialog the player may never open in a visit is built on its first opening, not with
// the town. Until then an empty, inactive object on the dialog canvas holds its place among the
// canvas's children, which is their drawing order: built later, the dialog takes that place, so
// it lies over what was made before it and under what was made after it, as if it had been made
// with the town. Only a scene that reserved the place builds the dialog (a battle or the editor
// never does), and a new scene reserves afresh.
//
//   ui::ReserveDialog<UIShop>();                    // with the town's interface, in drawing order
//   if (UIShop* shop = ui::OnFirstOpen<UIShop>())   // the way in: builds it the first time
//       shop->_Show(type);
//
// The dialog class has `static D* instance` (set by its Awake, cleared with its scene) and
// `static D* Create()` making its root the canvas's last child.
#include <functional>

#include "platform/core/Object.h"

namespace hw {

class GameObject;

namespace ui {

class DialogSlot {
  public:
    // Holds the place at the end of the dialog canvas.
    void Reserve();
    // Builds the dialog (`build` returns its root) into the held place. False, building nothing,
    // when no place is held: none was reserved in this scene, or the dialog was built already.
    bool Build(const std::function<GameObject*()>& build);

  private:
    Ref<GameObject> place_;
};

template <class D>
DialogSlot& SlotOf() {
    static DialogSlot slot;
    return slot;
}

template <class D>
void ReserveDialog() {
    SlotOf<D>().Reserve();
}

// The dialog, built now if this is its first opening in the scene; nullptr where the scene has
// no place for it.
template <class D>
D* OnFirstOpen() {
    if (!D::instance) SlotOf<D>().Build([] { return D::Create()->gameObject(); });
    return D::instance;
}

}  // namespace ui
}  // namespace hw
