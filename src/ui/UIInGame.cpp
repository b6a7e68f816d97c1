/*
 * Keeps pooled labels on screen above objects of the world. AddInGameUI takes a label from the
 * pool and records it with its anchor; LateUpdate drops dead records, projects each anchor to the
 * canvas and orders the labels by distance. A label returns to the pool through RemoveInGameUI, or
 * by itself once its anchor is gone.
 */
#include "ui/UIInGame.h"

#include <algorithm>

#include "platform/core/BEObjectPool.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/ui/Builders.h"

namespace hw {

UIInGame* UIInGame::instance = nullptr;

UIInGame* UIInGame::Create() {
    Canvas* canvas = ui::MakeCanvas("UIInGame", kCanvasOrder);
    GameObject* root = ui::MakeObject(canvas->gameObject(), "InGameUIRoot", ui::Fill());
    auto* manager = canvas->gameObject()->AddComponent<UIInGame>();
    manager->InGameUIRoot = root;
    return manager;
}

void UIInGame::Awake() {
    SetInstance(instance, this);
}

// Returns null with a warning if the manager, the template or the anchor is missing, so callers
// must be ready for no label.
GameObject* UIInGame::AddInGameUI(const GameObject* prefab, Transform* trObject, Vec3 vOffset) {
    if (!instance || !prefab || !trObject) {
        Log::Warning("UIInGame::AddInGameUI: no label manager, template or anchor");
        return nullptr;
    }
    GameObject* root = instance->InGameUIRoot.get();
    if (!root) root = instance->gameObject();
    GameObject* label = BEObjectPool::Get().Spawn(prefab, root, Vec3(1000), Quat(1, 0, 0, 0));
    if (RectTransform* rt = label->GetComponent<RectTransform>()) {
        // Placed by its pivot from the root's bottom-left corner (canvas units).
        rt->SetAnchors({0, 0}, {0, 0});
        // Parks the label outside the canvas, so it can't flash in a wrong place before LateUpdate
        // first positions it.
        rt->setAnchoredPosition({-1000, -1000});
    }
    label->transform().setLocalScale(Vec3(1));
    // The anchor's game object is stored beside the raw transform pointer, because its reference
    // can tell when the object is gone; LateUpdate tests it before using the pointer.
    instance->InGameUIs.push_back({trObject, trObject->gameObject(), vOffset, label, 0});
    return label;
}

void UIInGame::RemoveInGameUI(Transform* trObject) {
    if (!instance) return;
    auto& list = instance->InGameUIs;
    // Records with a lost anchor are skipped, as their transform pointer may be stale. Only the
    // first match is removed.
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const InGameUI& r) { return r.anchor && r.trObject == trObject; });
    if (it == list.end()) return;
    // Read before the erase, which invalidates the iterator.
    GameObject* label = it->trUI.get();
    list.erase(it);
    if (label) BEObjectPool::Get().Unspawn(label);
}

void UIInGame::LateUpdate() {
    // Records whose anchor or label went away are dropped (the label of a lost anchor too).
    std::erase_if(InGameUIs, [](const InGameUI& r) {
        bool gone = !IsAlive(r.anchor.get()) || !IsAlive(r.trUI.get());
        if (gone && IsAlive(r.trUI.get())) BEObjectPool::Get().Unspawn(r.trUI.get());
        return gone;
    });
    Camera* cam = Camera::main();
    Canvas* canvas = gameObject()->GetComponent<Canvas>();
    // Dead records are already dropped by now; without a camera or canvas the remaining labels
    // keep their last places.
    if (!cam || !canvas) return;
    const Vec3 eye = cam->transform().position();
    for (InGameUI& r : InGameUIs) {
        Vec3 p = r.trObject->position() + Vec3(0, kRaise, 0);
        Vec3 screen = cam->WorldToScreenPoint(p);
        Vec2 at = canvas->ScreenToCanvas(Vec2(screen));
        if (RectTransform* rt = r.trUI->GetComponent<RectTransform>())
            rt->setAnchoredPosition(at);
        else
            r.trUI->transform().setPosition(Vec3(at, 0));
        // Negated so that an ascending sort puts the farthest first: distances 5 and 12 become -5
        // and -12, and the label at 12 comes before the one at 5.
        r.depth = -glm::distance(eye, p);
    }
    // A stable sort keeps labels at equal distance in their previous order, so they don't swap
    // from frame to frame.
    std::stable_sort(InGameUIs.begin(), InGameUIs.end(),
                     [](const InGameUI& a, const InGameUI& b) { return a.depth < b.depth; });
    for (std::size_t i = 0; i < InGameUIs.size(); ++i)
        InGameUIs[i].trUI->setSiblingIndex(static_cast<int>(i));
}

}  // namespace hw
