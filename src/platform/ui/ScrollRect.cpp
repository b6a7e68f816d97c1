/*
 * Moves a content rectangle behind a viewport in response to drags, the wheel, leftover speed and
 * code. Positions are worked out in two unit systems: anchored units, in which the content is
 * stored and velocity is measured, and viewport units, in which edges are compared; ContentToView
 * and ViewToContent convert between them. Drag handlers place the content directly, while
 * LateUpdate samples its speed during the drag and afterwards uses that speed to coast or spring
 * back. LateUpdate also reports a changed normalised position, so moves from different sources
 * within one frame share a single event.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace hw {

namespace {
// Damps a pull past the edge so that the result grows ever more slowly and stays below viewSize.
// With a view of 200, a pull of 100 gives (1 - 1 / 1.275) × 200, about 43. The sign is taken out
// first and put back at the end.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    float s = overStretching < 0 ? -1.0f : 1.0f;
    return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize * s;
}

// A critically damped spring towards target (the elastic edges).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps the division below finite when elasticity is set to 0.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Reaching or passing the target ends the motion there, so the spring cannot swing out to the
    // other side.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = 0;
    }
    return out;
}

// A zero scale would divide by zero in the unit conversions, so it counts as 1.
Vec2 SafeScale(Vec2 s) {
    return {s.x != 0 ? s.x : 1, s.y != 0 ? s.y : 1};
}
}  // namespace

// Falls back to the rectangle on this object; the result is still null when there is neither a
// link nor a RectTransform here, and callers check for that.
RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.Get(gameObject())) return v;
    return gameObject() ? gameObject()->GetComponent<RectTransform>() : nullptr;
}

bool ScrollRect::GetBounds(Bounds& view, Bounds& content) const {
    RectTransform* vp = viewport();
    RectTransform* c = this->content();
    if (!vp || !c) return false;
    RectGeometry vg = vp->Geometry();
    RectGeometry cg = c->Geometry();
    Vec2 vs = SafeScale(vg.scale);
    view = {vg.local.min(), vg.local.max()};
    UiRect cw = cg.World();
    // World corners are taken relative to the viewport's pivot and divided by its scale, which
    // puts both rectangles in the same units.
    content = {(cw.min() - vg.pivotPosition) / vs, (cw.max() - vg.pivotPosition) / vs};
    // Content smaller than the view counts as view-sized, grown about its pivot.
    Vec2 excess = view.size() - content.size();
    // With a view 100 wide, content 60 wide and pivot 1, the missing 40 all goes on the low side;
    // with pivot 0.5 each side gets 20. From here on content is at least as large as the view on
    // each axis, so at most one edge per axis can show a gap.
    for (int a = 0; a < 2; ++a) {
        if (excess[a] <= 0) continue;
        content.min[a] -= excess[a] * c->pivot[a];
        content.max[a] += excess[a] * (1 - c->pivot[a]);
    }
    return true;
}

// Converts a movement, not a point: the anchored position moves in the units of the content's
// parent, so the parent's scale is applied and the viewport's divided out. With parent scale 2 and
// viewport scale 1, 10 becomes 20.
Vec2 ScrollRect::ContentToView(Vec2 d) const {
    RectTransform* vp = viewport();
    RectTransform* c = content();
    if (!vp || !c) return d;
    RectTransform* parent = c->parentRect();
    Vec2 ps = SafeScale(parent ? parent->Geometry().scale : Vec2(1, 1));
    return d * ps / SafeScale(vp->Geometry().scale);
}

Vec2 ScrollRect::ViewToContent(Vec2 d) const {
    RectTransform* vp = viewport();
    RectTransform* c = content();
    if (!vp || !c) return d;
    RectTransform* parent = c->parentRect();
    Vec2 ps = SafeScale(parent ? parent->Geometry().scale : Vec2(1, 1));
    return d * SafeScale(vp->Geometry().scale) / ps;
}

// Returns the correction that closes a gap between content and view edge, or zero on axes that are
// fine or switched off. For a view of 0 to 100 and content that would land at 20 to 220, x is -20.
// Differences up to 0.001 are ignored so that rounding does not start a correction.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset{0, 0};
    if (movementType == ScrollMovement::Unrestricted) return offset;
    Bounds view, c;
    if (!GetBounds(view, c)) return offset;
    Vec2 mn = c.min + delta, mx = c.max + delta;
    if (horizontal) {
        float minOffset = view.min.x - mn.x, maxOffset = view.max.x - mx.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        float minOffset = view.min.y - mn.y, maxOffset = view.max.y - mx.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

// Keeps switched-off axes where they are and skips the write when nothing changes.
void ScrollRect::MoveContentTo(Vec2 anchored) {
    RectTransform* c = content();
    if (!c) return;
    Vec2 now = c->anchoredPosition();
    if (!horizontal) anchored.x = now.x;
    if (!vertical) anchored.y = now.y;
    if (anchored != now) c->setAnchoredPosition(anchored);
}

float ScrollRect::Normalized(int a) const {
    Bounds view, c;
    if (!GetBounds(view, c)) return 0;
    float hidden = c.size()[a] - view.size()[a];
    // With nothing hidden there is no range to divide by, so the answer is one end or the other.
    if (hidden <= 0.001f) return view.min[a] > c.min[a] + 0.001f ? 1.0f : 0.0f;
    // A view of 0 to 100 over content from -50 to 250 hides 200 and gives 50 / 200 = 0.25.
    return (view.min[a] - c.min[a]) / hidden;
}

void ScrollRect::SetNormalized(int a, float value) {
    Bounds view, c;
    RectTransform* ct = content();
    if (!GetBounds(view, c) || !ct) return;
    float hidden = c.size()[a] - view.size()[a];
    // Inverse of Normalized: 0 lines up the low edges, 1 the high edges. The value is not clamped
    // here, so one outside 0…1 places the content past its edge.
    float wantedMin = view.min[a] - value * hidden;
    Vec2 d{0, 0};
    d[a] = wantedMin - c.min[a];
    if (std::fabs(d[a]) <= 0.001f) return;
    Vec2 pos = ct->anchoredPosition() + ViewToContent(d);
    // Set directly: a programmatic scroll also works along an axis the player cannot drag.
    ct->setAnchoredPosition(pos);
    // Leftover speed on this axis would carry the content away from the requested position.
    velocity[a] = 0;
}

// The second call measures the bounds afresh, after the first has moved the content.
void ScrollRect::setNormalizedPosition(Vec2 p) {
    SetNormalized(0, p.x);
    SetNormalized(1, p.y);
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    RectTransform* vp = viewport();
    RectTransform* c = content();
    if (!vp || !c || !isActiveAndEnabled()) return;
    dragging_ = true;
    velocity = {0, 0};
    // Both starting points are kept so that OnDrag can work from the whole pointer travel instead
    // of adding up small steps.
    pointerStart_ = vp->ScreenToLocal(e.position);
    contentStart_ = c->anchoredPosition();
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    RectTransform* vp = viewport();
    RectTransform* c = content();
    if (!dragging_ || !vp || !c) return;
    Vec2 pointerDelta = vp->ScreenToLocal(e.position) - pointerStart_;
    Vec2 now = c->anchoredPosition();
    Vec2 position = contentStart_ + ViewToContent(pointerDelta);
    if (!horizontal) position.x = now.x;
    if (!vertical) position.y = now.y;
    Vec2 offset = CalculateOffset(ContentToView(position - now));
    // The full correction puts the content exactly on the edge, which is the final result for
    // Clamped.
    position += ViewToContent(offset);
    if (movementType == ScrollMovement::Elastic) {
        Bounds view, bounds;
        GetBounds(view, bounds);
        Vec2 rubber{0, 0};
        for (int a = 0; a < 2; ++a)
            if (offset[a] != 0) rubber[a] = RubberDelta(offset[a], view.size()[a]);
        // Elastic gives back a damped part of the overshoot: 100 units past the edge of a 200 view
        // show as about 43. The size used is the viewport's, so the result is converted before it
        // is subtracted.
        position -= ViewToContent(rubber);
    }
    MoveContentTo(position);
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnScroll(const PointerEventData& e) {
    RectTransform* c = content();
    if (!c || !isActiveAndEnabled()) return;
    // Wheel towards the user moves on through the content: down a list, right along a strip.
    float steps = e.scrollDelta * scrollSensitivity;
    Vec2 delta{0, 0};
    if (vertical)
        delta.y = -steps;
    else if (horizontal)
        delta.x = steps;
    Vec2 now = c->anchoredPosition();
    Vec2 position = now + delta;
    // Elastic stops at the edge here as well; the wheel does not stretch it.
    if (movementType != ScrollMovement::Unrestricted)
        position += ViewToContent(CalculateOffset(ContentToView(position - now)));
    velocity = {0, 0};
    MoveContentTo(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content();
    if (!c || !viewport()) return;
    float dt = Time::unscaledDeltaTime();
    if (dt > 0) {
        Vec2 offset = CalculateOffset({0, 0});
        // At rest within the bounds there is nothing to do, and during a drag the pointer decides
        // the position.
        if (!dragging_ && (offset != Vec2(0, 0) || velocity != Vec2(0, 0))) {
            Vec2 pos = c->anchoredPosition();
            Vec2 offsetContent = ViewToContent(offset);
            for (int a = 0; a < 2; ++a) {
                bool axisOn = a == 0 ? horizontal : vertical;
                if (!axisOn) {
                    velocity[a] = 0;
                    continue;
                }
                if (movementType == ScrollMovement::Elastic && offset[a] != 0) {
                    float speed = velocity[a];
                    pos[a] = SmoothDamp(pos[a], pos[a] + offsetContent[a], speed, elasticity, dt);
                    // Speeds below 1 unit per second count as standing still, which lets the
                    // motion end.
                    velocity[a] = std::fabs(speed) < 1 ? 0 : speed;
                } else if (inertia) {
                    // The power makes the slowdown independent of frame rate: at 0.135, a speed of
                    // 1000 falls to 135 after one second however many frames that took.
                    velocity[a] *= std::pow(decelerationRate, dt);
                    if (std::fabs(velocity[a]) < 1) velocity[a] = 0;
                    pos[a] += velocity[a] * dt;
                } else {
                    velocity[a] = 0;
                }
            }
            if (movementType == ScrollMovement::Clamped)
                pos += ViewToContent(CalculateOffset(ContentToView(pos - c->anchoredPosition())));
            MoveContentTo(pos);
        }
        // Speed is measured from the movement since the last LateUpdate and blended in, so one
        // uneven frame does not decide the throw. At dt 0.02 the share is 0.2: from 0 towards 500
        // gives 100.
        if (dragging_ && inertia && hasPrev_) {
            Vec2 newVelocity = (c->anchoredPosition() - prevPosition_) / dt;
            float k = std::min(dt * 10, 1.0f);
            velocity += (newVelocity - velocity) * k;
        }
    }
    // Recorded after the moves above, so the next frame measures only its own movement.
    prevPosition_ = c->anchoredPosition();
    hasPrev_ = true;
    Vec2 n = normalizedPosition();
    if (n != lastNormalized_) {
        // (-1, -1) marks that no position has been read yet; the first reading is stored without
        // an event.
        bool first = lastNormalized_ == Vec2(-1, -1);
        lastNormalized_ = n;
        if (!first) onValueChanged.Invoke(n);
    }
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity = {0, 0};
    // Forgetting the previous position keeps a move made while disabled from being measured as
    // drag speed.
    hasPrev_ = false;
}

void ScrollRect::Configure(const Fields& f) {
    f.Get("horizontal", horizontal);
    f.Get("vertical", vertical);
    std::string s;
    // An unknown name is logged and leaves the current movement type in place.
    if (f.Get("movementType", s)) {
        if (s == "Unrestricted")
            movementType = ScrollMovement::Unrestricted;
        else if (s == "Elastic")
            movementType = ScrollMovement::Elastic;
        else if (s == "Clamped")
            movementType = ScrollMovement::Clamped;
        else
            Log::Warning("ScrollRect: unknown movementType '" + s + "'");
    }
    f.Get("elasticity", elasticity);
    f.Get("inertia", inertia);
    f.Get("decelerationRate", decelerationRate);
    f.Get("scrollSensitivity", scrollSensitivity);
    if (f.Get("content", s)) content_.SetPath(s);
    if (f.Get("viewport", s)) viewport_.SetPath(s);
}

}  // namespace hw
