/*
 * Stores a visual's named colours and texture placement, resolves its sorting layer, and keeps two
 * program-wide lists: enabled renderers and existing sorting groups. Each listed object remembers
 * its own position, so leaving swaps the last entry into the gap instead of searching or shifting.
 * A position therefore holds only until something leaves, and the lists keep no lasting order.
 */
#include "platform/render/Renderer.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/render/SortingLayers.h"

namespace hw {
namespace {
std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> list;
    return list;
}
bool IsTint(std::string_view p) {
    return p == "_TintColor" || p == "_Color";
}
}  // namespace

void Renderer::SetColor(std::string_view property, const Color& c) {
    if (IsTint(property))
        material.color = c;
    else
        extraColors_[std::string(property)] = c;
}

// A name that was never set reads as white; HasColor tells that apart from a white that was set.
Color Renderer::GetColor(std::string_view property) const {
    if (IsTint(property)) return material.color;
    auto it = extraColors_.find(property);
    return it == extraColors_.end() ? Color::White() : it->second;
}

bool Renderer::HasColor(std::string_view property) const {
    return IsTint(property) || extraColors_.count(property) != 0;
}

// The property name is ignored: a material has one offset and one scale, shared by all names.
void Renderer::SetTextureOffset(std::string_view, Vec2 offset) {
    material.textureOffset = offset;
}
Vec2 Renderer::GetTextureOffset(std::string_view) const {
    return material.textureOffset;
}
void Renderer::SetTextureScale(std::string_view, Vec2 scale) {
    material.textureScale = scale;
}
Vec2 Renderer::GetTextureScale(std::string_view) const {
    return material.textureScale;
}

int Renderer::renderLayer() const {
    return gameObject() ? gameObject()->layer() : 0;
}

// Looks the name up again only when it differs from the cached one, since sortingLayerName is
// public and can change without notice.
int Renderer::sortingLayerIndex() const {
    if (cachedLayerIndex_ < 0 || cachedLayerName_ != sortingLayerName) {
        cachedLayerName_ = sortingLayerName;
        cachedLayerIndex_ = SortingLayers::IndexOf(sortingLayerName);
    }
    return cachedLayerIndex_;
}

void Renderer::Configure(const Fields& f) {
    f.Get("color", material.color);
    if (!f.Get("sortingLayerName", sortingLayerName)) f.Get("sortingLayer", sortingLayerName);
    f.Get("sortingOrder", sortingOrder);
    f.Get("textureOffset", material.textureOffset);
    f.Get("textureScale", material.textureScale);
}

void Renderer::OnEnable() {
    // Already listed: a second entry would be drawn twice and outlive OnDisable.
    if (slot_.index >= 0) return;
    slot_.index = static_cast<int>(Registry().size());
    Registry().push_back(this);
}

void Renderer::OnDisable() {
    auto& list = Registry();
    int i = slot_.index;
    if (i < 0 || i >= static_cast<int>(list.size()) || list[static_cast<std::size_t>(i)] != this)
        return;
    Renderer* last = list.back();
    list[static_cast<std::size_t>(i)] = last;
    // With [A, B, C], disabling A gives [C, B] and C takes index 0.
    last->slot_.index = i;
    list.pop_back();
    // Must come after the line above, which sets this same slot when the renderer is itself the
    // last.
    slot_.index = -1;
}

const std::vector<Renderer*>& Renderer::all() {
    return Registry();
}

namespace {
// Never destroyed: groups held by statics go after the program's exit handlers have run.
std::vector<SortingGroup*>& Groups() {
    static auto* list = new std::vector<SortingGroup*>();
    return *list;
}
}  // namespace

SortingGroup::SortingGroup() {
    slot_.index = static_cast<int>(Groups().size());
    Groups().push_back(this);
}

// The copied slot starts at -1, so the copy enters the list under its own index.
SortingGroup::SortingGroup(const SortingGroup& other) : Component(other) {
    slot_.index = static_cast<int>(Groups().size());
    Groups().push_back(this);
}

SortingGroup::~SortingGroup() {
    auto& list = Groups();
    const auto i = static_cast<std::size_t>(slot_.index);
    if (slot_.index < 0 || i >= list.size() || list[i] != this) return;
    list[i] = list.back();
    list[i]->slot_.index = slot_.index;
    list.pop_back();
}

const std::vector<SortingGroup*>& SortingGroup::all() {
    return Groups();
}

}  // namespace hw
