/*
 * Keeps vertices and indices together in one heap block behind a small header that counts its
 * holders. Copies share the block, and whichever holder lets go last frees it. New triangles are
 * written in place only by a sole holder, so the other holders' shapes stay as they were.
 */
#include "platform/render/KeptShape.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace hw {

KeptShape::KeptShape(const KeptShape& other) noexcept : block_(other.block_) {
    if (block_) ++block_->holders;
}

KeptShape& KeptShape::operator=(const KeptShape& other) noexcept {
    // The copy takes its hold before the old block is let go, which keeps self-assignment from
    // freeing the block; the old one is released as copy goes out of scope.
    KeptShape copy(other);
    std::swap(block_, copy.block_);
    return *this;
}

KeptShape::~KeptShape() {
    Release();
}

void KeptShape::Release() noexcept {
    if (block_ && --block_->holders == 0) ::operator delete(block_);
    block_ = nullptr;
}

void KeptShape::Keep(const Vertex2D* vertices, std::uint32_t vertexCount,
                     const std::uint32_t* indices, std::uint32_t indexCount) {
    const std::size_t vertexBytes = vertexCount * sizeof(Vertex2D);
    const std::size_t bytes = vertexBytes + indexCount * sizeof(std::uint32_t);
    if (!block_ || block_->holders != 1 || block_->capacity < bytes) {
        // Release leaves block_ null, so if the allocation throws, the shape is simply empty.
        Release();
        block_ = static_cast<Block*>(::operator new(sizeof(Block) + bytes));
        block_->holders = 1;
        block_->capacity = static_cast<std::uint32_t>(bytes);
    }
    block_->vertexCount = vertexCount;
    block_->indexCount = indexCount;
    // Starting from the first vertex rather than zero keeps the origin from stretching the
    // rectangle.
    Vec2 low = vertexCount ? vertices[0].position : Vec2(0), high = low;
    for (std::uint32_t i = 1; i < vertexCount; ++i) {
        low = {std::min(low.x, vertices[i].position.x), std::min(low.y, vertices[i].position.y)};
        high = {std::max(high.x, vertices[i].position.x), std::max(high.y, vertices[i].position.y)};
    }
    block_->low = low;
    block_->high = high;
    auto* data = reinterpret_cast<unsigned char*>(block_ + 1);
    if (vertexBytes) std::memcpy(data, vertices, vertexBytes);
    // Indices follow the vertices directly, and indices() finds them again from the stored
    // vertexCount.
    if (indexCount) std::memcpy(data + vertexBytes, indices, indexCount * sizeof(std::uint32_t));
}

const Vertex2D* KeptShape::vertices() const {
    return block_ ? reinterpret_cast<const Vertex2D*>(block_ + 1) : nullptr;
}

const std::uint32_t* KeptShape::indices() const {
    if (!block_) return nullptr;
    return reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const unsigned char*>(block_ + 1) +
                                                  block_->vertexCount * sizeof(Vertex2D));
}

}  // namespace hw
