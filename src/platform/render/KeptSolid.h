#pragma once
// What a solid visual (a box, a roof) added last time and what it was worked out from, and the
// ways it may take triangles instead of working them out again:
// - unchanged under an unchanged view, it adds the same again (most of a town stands still);
// - alike in every input to one drawn before it this frame, it adds what that one added
//   (troops trained in one go stand on one spot);
// - in a flat (orthographic) view, alike to one drawn this frame but for its place, it takes
//   that one's outline and faces, moved on screen: a town's walls, and its buildings of one kind
//   and level, are worked out once each. The points differ from those worked out afresh by float
//   rounding only, far below a pixel.
// `Inputs` is everything besides the matrix the triangles follow from: comparable with ==, and
// hashed by `void Mix(SolidHash&) const`.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/render/KeptShape.h"
#include "platform/render/RenderContext.h"

namespace hw {

class Renderer;

// FNV-1a over the bits of what it is given.
struct SolidHash {
    std::uint64_t h = 1469598103934665603ull;
    void Mix(const float* f, int n) {
        for (int i = 0; i < n; ++i) {
            std::uint32_t bits;
            std::memcpy(&bits, &f[i], sizeof bits);
            Mix(bits);
        }
    }
    void Mix(std::uint32_t v) { h = (h ^ v) * 1099511628211ull; }
};

// What every solid's look follows from besides its matrix: its extent, colour and edges.
struct SolidLook {
    Vec3 size{0}, center{0};
    Color color;
    bool edges = false;
    bool operator==(const SolidLook&) const = default;
    void Mix(SolidHash& h) const {
        h.Mix(&size.x, 3);
        h.Mix(&center.x, 3);
        h.Mix(&color.r, 4);
        h.Mix(edges ? 1u : 2u);
    }
};

// Where a solid stands this frame: its pivot (what it sorts by), the world point its moved
// shape is shifted by, and how far along its own x, y and z its points reach from the pivot.
struct SolidPlace {
    Vec3 pivot;
    Vec3 first;
    Vec3 reach;
};

namespace kept {
// The kinds of kept solids share the frame's table: each tells its own apart by this.
struct Base {
    const void* kind;
};
bool SurelyBeforeFarPlane(const CameraView& view, const Mat4& m, const SolidPlace& place);
}  // namespace kept

template <class Inputs>
class KeptSolid : kept::Base {
  public:
    KeptSolid() : kept::Base{Kind()} {}
    // Not copied with the component: a copy works its triangles out for itself.
    KeptSolid(const KeptSolid&) : KeptSolid() {}
    KeptSolid& operator=(const KeptSolid&) { return *this; }

    // Adds the triangles again, or another's; false when the visual must work them out and
    // then call Keep. `place()` gives the SolidPlace, asked only when needed.
    template <class Place>
    bool Take(RenderContext& ctx, const Renderer& r, const Mat4& m, const Inputs& in,
              Place&& place);
    // After the visual has started its item and added its fresh triangles (through the
    // context's scratch buffers) since `culledBefore`.
    void Keep(RenderContext& ctx, const Mat4& m, const Inputs& in, const SolidPlace& place,
              int culledBefore);

  private:
    static const void* Kind() {
        static const char kind = 0;
        return &kind;
    }
    struct Keys {
        std::uint64_t exact = 0, moved = 0;
    };
    Keys KeysOf(const Mat4& m, const Inputs& in, bool flat) const;
    bool MatchesMoved(std::uint64_t stamp, const Mat4& m, const Inputs& in) const {
        return stamp != 0 && viewStamp_ == stamp && matrix_[0] == m[0] && matrix_[1] == m[1] &&
               matrix_[2] == m[2] && inputs_ == in;
    }
    bool Matches(std::uint64_t stamp, const Mat4& m, const Inputs& in) const {
        return MatchesMoved(stamp, m, in) && matrix_[3] == m[3];
    }
    static const KeptSolid* Found(const RenderContext& ctx, std::uint64_t key) {
        const auto* base = static_cast<const kept::Base*>(ctx.FindAlike(key));
        return base && base->kind == Kind() ? static_cast<const KeptSolid*>(base) : nullptr;
    }
    void Remember(std::uint64_t stamp, const Mat4& m, const Inputs& in, const Vec3& pivot) {
        viewStamp_ = stamp;
        matrix_ = m;
        inputs_ = in;
        pivot_ = pivot;
    }
    void AddAgain(RenderContext& ctx, const Renderer& r) const {
        // What was off screen stays off screen under the same view.
        if (culled_) return ctx.CountCulled();
        ctx.BeginItem(r, pivot_);
        ctx.AddShape(shape_, moved_ ? &shift_ : nullptr);
    }

    std::uint64_t viewStamp_ = 0;
    Mat4 matrix_{1};
    Inputs inputs_{};
    Vec3 pivot_{0};
    Vec2 first_{0};  // the first point on screen: where a moved copy's shape is shifted from
    KeptShape shape_;
    bool moved_ = false;  // `shape_` is another's, moved on screen by `shift_`
    Vec2 shift_{0};
    bool culled_ = false;  // wholly off screen then, and so now
};

template <class Inputs>
template <class Place>
bool KeptSolid<Inputs>::Take(RenderContext& ctx, const Renderer& r, const Mat4& m, const Inputs& in,
                             Place&& place) {
    const std::uint64_t stamp = ctx.viewStamp();
    if (Matches(stamp, m, in)) {
        AddAgain(ctx, r);
        return true;
    }
    const Keys keys = stamp != 0 ? KeysOf(m, in, ctx.view().orthographic) : Keys{};
    if (const KeptSolid* other = Found(ctx, keys.exact); other && other->Matches(stamp, m, in)) {
        Remember(stamp, m, in, other->pivot_);
        shape_ = other->shape_;
        moved_ = other->moved_;
        shift_ = other->shift_;
        culled_ = other->culled_;
        AddAgain(ctx, r);
        return true;
    }
    const KeptSolid* source = Found(ctx, keys.moved);
    if (!source || !source->MatchesMoved(stamp, m, in) || source->shape_.empty()) return false;
    const SolidPlace at = place();
    Vec2 first;
    // Near the far plane some point may lie beyond it: worked out afresh, the visual finds out.
    if (!kept::SurelyBeforeFarPlane(ctx.view(), m, at) || !ctx.ProjectAll(&at.first, 1, &first))
        return false;
    Remember(stamp, m, in, at.pivot);
    first_ = first;
    shape_ = source->shape_;
    moved_ = true;
    shift_ = first - source->first_;
    // An empty shape is never taken, so it is never counted as dropped.
    culled_ = ctx.OffScreen(shape_, &shift_);
    ctx.KeepAlike(keys.exact, static_cast<const kept::Base*>(this));
    AddAgain(ctx, r);
    return true;
}

template <class Inputs>
void KeptSolid<Inputs>::Keep(RenderContext& ctx, const Mat4& m, const Inputs& in,
                             const SolidPlace& place, int culledBefore) {
    const std::uint64_t stamp = ctx.viewStamp();
    const Keys keys = stamp != 0 ? KeysOf(m, in, ctx.view().orthographic) : Keys{};
    Remember(stamp, m, in, place.pivot);
    if (keys.moved != 0 && ctx.ProjectAll(&place.first, 1, &first_))
        ctx.KeepAlike(keys.moved, static_cast<const kept::Base*>(this));
    shape_.Keep(ctx.scratchVerts.data(), static_cast<std::uint32_t>(ctx.scratchVerts.size()),
                ctx.scratchIdx.data(), static_cast<std::uint32_t>(ctx.scratchIdx.size()));
    moved_ = false;
    culled_ = ctx.culled() != culledBefore;
    ctx.KeepAlike(keys.exact, static_cast<const kept::Base*>(this));
}

template <class Inputs>
typename KeptSolid<Inputs>::Keys KeptSolid<Inputs>::KeysOf(const Mat4& m, const Inputs& in,
                                                           bool flat) const {
    // Never 0 (0 means "no key").
    SolidHash hash;
    hash.Mix(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(Kind())));
    in.Mix(hash);
    hash.Mix(&m[0][0], 12);
    const std::uint64_t moved = (hash.h ^ 3u) * 1099511628211ull;
    hash.Mix(&m[3][0], 4);
    return {hash.h ? hash.h : 1, !flat ? 0 : moved ? moved : 1};
}

}  // namespace hw
