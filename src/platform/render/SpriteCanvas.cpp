/*
 * Paints shapes by signed distance into a float buffer of premultiplied colour. Each shape method
 * builds a bounding box and a distance function in logical pixels and hands both to Shape, which
 * turns distance into coverage and blends the paint pixel by pixel. Later shapes cover earlier
 * ones, so call order decides the picture. CopyTo finally converts the buffer to straight bytes
 * inside a larger image.
 */
#include "platform/render/SpriteCanvas.h"

#include <algorithm>
#include <cmath>

#include "platform/render/TextureStore.h"

namespace hw {
namespace {
constexpr float kDegToRad = math::kPi / 180.0f;

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len2 = glm::dot(ab, ab);
    // Clamping keeps the nearest point between a and b, which is what rounds the ends of a line. A
    // segment of no length counts as the point a.
    float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}
}  // namespace

SpriteCanvas::SpriteCanvas(int logicalWidth, int logicalHeight, float scale)
    : logicalWidth_(std::max(1, logicalWidth)),
      logicalHeight_(std::max(1, logicalHeight)),
      scale_(scale > 0 ? scale : 1.0f) {
    // At least one pixel each way, so the buffer is not empty even at a tiny scale.
    pw_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(logicalWidth_) * scale_)));
    ph_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(logicalHeight_) * scale_)));
    px_.assign(static_cast<std::size_t>(pw_) * static_cast<std::size_t>(ph_) * 4, 0.0f);
}

// Replaces the pixels instead of blending, and multiplies by alpha because Blend and PixelAt
// expect premultiplied values.
void SpriteCanvas::Clear(const Color& c) {
    for (std::size_t i = 0; i < px_.size(); i += 4) {
        px_[i] = c.r * c.a;
        px_[i + 1] = c.g * c.a;
        px_[i + 2] = c.b * c.a;
        px_[i + 3] = c.a;
    }
}

Color SpriteCanvas::PaintAt(const Paint& p, Vec2 logical) const {
    if (!p.gradient) return p.a;
    Vec2 d = p.to - p.from;
    float len2 = glm::dot(d, d);
    // Position along the gradient: 0 at `from`, 1 at `to`. When both points coincide there is no
    // direction, and colour a is used throughout.
    float t = len2 > 0 ? glm::dot(logical - p.from, d) / len2 : 0.0f;
    return Lerp(p.a, p.b, t);
}

// Source-over blending; x and y must lie on the canvas, which Shape ensures by limiting its loops.
// Opaque red at half coverage on an empty pixel stores (0.5, 0, 0, 0.5); the same again brings
// alpha to 0.75.
void SpriteCanvas::Blend(int x, int y, const Color& c, float coverage) {
    float a = c.a * coverage;
    if (a <= 0) return;
    float* d = &px_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(pw_) +
                     static_cast<std::size_t>(x)) *
                    4];
    float keep = 1.0f - a;
    d[0] = c.r * a + d[0] * keep;
    d[1] = c.g * a + d[1] * keep;
    d[2] = c.b * a + d[2] * keep;
    d[3] = a + d[3] * keep;
}

void SpriteCanvas::Shape(Vec2 min, Vec2 max, const std::function<float(Vec2)>& sd,
                         const Paint& paint) {
    // Device pixels whose centres may be touched, one pixel of edge smoothing around.
    int x0 = std::max(0, static_cast<int>(std::floor(min.x * scale_)) - 1);
    int y0 = std::max(0, static_cast<int>(std::floor(min.y * scale_)) - 1);
    // A box wholly off the canvas ends with x1 below x0 or y1 below y0, so the loops do not run.
    int x1 = std::min(pw_ - 1, static_cast<int>(std::ceil(max.x * scale_)) + 1);
    int y1 = std::min(ph_ - 1, static_cast<int>(std::ceil(max.y * scale_)) + 1);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            // Samples at the pixel's centre: at scale 2, device pixel 0 lies at logical 0.25.
            Vec2 p((static_cast<float>(x) + 0.5f) / scale_,
                   (static_cast<float>(y) + 0.5f) / scale_);
            float distPx = sd(p) * scale_;
            // The edge fades over one device pixel: coverage is 0.5 with the centre on the edge, 1
            // from half a pixel inside and 0 from half a pixel outside.
            float cov = std::clamp(0.5f - distPx, 0.0f, 1.0f);
            if (cov > 0) Blend(x, y, PaintAt(paint, p), cov);
        }
    }
}

void SpriteCanvas::Circle(Vec2 c, float r, const Paint& paint) {
    Shape(
        c - Vec2(r), c + Vec2(r), [&](Vec2 p) { return glm::length(p - c) - r; }, paint);
}

void SpriteCanvas::Ellipse(Vec2 c, Vec2 radii, const Paint& paint) {
    float rmin = std::max(0.001f, std::min(radii.x, radii.y));
    Shape(
        c - radii, c + radii,
        [&](Vec2 p) {
            Vec2 q = (p - c) / radii;
            // An approximation, exact on the outline itself. With radii (20, 10), a point 2 beyond
            // the long end measures (1.1 - 1) * 10 = 1, so the edge is softer there.
            return (glm::length(q) - 1.0f) * rmin;
        },
        paint);
}

void SpriteCanvas::Ring(Vec2 c, float r, float t, const Paint& paint) {
    float outer = r + t * 0.5f;
    Shape(
        c - Vec2(outer), c + Vec2(outer),
        [&](Vec2 p) { return std::fabs(glm::length(p - c) - r) - t * 0.5f; }, paint);
}

void SpriteCanvas::Arc(Vec2 c, float r, float t, float fromDeg, float toDeg, const Paint& paint) {
    // A negative span wraps: from 300 to 60 gives -240, then 120, crossing the +x axis.
    float span = toDeg - fromDeg;
    while (span < 0) span += 360.0f;
    if (span >= 360.0f) {
        Ring(c, r, t, paint);
        return;
    }
    float a0 = fromDeg * kDegToRad;
    float a1 = (fromDeg + span) * kDegToRad;
    Vec2 e0 = c + Vec2(std::cos(a0), std::sin(a0)) * r;
    Vec2 e1 = c + Vec2(std::cos(a1), std::sin(a1)) * r;
    float outer = r + t * 0.5f;
    Shape(
        c - Vec2(outer), c + Vec2(outer),
        [&](Vec2 p) {
            Vec2 d = p - c;
            // Measuring the angle from the arc's start and wrapping it to 0…360 lets one
            // comparison with span decide, even for arcs that cross 0.
            float ang = std::atan2(d.y, d.x) / kDegToRad - fromDeg;
            while (ang < 0) ang += 360.0f;
            while (ang >= 360.0f) ang -= 360.0f;
            if (ang <= span) return std::fabs(glm::length(d) - r) - t * 0.5f;
            // Beyond the span the nearest end point counts, which forms the round caps.
            return std::min(glm::length(p - e0), glm::length(p - e1)) - t * 0.5f;
        },
        paint);
}

void SpriteCanvas::Polygon(const std::vector<Vec2>& pts, const Paint& paint, float grow) {
    if (pts.size() < 3) return;
    Vec2 lo = pts[0], hi = pts[0];
    for (const Vec2& p : pts) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const std::size_t n = pts.size();
    // Exact signed distance to a simple polygon (convex or not): nearest edge, and the
    // crossing count for the sign.
    Shape(
        lo - Vec2(grow), hi + Vec2(grow),
        [&](Vec2 p) {
            float d = glm::dot(p - pts[0], p - pts[0]);
            float s = 1.0f;
            // j trails i and starts at the last point, so the closing edge is included.
            for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
                Vec2 e = pts[j] - pts[i];
                Vec2 w = p - pts[i];
                float ee = glm::dot(e, e);
                // b runs from the nearest point of the edge to p. A repeated point gives an edge
                // of no length and is measured as a single point.
                Vec2 b = w - e * (ee > 0 ? std::clamp(glm::dot(w, e) / ee, 0.0f, 1.0f) : 0.0f);
                d = std::min(d, glm::dot(b, b));
                // An edge flips the sign when p is level with it and on the counted side; an odd
                // number of flips means inside. Using >= at one end and < at the other keeps a
                // shared corner from counting twice.
                bool c1 = p.y >= pts[i].y, c2 = p.y<pts[j].y, c3 = e.x * w.y> e.y * w.x;
                if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
            }
            // Subtracting grow moves the outline outwards and rounds its outer corners.
            return s * std::sqrt(d) - grow;
        },
        paint);
}

void SpriteCanvas::Line(Vec2 a, Vec2 b, float w, const Paint& paint) {
    float h = w * 0.5f;
    Shape(
        glm::min(a, b) - Vec2(h), glm::max(a, b) + Vec2(h),
        [&](Vec2 p) { return SegmentDistance(p, a, b) - h; }, paint);
}

void SpriteCanvas::Rect(float x, float y, float w, float h, const Paint& paint) {
    RoundRect(x, y, w, h, 0, paint);
}

void SpriteCanvas::RoundRect(float x, float y, float w, float h, float radius, const Paint& paint) {
    Vec2 c(x + w * 0.5f, y + h * 0.5f);
    Vec2 half(w * 0.5f, h * 0.5f);
    // Limits the radius to half the shorter side: a 20 × 10 box asked for 50 gets 5 and becomes a
    // pill.
    float r = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    Shape(
        {x, y}, {x + w, y + h},
        [&](Vec2 p) {
            // Offset of p from the box shrunk by r. Below, the first term measures distance
            // outside that inner box, the second is negative inside it, and subtracting r restores
            // the full size.
            Vec2 q = glm::abs(p - c) - half + Vec2(r);
            return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
        },
        paint);
}

Vec2 SpriteCanvas::Rotated(Vec2 p, Vec2 c, float deg) {
    float a = deg * kDegToRad;
    float cs = std::cos(a), sn = std::sin(a);
    Vec2 d = p - c;
    // As y points down, a positive angle turns clockwise: (1, 0) by 90 degrees becomes (0, 1),
    // below the centre.
    return c + Vec2(d.x * cs - d.y * sn, d.x * sn + d.y * cs);
}

std::vector<Vec2> SpriteCanvas::Rotated(std::vector<Vec2> pts, Vec2 c, float deg) {
    for (auto& p : pts) p = Rotated(p, c, deg);
    return pts;
}

Color SpriteCanvas::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= pw_ || y >= ph_) return Color::Clear();
    const float* d = &px_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(pw_) +
                           static_cast<std::size_t>(x)) *
                          4];
    // An empty pixel has no colour to recover, and the division below needs a non-zero alpha.
    if (d[3] <= 0) return Color::Clear();
    return {d[0] / d[3], d[1] / d[3], d[2] / d[3], d[3]};
}

void SpriteCanvas::CopyTo(TextureImage& img, int ox, int oy) const {
    auto toByte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    // Straight colours; fully transparent pixels take the colour of a painted neighbour so
    // that smooth scaling does not pull a dark fringe into the edges.
    std::vector<Color> straight(static_cast<std::size_t>(pw_) * static_cast<std::size_t>(ph_));
    std::vector<std::uint8_t> has(straight.size(), 0);
    for (int y = 0; y < ph_; ++y)
        for (int x = 0; x < pw_; ++x) {
            std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(pw_) +
                            static_cast<std::size_t>(x);
            straight[i] = PixelAt(x, y);
            has[i] = straight[i].a > 0 ? 1 : 0;
        }
    for (int pass = 0; pass < 2; ++pass) {
        // Marks go into a copy, so pixels filled in this pass do not feed others in it. Each pass
        // thus spreads colour by exactly one pixel, two in total.
        std::vector<std::uint8_t> next = has;
        for (int y = 0; y < ph_; ++y)
            for (int x = 0; x < pw_; ++x) {
                std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(pw_) +
                                static_cast<std::size_t>(x);
                if (has[i]) continue;
                const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
                for (int k = 0; k < 4; ++k) {
                    int nx = x + dx[k], ny = y + dy[k];
                    if (nx < 0 || ny < 0 || nx >= pw_ || ny >= ph_) continue;
                    std::size_t j = static_cast<std::size_t>(ny) * static_cast<std::size_t>(pw_) +
                                    static_cast<std::size_t>(nx);
                    if (!has[j]) continue;
                    // Alpha stays 0, so the borrowed colour is not visible in itself.
                    straight[i] = straight[j].WithAlpha(0);
                    next[i] = 1;
                    break;
                }
            }
        has = std::move(next);
    }
    for (int y = 0; y < ph_; ++y) {
        int ty = oy + y;
        // Parts outside the image are dropped. The rest overwrites what was there, transparent
        // pixels included, so a block needs no clearing first.
        if (ty < 0 || ty >= img.height) continue;
        for (int x = 0; x < pw_; ++x) {
            int tx = ox + x;
            if (tx < 0 || tx >= img.width) continue;
            const Color& c = straight[static_cast<std::size_t>(y) * static_cast<std::size_t>(pw_) +
                                      static_cast<std::size_t>(x)];
            std::uint8_t* d =
                &img.rgba[(static_cast<std::size_t>(ty) * static_cast<std::size_t>(img.width) +
                           static_cast<std::size_t>(tx)) *
                          4];
            d[0] = toByte(c.r);
            d[1] = toByte(c.g);
            d[2] = toByte(c.b);
            d[3] = toByte(c.a);
        }
    }
}

}  // namespace hw
