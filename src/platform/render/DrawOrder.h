#pragma once
// The order a frame's items are drawn in: the ground run before the standing one, then by
// sorting layer and order; standing items by their group's depth (farther first) and by their
// height within it (lower first); then by depth (farther first) and, in a tie, by the visual's
// place and the item's. The order is total, so there is one right answer.
#include <cstdint>
#include <vector>

#include "platform/render/RenderContext.h"

namespace hw {

bool DrawsBefore(const RenderItem& a, const RenderItem& b);

// The same order as four words compared in turn, and the item's place.
struct DrawOrderKey {
    std::uint64_t word[4];
    std::uint32_t item;
};

// Sorts the items into that order through their keys, which compare and move for much less
// than the items do (a frame of a town just loaded sorts thousands afresh). `keys` and
// `spare` are buffers kept between calls.
void SortInDrawingOrder(std::vector<RenderItem>& items, std::vector<DrawOrderKey>& keys,
                        std::vector<RenderItem>& spare);

}  // namespace hw
