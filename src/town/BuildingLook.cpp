#include "town/BuildingLook.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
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

// Answers kept by template, emptied whenever the template cache is: a later template may be
// made where an old one stood.
template <class Map>
class ByTemplate {
  public:
    Map& Current() {
        if (generation_ != Resources::generation()) {
            map_.clear();
            generation_ = Resources::generation();
        }
        return map_;
    }

  private:
    std::uint64_t generation_ = 0;
    Map map_;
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

bool StandsIn(const GameObject* tmpl, const std::string& layer) {
    if (!tmpl) return false;
    static ByTemplate<std::map<std::pair<const GameObject*, std::string>, bool>> kept;
    auto [it, added] = kept.Current().try_emplace({tmpl, layer}, true);
    if (added)
        for (const Renderer* r : tmpl->GetComponentsInChildren<Renderer>(true))
            if (!r->isFlat() && r->sortingLayerName != layer) it->second = false;
    return it->second;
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

namespace {

// One answer of FreshModelTop: the copy's own place and the parts that showed.
struct KeptTop {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    std::vector<std::uint8_t> shown;  // activeSelf of every object below the copy, depth first
    float top = 0;
};

// False when the objects below `copy` are not those below `tmpl` in number, place or number of
// components; otherwise appends which of them show.
bool AsTemplate(const GameObject& copy, const GameObject& tmpl, std::vector<std::uint8_t>& shown) {
    if (copy.childCount() != tmpl.childCount()) return false;
    for (int i = 0; i < copy.childCount(); ++i) {
        const GameObject& c = *copy.child(i);
        const GameObject& t = *tmpl.child(i);
        const Transform &ct = c.transform(), &tt = t.transform();
        if (c.isDestroying() || c.components().size() != t.components().size() ||
            ct.localPosition() != tt.localPosition() || ct.localRotation() != tt.localRotation() ||
            ct.localScale() != tt.localScale())
            return false;
        shown.push_back(c.activeSelf());
        if (!AsTemplate(c, t, shown)) return false;
    }
    return true;
}

}  // namespace

float FreshModelTop(const GameObject* model, const GameObject* tmpl) {
    if (!model || !tmpl || !model->parent()) return ModelTop(model, 0);
    const Mat4& base = model->parent()->transform().localToWorldMatrix();
    const float baseY = base[3][1];
    // The height of every point below depends on the parent's vertical row alone: while it is
    // (0 1 0 0) the tops come out the same to the bit wherever the parent stands.
    const bool upright = base[0][1] == 0 && base[1][1] == 1 && base[2][1] == 0 && baseY == 0;
    std::vector<std::uint8_t> shown;
    shown.reserve(64);
    if (!upright || !model->activeInHierarchy() ||
        model->components().size() != tmpl->components().size() ||
        !AsTemplate(*model, *tmpl, shown))
        return ModelTop(model, baseY);
    static ByTemplate<std::unordered_map<const GameObject*, std::vector<KeptTop>>> kept;
    const Transform& t = model->transform();
    std::vector<KeptTop>& tops = kept.Current()[tmpl];
    for (const KeptTop& k : tops)
        if (k.position == t.localPosition() && k.rotation == t.localRotation() &&
            k.scale == t.localScale() && k.shown == shown)
            return k.top;
    const float top = ModelTop(model, baseY);
    tops.push_back({t.localPosition(), t.localRotation(), t.localScale(), std::move(shown), top});
    return top;
}

void SetLabel(GameObject* go, const std::string& text) {
    if (!go) return;
    if (TextLabel3D* label = go->GetComponentInChildren<TextLabel3D>(true)) label->text = text;
}

}  // namespace hw::look
