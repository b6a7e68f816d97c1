#pragma once
// Where the static colliders stand, by layer, on a coarse grid over the ground: each cell keeps
// the layers of the static fixtures whose box touches it. A bit stays until the grid is drawn
// up anew, so a cell may answer "maybe" where nothing is left, never "nothing" where something
// is. A ground ray whose layers are on no cell its segment crosses (and on no moving body)
// cannot hit anything, and is answered without walking Box2D's tree.
#include <array>
#include <cstdint>
#include <vector>

namespace hw {

class LayerGrid {
  public:
    LayerGrid();
    void Clear();
    // A static fixture's box (world x, z) and its layer's bit.
    void Add(float minX, float minZ, float maxX, float maxZ, std::uint32_t layerBit);
    // Whether a fixture of these layers may touch the box.
    bool MayHold(float minX, float minZ, float maxX, float maxZ, std::uint32_t mask) const;

  private:
    static constexpr int kSide = 128;      // cells along each axis
    static constexpr float kCell = 1.0f;   // world units a cell
    static constexpr float kOrigin = -64;  // world x and z of the grid's first corner
    struct Span {
        int x0, z0, x1, z1;
        bool outside;  // the box reaches past the grid
    };
    static bool SpanOf(float minX, float minZ, float maxX, float maxZ, Span& span);
    std::vector<std::uint32_t> cells_;
    std::uint32_t outside_ = 0;  // layers of fixtures reaching past the grid
};

}  // namespace hw
