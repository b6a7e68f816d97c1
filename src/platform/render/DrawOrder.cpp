/*
 * Sorts render items by packing the fields that DrawsBefore compares into four unsigned 64-bit
 * words, sorting those small keys, and then copying each item once into its final place. KeyOf and
 * DrawsBefore express the same order separately, so a change to one must be made in the other.
 */
#include "platform/render/DrawOrder.h"

#include <algorithm>
#include <bit>

namespace hw {
namespace {
// Unsigned words that order as the values do.
std::uint32_t Word(int v) {
    // Flipping the sign bit moves negatives below positives: −1 becomes 0x7fffffff and 0 becomes
    // 0x80000000.
    return static_cast<std::uint32_t>(v) ^ 0x80000000u;
}
std::uint32_t Word(float f) {
    // −0 and +0 compare equal, so they must make one word. Items carry no NaN.
    const auto bits = std::bit_cast<std::uint32_t>(f + 0.0f);
    // The bits of negative floats grow as the value falls, so they are all inverted; the others
    // only gain the top bit. −1 gives 0x407fffff and 1 gives 0xbf800000.
    return (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
}
std::uint64_t Pair(std::uint32_t high, std::uint32_t low) {
    return (static_cast<std::uint64_t>(high) << 32) | low;
}

DrawOrderKey KeyOf(const RenderItem& it, std::uint32_t item) {
    // Outside tier 1 both group fields become 0, so they tie and depth decides, as in DrawsBefore.
    const bool standing = it.tier == 1;
    // Farther first: the words of depths are turned over.
    const std::uint32_t groupDepth = standing ? ~Word(it.groupDepth) : 0;
    const std::uint32_t height = standing ? Word(it.height) : 0;
    return {{Pair(it.tier, Word(it.layer)), Pair(Word(it.order), groupDepth),
             Pair(height, ~Word(it.depth)), Pair(it.visual, it.seq)},
            item};
}

bool KeyBefore(const DrawOrderKey& a, const DrawOrderKey& b) {
    if (a.word[0] != b.word[0]) return a.word[0] < b.word[0];
    if (a.word[1] != b.word[1]) return a.word[1] < b.word[1];
    if (a.word[2] != b.word[2]) return a.word[2] < b.word[2];
    return a.word[3] < b.word[3];
}
}  // namespace

bool DrawsBefore(const RenderItem& a, const RenderItem& b) {
    if (a.tier != b.tier) return a.tier < b.tier;
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.tier == 1) {
        if (a.groupDepth != b.groupDepth) return a.groupDepth > b.groupDepth;
        if (a.height != b.height) return a.height < b.height;
    }
    if (a.depth != b.depth) return a.depth > b.depth;
    if (a.visual != b.visual) return a.visual < b.visual;
    return a.seq < b.seq;
}

void SortInDrawingOrder(std::vector<RenderItem>& items, std::vector<DrawOrderKey>& keys,
                        std::vector<RenderItem>& spare) {
    const std::size_t n = items.size();
    keys.resize(n);
    for (std::size_t k = 0; k < n; ++k) keys[k] = KeyOf(items[k], static_cast<std::uint32_t>(k));
    std::sort(keys.begin(), keys.end(),
              [](const DrawOrderKey& a, const DrawOrderKey& b) { return KeyBefore(a, b); });
    spare.resize(n);
    // `items` must stay unchanged until this copy, because the keys hold places in it. After the
    // swap `spare` holds the old arrangement, and its storage is reused next time.
    for (std::size_t k = 0; k < n; ++k) spare[k] = items[keys[k].item];
    items.swap(spare);
}

}  // namespace hw
