/*
 * Draws the job parts of a building's label and fades them. LabelPanel3D projects its anchor to
 * the screen and emits rectangles in pixels; LabelGroup writes one alpha into the renderers below
 * it, at once or over time in Update. On top of these, Progress and Collect find or create the
 * objects, and the show and hide functions switch a group's object and drive its LabelGroup.
 * Without a label the returned parts are null, and a null group is ignored.
 */
#include "town/JobLabel.h"

#include <algorithm>

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderContext.h"
#include "platform/render/Sprite.h"
#include "platform/render/TextLabel3D.h"
#include "town/Building.h"

namespace hw {

namespace {

// Four corners and two triangles sharing the diagonal 0-2. Clear or empty rectangles emit nothing,
// so a bar at fill 0 adds no triangles.
void AddRect(RenderContext& ctx, Vec2 topLeft, Vec2 size, const Color& c, const Sprite* sprite) {
    if (c.a <= 0 || size.x <= 0 || size.y <= 0) return;
    Vec2 a = topLeft, b = topLeft + size;
    Vec2 uv0(0, 0), uv1(1, 1);
    if (sprite) {
        uv0 = sprite->uv0;
        uv1 = sprite->uv1;
    }
    Vertex2D v[4] = {{{a.x, a.y}, c, {uv0.x, uv0.y}},
                     {{b.x, a.y}, c, {uv1.x, uv0.y}},
                     {{b.x, b.y}, c, {uv1.x, uv1.y}},
                     {{a.x, b.y}, c, {uv0.x, uv1.y}}};
    const std::uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    ctx.AddTriangles(v, 4, idx, 6, sprite ? sprite->texture : -1);
}

}  // namespace

// --- LabelPanel3D ----------------------------------------------------------------------------

void LabelPanel3D::Render(RenderContext& ctx) {
    if (material.color.a <= 0) return;
    const CameraView& view = ctx.view();
    Vec3 anchor = transform().TransformPoint(center);
    Vec3 p = view.Project(anchor);
    if (!view.orthographic && p.z < view.nearClip) return;
    if (p.z > view.farClip) return;
    Vec2 topLeft = Vec2(p.x, p.y) + screenOffset - size * 0.5f;
    if (topLeft.x > view.screen.x || topLeft.y > view.screen.y || topLeft.x + size.x < 0 ||
        topLeft.y + size.y < 0)
        return;
    ctx.BeginItem(*this, anchor);
    const Color& tint = material.color;
    AddRect(ctx, topLeft, size, backColor * tint, nullptr);
    // For the progress bar, 70 by 9 pixels with an inset of 1, inner is 68 by 7, and a fill of
    // 0.25 gives a bar 17 pixels wide.
    Vec2 inner = size - Vec2(2 * inset);
    if (fill >= 0)
        AddRect(ctx, topLeft + Vec2(inset), Vec2(inner.x * std::clamp(fill, 0.0f, 1.0f), inner.y),
                fillColor * tint, nullptr);
    if (icon) {
        // Fitted inside, keeping the icon's proportions.
        Vec2 own = icon->pixelSize;
        // The smaller ratio wins: a 56 by 28 icon in a 28 by 28 inner area gets k = 0.5 and is
        // drawn 28 by 14, moved down 7 pixels to sit centred. Only the tint's alpha reaches the
        // icon, so a coloured bubble leaves the icon's colours alone.
        float k = std::min(inner.x / std::max(own.x, 1.0f), inner.y / std::max(own.y, 1.0f));
        Vec2 drawn = own * k;
        AddRect(ctx, topLeft + Vec2(inset) + (inner - drawn) * 0.5f, drawn, Color(1, 1, 1, tint.a),
                icon);
    }
}

void LabelPanel3D::Configure(const Fields& f) {
    Renderer::Configure(f);
    f.Get("center", center);
    f.Get("screenOffset", screenOffset);
    f.Get("size", size);
    f.Get("backColor", backColor);
    f.Get("fillColor", fillColor);
    f.Get("fill", fill);
    f.Get("inset", inset);
    std::string name;
    if (f.Get("icon", name)) icon = SpriteAtlas::Get(name);
}

// --- LabelGroup ------------------------------------------------------------------------------

void LabelGroup::SetAlpha(float a) {
    // Overwrites the alpha of the renderers' colours instead of multiplying it, so a panel's own
    // translucency belongs in backColor or fillColor, which Render multiplies by the tint.
    alpha = std::clamp(a, 0.0f, 1.0f);
    for (Renderer* r : gameObject()->GetComponentsInChildren<Renderer>(true))
        r->setColor(r->color().WithAlpha(alpha));
}

// A new call replaces a running fade, including its switch-off. With zero seconds the end value
// applies at once and fading_ stays false, which also keeps Update from dividing by a zero
// duration.
void LabelGroup::Fade(float from, float to, float seconds, bool switchOffAtEnd) {
    from_ = from;
    to_ = to;
    duration_ = seconds;
    age_ = 0;
    switchOff_ = switchOffAtEnd;
    fading_ = seconds > 0;
    SetAlpha(fading_ ? from : to);
    if (!fading_ && switchOff_) gameObject()->SetActive(false);
}

void LabelGroup::Update() {
    if (!fading_) return;
    age_ += Time::deltaTime();
    // Capped at 1 so a long frame cannot overshoot: 0.2 s into a 0.3 s fade, another 0.2 s gives k
    // = 1, not 1.33.
    float k = std::min(1.0f, age_ / duration_);
    SetAlpha(from_ + (to_ - from_) * k);
    if (k < 1) return;
    fading_ = false;
    if (switchOff_) gameObject()->SetActive(false);
}

// --- the label's job groups ----------------------------------------------------------------------

namespace joblabel {
namespace {

constexpr const char* kOverlay = "overgame";

GameObject* Label(Building& b) {
    return b.uiInfo.get();
}

LabelGroup* GroupOf(GameObject* group) {
    if (!group) return nullptr;
    LabelGroup* g = group->GetComponent<LabelGroup>();
    return g ? g : group->AddComponent<LabelGroup>();
}

GameObject* Part(GameObject* group, const char* name) {
    GameObject* go = group->FindChild(name);
    return go ? go : GameObject::Create(name, group);
}

}  // namespace

ProgressParts Progress(Building& b) {
    ProgressParts parts;
    GameObject* label = Label(b);
    if (!label) return parts;
    parts.group = label->FindChild("Progress");
    if (!parts.group) parts.group = GameObject::Create("Progress", label);
    GroupOf(parts.group);
    // Under the name and its level line: the time, then the bar, each with a little room so the
    // lines do not run together at the town's zoom.
    GameObject* bar = Part(parts.group, "Bar");
    parts.bar = bar->GetComponent<LabelPanel3D>();
    // Defaults go only to a newly added component, so repeated calls keep the fill and settings of
    // an existing one.
    if (!parts.bar) {
        parts.bar = bar->AddComponent<LabelPanel3D>();
        parts.bar->center = Vec3(0, 3.2f, 0);
        parts.bar->screenOffset = Vec2(0, 48);
        parts.bar->size = Vec2(70, 9);
        parts.bar->fill = 0;
        parts.bar->sortingLayerName = kOverlay;
    }
    GameObject* time = Part(parts.group, "Time");
    parts.time = time->GetComponent<TextLabel3D>();
    if (!parts.time) {
        parts.time = time->AddComponent<TextLabel3D>();
        parts.time->center = Vec3(0, 3.2f, 0);
        parts.time->screenOffset = Vec2(0, 34);
        parts.time->fontSize = 12;
        parts.time->sortingLayerName = kOverlay;
    }
    return parts;
}

CollectParts Collect(Building& b) {
    CollectParts parts;
    GameObject* label = Label(b);
    if (!label) return parts;
    parts.info = label->FindChild("Info");
    parts.group = label->FindChild("Collect");
    if (!parts.group) parts.group = GameObject::Create("Collect", label);
    GroupOf(parts.group);
    GameObject* dialog = Part(parts.group, "Dialog");
    parts.dialog = dialog->GetComponent<LabelPanel3D>();
    if (!parts.dialog) {
        parts.dialog = dialog->AddComponent<LabelPanel3D>();
        parts.dialog->center = Vec3(0, 2.6f, 0);
        parts.dialog->size = Vec2(38, 38);
        parts.dialog->backColor = Color(1, 1, 1, 0.92f);
        parts.dialog->inset = 5;
        parts.dialog->sortingLayerName = kOverlay;
    }
    return parts;
}

void FadeIn(GameObject* group, float seconds) {
    if (!group) return;
    group->SetActive(true);
    GroupOf(group)->Fade(0, 1, seconds, false);
}

void FadeOut(GameObject* group, float seconds) {
    if (!group || !group->activeSelf()) return;
    LabelGroup* g = GroupOf(group);
    // Starts at the current alpha, so a fade-in broken off at 0.4 goes down from 0.4 without a
    // jump.
    g->Fade(g->alpha, 0, seconds, true);
}

void ShowNow(GameObject* group) {
    if (!group) return;
    group->SetActive(true);
    LabelGroup* g = GroupOf(group);
    // Running jobs come here every frame, so a group already at full opacity skips the walk over
    // its renderers. Testing fading() as well catches a fade-out still at alpha 1, which would
    // otherwise go on to switch the group off.
    if (g->fading() || g->alpha != 1) g->Fade(1, 1, 0, false);
}

void Hide(GameObject* group) {
    if (group) group->SetActive(false);
}

}  // namespace joblabel
}  // namespace hw
