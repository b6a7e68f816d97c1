#pragma once
// What a visual draws through in one frame: the camera's projection and the frame's draw list.
// A visual starts an item (its place in the depth order) and adds screen-space triangles and
// texts to it; the render system sorts the items and numbers their commands.
#include <cstdint>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/KeptShape.h"

namespace hw {

class GameObject;
class Renderer;

struct RenderItem {
    const Renderer* source = nullptr;
    std::uint8_t tier = 1;  // 0 ground run, 1 standing run
    int layer = 0;
    int order = 0;
    float groupDepth = 0;      // farther first
    float height = 0;          // lower first
    float depth = 0;           // farther first
    std::uint32_t visual = 0;  // the visual's place in Renderer::all() this frame
    std::uint32_t seq = 0;
    std::uint32_t firstCommand = 0;
    std::uint32_t commandCount = 0;
};

// The sorting group an object's visuals sort in (its own or its nearest ancestor's).
struct SortGroup {
    bool found = false;
    float depth = 0;  // of the group's ground point
    float y = 0;      // the group's height
};

// What render contexts keep from one frame to the next (their render system owns it), so that
// a frame allocates nothing once the town has been drawn.
struct RenderMemory {
    std::vector<RenderItem> items;
    // Objects' groups by object, open addressing in a power-of-two table grown when half
    // full; a slot written in an earlier frame counts as empty.
    struct Slot {
        const GameObject* object = nullptr;
        std::uint32_t frame = 0;
        SortGroup group;
    };
    std::vector<Slot> groups;
    std::size_t groupCount = 0;
    // Shapes worked out this frame by their inputs' hash (see FindAlike), the same way: the
    // table keeps its size, so a frame in which every box is new does not grow it step by step.
    struct Alike {
        std::uint64_t key = 0;
        std::uint32_t frame = 0;
        const void* shape = nullptr;
    };
    std::vector<Alike> alike;
    std::size_t alikeCount = 0;
    std::uint32_t frame = 0;

    // Between frames: room for a frame of this many visuals and sorting groups, so that a first
    // frame (a town just loaded) does not grow the tables and enter everything again each time.
    void ReserveFor(std::size_t visuals, std::size_t sortingGroups);
};

class RenderContext {
  public:
    // Without `memory` the context keeps its own for the one frame.
    RenderContext(const CameraView& view, DrawList& list, RenderMemory* memory = nullptr);

    const CameraView& view() const { return view_; }
    // Names the view: equal stamps mean the same camera, lens and screen as when a visual drew
    // before, so a visual that did not change may add what it added then. 0: never the same.
    std::uint64_t viewStamp() const { return viewStamp_; }
    void setViewStamp(std::uint64_t stamp) { viewStamp_ = stamp; }
    // The place in Renderer::all() of the visual about to draw: ties in the depth order go
    // to the earlier one, whatever order the visuals are asked in.
    void setVisual(std::uint32_t visual) { visual_ = visual; }
    DrawList& list() { return list_; }

    // Starts the next item of renderer r; `anchor` is the world point it sorts by (the pivot of
    // a box, the centre of a ground quad).
    void BeginItem(const Renderer& r, const Vec3& anchor);
    // Screen-space triangles of the current item; dropped when wholly off screen.
    void AddTriangles(const Vertex2D* v, int count, const std::uint32_t* idx, int indexCount,
                      int texture = -1);
    // Whether kept triangles, moved on screen by `shift` when there is one, lie wholly off
    // screen. The test looks at the kept bounds, moved: rounding never reorders sums, so it
    // finds what it would on the moved points.
    bool OffScreen(const KeptShape& shape, const Vec2* shift) const;
    // Counts a visual's triangles as dropped without starting an item for them: an item that
    // adds nothing leaves no trace, so a visual known to be off screen need not start one.
    void CountCulled() { ++culled_; }
    // Kept triangles that are on screen, moved by `shift` when there is one.
    void AddShape(const KeptShape& shape, const Vec2* shift);
    void AddText(TextRun run);
    // A screen-space segment `width` pixels wide; the backend draws it with a primitive whose
    // cost follows its pixels (a quad's would follow its bounding box).
    void AddLine(Vec2 a, Vec2 b, float width, const Color& c);
    // Many segments in one command: each pair of indices is one, in the first point's colour.
    void AddLines(const Vertex2D* v, int count, const std::uint32_t* idx, int indexCount,
                  float width);

    // Projects points; false when any is behind the near plane or beyond the far plane, which
    // visuals treat as "not drawn this frame".
    bool ProjectAll(const Vec3* world, int count, Vec2* out) const;

    // Closes the last item; call before reading the items.
    void Finish() { EndItem(); }
    std::vector<RenderItem>& items() { return memory_->items; }
    int culled() const { return culled_; }
    void Reset();

    // Shapes worked out this frame, by a hash of everything each was worked out from, so that a
    // visual alike in all of it to one drawn before it (troops trained in one go stand on one
    // spot) may take that one's result instead of working it out again. The table only narrows
    // the search: the caller compares the inputs in full before it takes anything.
    const void* FindAlike(std::uint64_t key) const;
    void KeepAlike(std::uint64_t key, const void* shape);

    // Scratch buffers visuals may reuse within one Render call.
    std::vector<Vertex2D> scratchVerts;
    std::vector<std::uint32_t> scratchIdx;

  private:
    void EndItem();
    bool OffScreen(const Vertex2D* v, int count, float margin) const;
    bool OffScreen(Vec2 low, Vec2 high, float margin) const;
    // Looked up once per object and frame (a building's parts share it); every object with a
    // sorting group is entered when the frame starts, so no object's components are searched.
    SortGroup GroupOf(const GameObject* go);
    // The same for an object that holds visuals below it; remembered for the frame.
    SortGroup AncestorGroup(const GameObject* go);
    // The slot of `go` in the table, or the empty one where it would go.
    RenderMemory::Slot& Find(const GameObject* go);
    void Remember(const GameObject* go, const SortGroup& g);
    bool Known(const RenderMemory::Slot& slot, const GameObject* go) const {
        return slot.frame == memory_->frame && slot.object == go;
    }
    void EnterSortingGroups();
    RenderMemory own_;
    RenderMemory* memory_;
    const CameraView& view_;
    DrawList& list_;
    bool open_ = false;
    int culled_ = 0;
    int gameLayer_ = -1;
    std::uint64_t viewStamp_ = 0;
    std::uint32_t visual_ = 0;
    const GameObject* lastParent_ = nullptr;
    SortGroup lastParentGroup_;
};

// Face brightness for a world normal: tops bright, the two sides the view shows darker, each
// differently, so boxes read as solids.
float Shade(const Vec3& normal);
Color Shaded(const Color& c, float shade);

}  // namespace hw
