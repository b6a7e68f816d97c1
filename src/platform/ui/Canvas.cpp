/*
 * Walks the object tree under a canvas, gathering geometry, opacity and clipping on the way down,
 * and uses that one walk for both drawing and hit testing. Root canvases join a shared registry
 * when enabled; Draw takes its order from there, and TopFirst lists it from the top. Canvas space
 * has y up from the bottom left, screen space has y down from the top left, and scaleFactor links
 * the two.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentCast.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/DrawList.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"

namespace hw {

namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> list;
    return list;
}

// Rectangles that do not meet give a zero width or height, never a negative one.
UiRect Intersect(const UiRect& a, const UiRect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width),
          y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

using Visitor = std::function<void(Graphic&, const CanvasWalkState&)>;

// Works on a copy of the state, so one child's changes do not reach its siblings. The first loop
// settles the state from the enabled components before the second visits graphics, so a
// CanvasGroup counts even when listed after the graphic.
void WalkObject(const Canvas& canvas, const GameObject& go, const CanvasWalkState& above,
                bool isRoot, const Visitor& visit) {
    if (!go.activeSelf() || go.isDestroying()) return;
    CanvasWalkState st = above;
    bool masks = false;
    for (const auto& c : go.components()) {
        if (c->isDestroying() || !c->enabled()) continue;
        // Walk has already worked out the root's geometry, so its own RectTransform is not applied
        // again.
        if (!isRoot) {
            if (auto* rt = ComponentAs<RectTransform>(c.get()))
                st.geometry = rt->ComputeIn(above.geometry);
        }
        if (auto* g = ComponentAs<CanvasGroup>(c.get())) {
            if (g->ignoreParentGroups) {
                st.alpha = g->alpha;
                st.interactable = g->interactable;
                st.blocksRaycasts = g->blocksRaycasts;
            } else {
                // Nested groups multiply: 0.5 above and 0.8 here give 0.4, while
                // ignoreParentGroups would give 0.8.
                st.alpha *= g->alpha;
                st.interactable = st.interactable && g->interactable;
                st.blocksRaycasts = st.blocksRaycasts && g->blocksRaycasts;
            }
        }
        if (ComponentAs<RectMask>(c.get())) masks = true;
    }
    for (const auto& c : go.components()) {
        if (c->isDestroying() || !c->enabled()) continue;
        if (auto* g = ComponentAs<Graphic>(c.get())) visit(*g, st);
    }
    // Applied after the visit, so a mask clips its children but not its own graphics.
    if (masks) {
        UiRect r = canvas.CanvasToScreen(st.geometry.World());
        st.clip = st.clipped ? Intersect(st.clip, r) : r;
        st.clipped = true;
    }
    // Nothing below a fully clipped mask can show or be hit.
    if (st.clipped && (st.clip.width <= 0 || st.clip.height <= 0)) return;
    for (const auto& child : go.children()) WalkObject(canvas, *child, st, false, visit);
}

bool Overlaps(const UiRect& a, const UiRect& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height &&
           b.y <= a.y + a.height;
}
}  // namespace

// registered_ is not copied: the copy is in no registry yet and has to join through OnEnable.
Canvas::Canvas(const Canvas& other)
    : Component(other),
      Drawer(other),
      referenceResolution(other.referenceResolution),
      matchWidthOrHeight(other.matchWidthOrHeight),
      fitInside(other.fitInside),
      sortingOrder(other.sortingOrder) {}

// Leaves the registry even if OnDisable did not run, so no pointer to a dead canvas remains there.
Canvas::~Canvas() {
    Unregister();
}

float Canvas::DefaultScale() {
    return std::min(static_cast<float>(Screen::width()) / 1280.0f,
                    static_cast<float>(Screen::height()) / 720.0f);
}

// Mixes the two ratios as logarithms, so doubling and halving weigh the same. A 2560 by 720 screen
// on a 1280 by 720 reference has ratios 2 and 1: a match of 0.5 gives about 1.41, fitInside gives
// 1. A reference without positive sides gives 1.
float Canvas::scaleFactor() const {
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    if (fitInside) return std::min(w / referenceResolution.x, h / referenceResolution.y);
    float lw = std::log2(w / referenceResolution.x), lh = std::log2(h / referenceResolution.y);
    float m = math::Clamp01(matchWidthOrHeight);
    return std::exp2(lw + (lh - lw) * m);
}

Vec2 Canvas::size() const {
    float s = scaleFactor();
    return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

bool Canvas::isRootCanvas() const {
    if (!gameObject()) return true;
    for (GameObject* p = gameObject()->parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

Vec2 Canvas::CanvasToScreen(Vec2 p) const {
    float s = scaleFactor();
    return {p.x * s, static_cast<float>(Screen::height()) - p.y * s};
}

Vec2 Canvas::ScreenToCanvas(Vec2 p) const {
    float s = scaleFactor();
    return {p.x / s, (static_cast<float>(Screen::height()) - p.y) / s};
}

// The rectangle's origin moves from its bottom edge to its top. At scale 1.5 on a 1080-high
// screen, (10, 20) sized 100 by 40 becomes (15, 990) sized 150 by 60.
UiRect Canvas::CanvasToScreen(const UiRect& r) const {
    float s = scaleFactor();
    return {r.x * s, static_cast<float>(Screen::height()) - (r.y + r.height) * s, r.width * s,
            r.height * s};
}

void Canvas::Walk(const Visitor& visit) const {
    const GameObject* go = gameObject();
    if (!go || !go->activeInHierarchy() || !enabled()) return;
    const auto* rt = go->GetComponent<RectTransform>();
    CanvasWalkState root;
    root.geometry = RectTransform::CanvasRootGeometry(*this, rt ? rt->pivot : Vec2(0.5f, 0.5f));
    root.alpha = CanvasGroup::AlphaAt(go->parent());
    WalkObject(*this, *go, root, true, visit);
}

void Canvas::Draw(DrawList& list) {
    GraphicDrawContext ctx;
    ctx.list = &list;
    // Canvases sort by sortingOrder, then by when they were enabled (as pointers try them);
    // inside one, tree order is draw order.
    const auto& registered = Registry();
    auto rank = std::find(registered.begin(), registered.end(), this) - registered.begin();
    // Leaves a million order steps per canvas, and rank cannot reach the next sortingOrder with
    // fewer than 10,000 canvases. Order 2 with rank 3 starts at 20,003,000,000.
    ctx.orderBase = static_cast<double>(sortingOrder) * 1e10 + static_cast<double>(rank) * 1e6;
    Walk([&](Graphic& g, const CanvasWalkState& st) {
        ctx.alpha = st.alpha;
        ctx.clip =
            st.clipped ? ClipRect{st.clip.x, st.clip.y, st.clip.width, st.clip.height} : ClipRect{};
        ctx.screenRect = CanvasToScreen(st.geometry.World());
        ctx.pixelScale = st.geometry.scale * scaleFactor();
        if (st.clipped && !Overlaps(ctx.screenRect, st.clip)) return;
        g.Draw(ctx);
    });
}

Graphic* Canvas::Raycast(Vec2 screen) const {
    Graphic* hit = nullptr;
    Walk([&](Graphic& g, const CanvasWalkState& st) {
        if (!g.raycastTarget || !st.blocksRaycasts) return;
        if (st.clipped && !st.clip.Contains(screen)) return;
        if (!CanvasToScreen(st.geometry.World()).Contains(screen)) return;
        hit = &g;  // later in draw order lies on top
    });
    return hit;
}

void Canvas::Awake() {
    if (!gameObject()->GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    // A nested canvas is already covered by its root's walk, so registering it would draw it
    // twice.
    if (registered_ || !isRootCanvas()) return;
    Registry().push_back(this);
    Drawers::Add(this);
    registered_ = true;
}

void Canvas::OnDisable() {
    Unregister();
}

void Canvas::Unregister() {
    if (!registered_) return;
    auto& list = Registry();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    Drawers::Remove(this);
    registered_ = false;
}

void Canvas::Configure(const Fields& f) {
    f.Get("referenceResolution", referenceResolution);
    // A canvas that names what it matches scales by that.
    if (f.Get("matchWidthOrHeight", matchWidthOrHeight)) fitInside = false;
    // Read after the match, so an explicit fitInside overrides the line above.
    f.Get("fitInside", fitInside);
    f.Get("sortingOrder", sortingOrder);
}

const std::vector<Canvas*>& Canvas::all() {
    return Registry();
}

// Reversing first makes the stable sort put the latest enabled first among equals, matching Draw.
// Enabled as A (0), B (1), C (0), the result is B, C, A.
std::vector<Canvas*> Canvas::TopFirst() {
    std::vector<Canvas*> list(Registry().rbegin(), Registry().rend());
    std::stable_sort(list.begin(), list.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder > b->sortingOrder;
    });
    return list;
}

}  // namespace hw
