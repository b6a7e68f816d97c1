#include "town/BuildingLook.h"

#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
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
    for (Renderer* r : root->GetComponentsInChildren<Renderer>(true)) r->sortingLayerName = layer;
}

void SetLabel(GameObject* go, const std::string& text) {
    if (!go) return;
    if (TextLabel3D* label = go->GetComponentInChildren<TextLabel3D>(true)) label->text = text;
}

}  // namespace hw::look
