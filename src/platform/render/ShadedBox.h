#pragma once
// A solid box standing on its pivot (the centre of its bottom face): the three faces the view
// shows are lit differently, top brightest. Template fields: size="2 1 2" color="#b03030"
// center="0 0 0" edges="true".
#include <cstdint>

#include "platform/render/DrawList.h"
#include "platform/render/KeptShape.h"
#include "platform/render/Renderer.h"

namespace hw {

struct CameraView;

class ShadedBox : public Renderer {
    HW_COMPONENT(ShadedBox)
  public:
    Vec3 size{1, 1, 1};
    Vec3 center{0, 0, 0};  // local position of the bottom centre
    bool edges = true;     // thin darker lines along the edges

    void Render(RenderContext& ctx) override;
    void Configure(const Fields& f) override;

  private:
    // What the box added last time and what it depended on: a box that did not change under
    // a view that did not change adds the same again (most of a town stands still). Not
    // copied with the component.
    struct Drawn {
        std::uint64_t viewStamp = 0;
        Mat4 matrix{1};
        Vec3 size{0}, center{0};
        Color color;
        bool edges = false;
        Vec3 pivot{0};
        Vec2 firstCorner{0};  // corner 0 on screen: where a moved copy's shape is shifted from
        KeptShape shape;
        bool moved = false;  // `shape` is another box's, moved on screen by `shift`
        Vec2 shift{0};
        bool culled = false;  // wholly off screen then, and so now
        // Whether this was worked out for the box as it is now, under the view of `stamp`.
        bool Matches(std::uint64_t stamp, const Mat4& m, const ShadedBox& box) const;
        // The same, but for the box's place: a box only moved looks the same in a flat view.
        bool MatchesMoved(std::uint64_t stamp, const Mat4& m, const ShadedBox& box) const;
        Drawn() = default;
        Drawn(const Drawn&) {}
        Drawn& operator=(const Drawn&) { return *this; }
    };
    Drawn drawn_;
    // Hashes of the inputs: all of them, and all but the matrix's translation (0 when not
    // `flat`: only a flat view draws a moved box alike).
    struct Keys {
        std::uint64_t exact = 0, moved = 0;
    };
    Keys InputKeys(const Mat4& m, bool flat) const;
    // Whether every corner is surely nearer than the far plane, from the pivot's depth and the
    // box's reach (false when that cannot be shown, and then the corners are projected).
    bool SurelyBeforeFarPlane(const CameraView& view, const Mat4& m, const Vec3& pivot) const;
};

}  // namespace hw
