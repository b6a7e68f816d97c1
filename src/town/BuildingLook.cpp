#include "town/BuildingLook.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/Prism.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShadedBox.h"
#include "platform/render/TextLabel3D.h"

namespace hw::look {
namespace {

// The colours a model was built with, so that shading it can always be undone.
class ModelColours : public Component {
    HW_COMPONENT(ModelColours)
  public:
    std::vector<std::pair<Ref<Renderer>, Color>> base;
};

}  // namespace

void Tint(GameObject* root, const Color& color) {
    if (!root) return;
    for (Renderer* r : root->GetComponentsInChildren<Renderer>(true))
        r->SetColor("_TintColor", color);
}

void Shade(GameObject* root, const Color& color) {
    if (!root) return;
    ModelColours* colours = root->GetComponent<ModelColours>();
    if (!colours) {
        if (color == Color::White()) return;  // never shaded: nothing to undo
        colours = root->AddComponent<ModelColours>();
        for (Renderer* r : root->GetComponentsInChildren<Renderer>(true))
            colours->base.emplace_back(r, r->color());
    }
    for (auto& [renderer, base] : colours->base)
        if (Renderer* r = renderer.get()) r->setColor(base * color);
}

void SetSortingLayer(GameObject* root, const std::string& layer) {
    if (!root) return;
    // Shadows and patches lie on the ground: beneath the ground's own layer they would vanish.
    for (Renderer* r : root->GetComponentsInChildren<Renderer>(true))
        if (!r->isFlat()) r->sortingLayerName = layer;
}

float ModelTop(const GameObject* model, float baseY) {
    float top = 0;
    if (!model) return top;
    auto tops = [&](const Renderer& r, Vec3 centre, float height) {
        const Vec4 p = r.transform().localToWorldMatrix() * Vec4(centre + Vec3(0, height, 0), 1);
        top = std::max(top, p.y - baseY);
    };
    for (const ShadedBox* box : model->GetComponentsInChildren<ShadedBox>())
        tops(*box, box->center, box->size.y);
    for (const Prism* roof : model->GetComponentsInChildren<Prism>())
        tops(*roof, roof->center, roof->size.y);
    return top;
}

void SetLabel(GameObject* go, const std::string& text) {
    if (!go) return;
    if (TextLabel3D* label = go->GetComponentInChildren<TextLabel3D>(true)) label->text = text;
}

}  // namespace hw::look
