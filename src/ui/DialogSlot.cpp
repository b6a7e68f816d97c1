/*
 * Swaps an inactive placeholder for the real dialog. Build forgets the placeholder before calling
 * `build`, so a nested call returns false, and reads its sibling index before destroying it.
 */
#include "ui/DialogSlot.h"

#include "platform/core/GameObject.h"
#include "ui/GameUI.h"

namespace hw::ui {

void DialogSlot::Reserve() {
    GameObject* place = GameObject::Create("DialogSlot", DialogCanvas());
    place->SetActive(false);
    place_ = place;
}

bool DialogSlot::Build(const std::function<GameObject*()>& build) {
    GameObject* place = place_.get();
    if (!place || place->isDestroying()) return false;
    place_ = nullptr;
    GameObject* root = build();
    root->setSiblingIndex(place->siblingIndex());
    GameObject::Destroy(place);
    return true;
}

}  // namespace hw::ui
