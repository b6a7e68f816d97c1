#pragma once
// Base of every world visual (boxes, ground quads and discs, roofs, lines, sprites, 3-D text).
// A visual is drawn while its component is enabled and its object active. Its material colour
// is the tint the game sets by name ("_TintColor"); its sorting layer and order decide what is
// drawn over what before depth does; its render layer is its object's layer (cameras can leave
// layers out).
//
// Draw order of one frame: flat ground visuals (quads, discs, ground sprites) on layers up to
// "game" come first, then everything standing (and flat visuals on layers above "game"). Each
// of the two runs is sorted by sorting layer, then sorting order, then depth, farthest first.
// Standing visuals sort by the ground point under them, so a roof sorts with the box it sits
// on; visuals under a SortingGroup sort as one block at the group's ground point and, inside
// the block, from the ground up.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hw {

class RenderContext;

struct Material {
    Color color = Color::White();  // "_TintColor" (also "_Color")
    Vec2 textureOffset{0, 0};      // "_MainTex" offset and scale
    Vec2 textureScale{1, 1};
};

// Sorting position in a list that must not follow a component when it is copied.
struct RegistrySlot {
    int index = -1;
    RegistrySlot() = default;
    RegistrySlot(const RegistrySlot&) {}
    RegistrySlot& operator=(const RegistrySlot&) { return *this; }
};

class Renderer : public Component {
  public:
    Material material;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    // Material colour properties by name: "_TintColor" and "_Color" are the tint; any other
    // name is kept and read back but does not change the look.
    void SetColor(std::string_view property, const Color& c);
    Color GetColor(std::string_view property) const;
    bool HasColor(std::string_view property) const;
    void SetTextureOffset(std::string_view property, Vec2 offset);
    Vec2 GetTextureOffset(std::string_view property) const;
    void SetTextureScale(std::string_view property, Vec2 scale);
    Vec2 GetTextureScale(std::string_view property) const;

    const Color& color() const { return material.color; }
    void setColor(const Color& c) { material.color = c; }

    int renderLayer() const;
    bool isVisible() const { return isActiveAndEnabled(); }
    int sortingLayerIndex() const;

    // Flat on the ground: drawn in the ground run (see above).
    virtual bool isFlat() const { return false; }
    // Adds this visual's shapes for the frame through the context.
    virtual void Render(RenderContext& ctx) = 0;

    // Fields: color, sortingLayerName (or sortingLayer), sortingOrder, textureOffset,
    // textureScale.
    void Configure(const Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    // Every visual that is enabled in the running scene, in no particular order.
    static const std::vector<Renderer*>& all();

  private:
    RegistrySlot slot_;
    std::map<std::string, Color, std::less<>> extraColors_;
    mutable std::string cachedLayerName_;
    mutable int cachedLayerIndex_ = -1;
};

// Renderers under it sort as one block (a building's model made of several boxes and roofs).
class SortingGroup : public Component {
    HW_COMPONENT(SortingGroup)
  public:
    SortingGroup();
    SortingGroup(const SortingGroup& other);
    SortingGroup& operator=(const SortingGroup&) = default;
    ~SortingGroup() override;

    // Every sorting group there is (enabled or not, in the scene or not), in no particular
    // order: the render system finds the groups from here rather than in every object.
    static const std::vector<SortingGroup*>& all();

  private:
    RegistrySlot slot_;
};

}  // namespace hw
