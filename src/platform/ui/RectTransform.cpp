/*
 * Works out rectangles from anchors, pivot and size, and converts them between element, canvas and
 * screen units. Geometry climbs to a root canvas or to the orphan layout, then places each element
 * on the way back down with ComputeIn. Sync is the shared step that reconciles the anchored
 * position with the Transform, using lastLocal_ to tell who moved last. Because of it, const
 * queries such as anchoredPosition and Geometry may write to the Transform.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"

namespace hw {

namespace {
// Layout for elements that hang under no canvas at all: as if on a default canvas.
RectGeometry OrphanGeometry() {
    // Screen pixels divided by the default scale give canvas units. The pivot is central, so the
    // lower-left corner lands at canvas position 0, 0.
    float s = Canvas::DefaultScale();
    Vec2 size{static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
    RectGeometry g;
    g.local = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    g.pivotPosition = size * 0.5f;
    return g;
}

// An object with a root canvas takes its rectangle from the canvas, so callers skip the anchor
// calculation for it.
const Canvas* RootCanvasOn(const GameObject* go) {
    if (!go) return nullptr;
    const Canvas* c = go->GetComponent<Canvas>();
    return (c && c->isRootCanvas()) ? c : nullptr;
}
}  // namespace

RectGeometry RectTransform::CanvasRootGeometry(const Canvas& canvas, Vec2 pivot) {
    Vec2 size = canvas.size();
    RectGeometry g;
    g.local = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    g.pivotPosition = pivot * size;
    return g;
}

RectTransform* RectTransform::parentRect() const {
    if (!gameObject()) return nullptr;
    for (GameObject* p = gameObject()->parent(); p; p = p->parent())
        if (auto* rt = p->GetComponent<RectTransform>()) return rt;
    return nullptr;
}

// The walk does not stop at its first find: each Canvas further up replaces it, so the topmost one
// is returned.
Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    for (GameObject* g = gameObject(); g; g = g->parent())
        if (auto* c = g->GetComponent<Canvas>()) found = c;
    return found;
}

// With stretched anchors the reference lies between the two anchor points, in proportion to the
// pivot. For a parent spanning -100 to 100, anchors 0 and 1 and pivot 0.25 give -50.
Vec2 RectTransform::AnchorReference(const UiRect& pr) const {
    Vec2 aMin = pr.min() + anchorMin * pr.size();
    Vec2 aMax = pr.min() + anchorMax * pr.size();
    return aMin + (aMax - aMin) * pivot;
}

UiRect RectTransform::ParentLocalRect() const {
    if (knownParentRect_) return *knownParentRect_;
    if (RectTransform* p = parentRect()) return p->rect();
    return OrphanGeometry().local;
}

// The rectangle is computed before the pointer is set. The element keeps a pointer into this
// object, so it must outlive it: the destructor writes to the element.
RectTransform::SameParentRect::SameParentRect(RectTransform& rt)
    : rt_(rt), rect_(rt.ParentLocalRect()) {
    rt_.knownParentRect_ = &rect_;
}

RectTransform::SameParentRect::~SameParentRect() {
    rt_.knownParentRect_ = nullptr;
}

Vec3 RectTransform::Sync(const UiRect& parentRect) const {
    Vec2 ref = AnchorReference(parentRect);
    if (!gameObject()) return {ref.x + anchored_.x, ref.y + anchored_.y, anchored_.z};
    Transform& t = transform();
    Vec3 current = t.localPosition();
    // A position other than the last one written here means someone moved the Transform, so the
    // offset is derived from it: with the reference at 100, a move to 50 gives -50. Otherwise the
    // offset is kept and the element follows its anchors: with offset -10, a reference going from
    // 100 to 150 moves it from 90 to 140.
    if (current != lastLocal_) anchored_ = {current.x - ref.x, current.y - ref.y, current.z};
    Vec3 wanted{ref.x + anchored_.x, ref.y + anchored_.y, anchored_.z};
    if (wanted != current) t.setLocalPosition(wanted);
    lastLocal_ = wanted;
    return wanted;
}

Vec3 RectTransform::anchoredPosition3D() const {
    // Picks up any outside move of the Transform before answering.
    if (!RootCanvasOn(gameObject())) Sync(ParentLocalRect());
    return anchored_;
}

Vec2 RectTransform::anchoredPosition() const {
    Vec3 p = anchoredPosition3D();
    return {p.x, p.y};
}

void RectTransform::setAnchoredPosition3D(Vec3 p) {
    anchored_ = p;
    if (!gameObject()) return;
    Vec2 ref = AnchorReference(ParentLocalRect());
    Vec3 wanted{ref.x + p.x, ref.y + p.y, p.z};
    transform().setLocalPosition(wanted);
    // Recorded so that the next Sync does not mistake this write for an outside move.
    lastLocal_ = wanted;
}

void RectTransform::setAnchoredPosition(Vec2 p) {
    setAnchoredPosition3D({p.x, p.y, anchoredPosition3D().z});
}

Vec2 RectTransform::offsetMin() const {
    return anchoredPosition() - sizeDelta * pivot;
}
Vec2 RectTransform::offsetMax() const {
    return anchoredPosition() + sizeDelta * (Vec2(1, 1) - pivot);
}

// Moves the lower-left edges and leaves the upper-right ones in place. At size 100, pivot 0.5 and
// position 0, going from -50 to -30 gives size 80 and position 10, so the far edge stays at 50.
void RectTransform::setOffsetMin(Vec2 v) {
    Vec2 offset = v - offsetMin();
    sizeDelta -= offset;
    setAnchoredPosition(anchoredPosition() + offset * (Vec2(1, 1) - pivot));
}

// The mirror case: the lower-left edges stay, so the pivot moves by its own share of the growth.
void RectTransform::setOffsetMax(Vec2 v) {
    Vec2 offset = v - offsetMax();
    sizeDelta += offset;
    setAnchoredPosition(anchoredPosition() + offset * pivot);
}

void RectTransform::setSize(Vec2 size) {
    // Keep the anchored position: it is measured from the anchors, which do not move.
    Vec2 keep = anchoredPosition();
    Vec2 ps = ParentLocalRect().size();
    // Solves the size formula of rect() for sizeDelta: 180 wide across a fully stretched 200
    // parent gives -20.
    sizeDelta = size - (anchorMax - anchorMin) * ps;
    setAnchoredPosition(keep);
}

UiRect RectTransform::rect() const {
    if (const Canvas* c = RootCanvasOn(gameObject())) return CanvasRootGeometry(*c, pivot).local;
    UiRect pr = ParentLocalRect();
    Vec2 size = (anchorMax - anchorMin) * pr.size() + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

RectGeometry RectTransform::ComputeIn(const RectGeometry& parent) const {
    const UiRect& pr = parent.local;
    Vec2 size = (anchorMax - anchorMin) * pr.size() + sizeDelta;
    Vec3 local = Sync(pr);
    RectGeometry g;
    g.local = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    // The local position is counted in the parent's units, so only the parent's scale applies to
    // it. The element's own scale joins afterwards, which keeps its pivot fixed: parent pivot 640,
    // parent scale 2 and local 10 give 660.
    g.pivotPosition = parent.pivotPosition + parent.scale * Vec2(local.x, local.y);
    Vec3 s = gameObject() ? transform().localScale() : Vec3(1, 1, 1);
    g.scale = parent.scale * Vec2(s.x, s.y);
    return g;
}

RectGeometry RectTransform::Geometry() const {
    if (const Canvas* c = RootCanvasOn(gameObject())) return CanvasRootGeometry(*c, pivot);
    RectTransform* p = parentRect();
    return ComputeIn(p ? p->Geometry() : OrphanGeometry());
}

UiRect RectTransform::GetWorldRect() const {
    return Geometry().World();
}

UiRect RectTransform::GetScreenRect() const {
    UiRect w = GetWorldRect();
    if (Canvas* c = canvas()) return c->CanvasToScreen(w);
    float s = Canvas::DefaultScale();
    // Screen y runs downwards, so the top edge, y + height, becomes the screen y. At scale 1 and a
    // screen height of 720, y 100 and height 50 give 570.
    return {w.x * s, static_cast<float>(Screen::height()) - (w.y + w.height) * s, w.width * s,
            w.height * s};
}

Vec2 RectTransform::ScreenToLocal(Vec2 screen) const {
    Canvas* c = canvas();
    Vec2 p;
    if (c) {
        p = c->ScreenToCanvas(screen);
    } else {
        float s = Canvas::DefaultScale();
        p = {screen.x / s, (static_cast<float>(Screen::height()) - screen.y) / s};
    }
    RectGeometry g = Geometry();
    // An axis scaled to 0 has no inverse; 1 stands in to avoid dividing by zero.
    Vec2 scale{g.scale.x != 0 ? g.scale.x : 1, g.scale.y != 0 ? g.scale.y : 1};
    return (p - g.pivotPosition) / scale;
}

Vec2 RectTransform::LocalToScreen(Vec2 local) const {
    RectGeometry g = Geometry();
    Vec2 p = g.pivotPosition + g.scale * local;
    if (Canvas* c = canvas()) return c->CanvasToScreen(p);
    float s = Canvas::DefaultScale();
    return {p.x * s, static_cast<float>(Screen::height()) - p.y * s};
}

void RectTransform::Configure(const Fields& f) {
    f.Get("anchorMin", anchorMin);
    f.Get("anchorMax", anchorMax);
    f.Get("pivot", pivot);
    f.Get("sizeDelta", sizeDelta);
    // Anchors and pivot are read first because setting a position derives the Transform's place
    // from them. The 3D key wins over the 2D one, which keeps the stored z.
    Vec3 p3 = anchored_;
    Vec2 p2{anchored_.x, anchored_.y};
    if (f.Get("anchoredPosition3D", p3)) {
        setAnchoredPosition3D(p3);
    } else if (f.Get("anchoredPosition", p2)) {
        setAnchoredPosition3D({p2.x, p2.y, anchored_.z});
    }
}

}  // namespace hw
