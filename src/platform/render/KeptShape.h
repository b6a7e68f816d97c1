#pragma once
// Triangles a visual added, kept for the frames in which neither it nor the view changes. One
// block holds the vertices and the indices, and visuals alike in every input share one block
// instead of copying it (troops trained in one go stand on one spot): a copy only counts one
// more holder, and a box that differs from another only in its place shares that one's block
// and moves it on screen as it adds it. The game draws on one thread, so the count is a plain
// integer.
#include <cstdint>

#include "platform/render/DrawList.h"

namespace hw {

class KeptShape {
  public:
    KeptShape() = default;
    KeptShape(const KeptShape& other) noexcept;
    KeptShape& operator=(const KeptShape& other) noexcept;
    ~KeptShape();

    // Keeps a copy of these triangles; the block is reused when this alone holds it and it has
    // room, so a visual that changes every frame allocates nothing.
    void Keep(const Vertex2D* vertices, std::uint32_t vertexCount, const std::uint32_t* indices,
              std::uint32_t indexCount);

    bool empty() const { return indexCount() == 0; }
    std::uint32_t vertexCount() const { return block_ ? block_->vertexCount : 0; }
    std::uint32_t indexCount() const { return block_ ? block_->indexCount : 0; }
    const Vertex2D* vertices() const;
    const std::uint32_t* indices() const;
    // The corners of the screen rectangle round the vertices (for the off-screen test).
    Vec2 low() const { return block_ ? block_->low : Vec2(0); }
    Vec2 high() const { return block_ ? block_->high : Vec2(0); }

  private:
    struct Block {
        std::uint32_t holders;
        std::uint32_t vertexCount, indexCount;
        std::uint32_t capacity;  // bytes after the header
        Vec2 low, high;
    };
    static_assert(sizeof(Block) % alignof(Vertex2D) == 0 && sizeof(Vertex2D) % 4 == 0);
    void Release() noexcept;
    Block* block_ = nullptr;
};

}  // namespace hw
