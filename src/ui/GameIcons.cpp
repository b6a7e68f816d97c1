/*
 * Makes the icons of buildings, troops and gem packs by drawing them instead of loading pictures.
 * For a building or troop, DrawModel hands the atlas a painter that loads the model template, lets
 * ModelPicture walk its objects and collect their visible faces in view space, then sorts, scales
 * and paints them. Gem packs are drawn directly from flat shapes. Sprites are kept in the atlas by
 * name, so asking again returns the existing one, and RegisterAll asks for each icon once.
 */
#include "ui/GameIcons.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "definitions/ArmyType.h"
#include "definitions/BuildingType.h"
#include "definitions/TBDatabase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/render/GroundDisc.h"
#include "platform/render/GroundQuad.h"
#include "platform/render/Prism.h"
#include "platform/render/RenderContext.h"
#include "platform/render/ShadedBox.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteCanvas.h"

namespace hw::icons {

namespace {

constexpr Vec2 kIconSize{64, 64};
constexpr float kMargin = 3;

// One flat polygon of a model in view space (x right, y up, z away from the viewer).
struct Face {
    std::vector<Vec3> points;
    Color color;
    float depth = 0;  // of its solid, so a solid's faces stay together
    // A ground shape: painted before the solids and without the dark outline.
    bool flat = false;
};

// Collects faces and paints them from far to near, as there is no depth test. Set view and forward
// before adding shapes, since Solid uses both to place and drop faces, and call Paint last.
struct ModelPicture {
    std::vector<Face> faces;
    Quat view;  // world to view
    Vec3 forward;

    // Only rotates into view space; the viewer's position is left out because Paint centres the
    // result anyway.
    Vec3 ToView(const Mat4& m, Vec3 p) const { return glm::inverse(view) * Vec3(m * Vec4(p, 1)); }

    // Adds the faces of a convex solid that are turned to the viewer. Each entry of faceList names
    // its corners in order round the edge, in either direction, because `inside` is used to point
    // the normal outward. The first three corners of a face must not lie on one line, as they give
    // the normal.
    void Solid(const Mat4& m, const std::vector<Vec3>& corners,
               const std::vector<std::vector<int>>& faceList, Vec3 inside, const Color& color) {
        std::vector<Vec3> world(corners.size());
        for (std::size_t i = 0; i < corners.size(); ++i) world[i] = Vec3(m * Vec4(corners[i], 1));
        const Vec3 mid = Vec3(m * Vec4(inside, 1));
        const float depth = (glm::inverse(view) * mid).z;
        for (const auto& f : faceList) {
            Vec3 n = glm::normalize(glm::cross(
                world[static_cast<std::size_t>(f[1])] - world[static_cast<std::size_t>(f[0])],
                world[static_cast<std::size_t>(f[2])] - world[static_cast<std::size_t>(f[0])]));
            if (glm::dot(n, world[static_cast<std::size_t>(f[0])] - mid) < 0) n = -n;
            // `forward` points away from the viewer, so a normal with a positive share of it
            // belongs to a back face, and 0 means a face seen edge-on.
            if (glm::dot(n, forward) >= 0) continue;  // turned away
            Face face;
            for (int i : f)
                face.points.push_back(glm::inverse(view) * world[static_cast<std::size_t>(i)]);
            // The normal is still in world space here, so the shading follows how the model is
            // turned in the world.
            face.color = Shaded(color, Shade(n));
            face.depth = depth;
            faces.push_back(std::move(face));
        }
    }

    void Box(const Mat4& m, const ShadedBox& b) {
        const Vec3 h = b.size * 0.5f;
        const Vec3 c = b.center;
        std::vector<Vec3> k;
        // The bits of i choose the corner: 1 for +x, 2 for the top, 4 for +z. Corner 5 is thus +x,
        // bottom, +z. Heights run from 0 to size.y, so b.center is the middle of the base, not of
        // the box.
        for (int i = 0; i < 8; ++i)
            k.push_back(c +
                        Vec3((i & 1) ? h.x : -h.x, (i & 2) ? b.size.y : 0, (i & 4) ? h.z : -h.z));
        Solid(m, k,
              {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}},
              c + Vec3(0, b.size.y * 0.5f, 0), b.color());
    }

    // Corners 0 to 3 go round the eaves; 4 is the tip of a pyramid, or 4 and 5 are the ends of the
    // ridge. A size.x of 4 with an overhang of 0.2 gives w = 2.2. The underside has no face.
    void Roof(const Mat4& m, const Prism& p) {
        const float w = p.size.x * 0.5f + p.overhang, d = p.size.z * 0.5f + p.overhang;
        const Vec3 c = p.center;
        std::vector<Vec3> k{c + Vec3(-w, 0, -d), c + Vec3(w, 0, -d), c + Vec3(w, 0, d),
                            c + Vec3(-w, 0, d)};
        // A point on the axis, above the base and below the top, so it lies inside each of the
        // roof shapes. It also gives the roof its sorting depth.
        const Vec3 inside = c + Vec3(0, p.size.y * 0.3f, 0);
        if (p.shape == PrismShape::Pyramid) {
            k.push_back(c + Vec3(0, p.size.y, 0));
            Solid(m, k, {{0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}}, inside, p.color());
        } else if (p.ridgeAlongX) {
            k.push_back(c + Vec3(-w, p.size.y, 0));
            k.push_back(c + Vec3(w, p.size.y, 0));
            Solid(m, k, {{0, 1, 5, 4}, {3, 2, 5, 4}, {0, 3, 4}, {1, 2, 5}}, inside, p.color());
        } else {
            k.push_back(c + Vec3(0, p.size.y, -d));
            k.push_back(c + Vec3(0, p.size.y, d));
            Solid(m, k, {{0, 3, 5, 4}, {1, 2, 5, 4}, {0, 1, 4}, {3, 2, 5}}, inside, p.color());
        }
    }

    // Ground shapes are not tested for facing or shaded, and their depth stays 0.
    void Flat(const Mat4& m, std::vector<Vec3> pts, const Color& color) {
        Face f;
        for (Vec3& p : pts) f.points.push_back(ToView(m, p));
        f.color = color;
        f.flat = true;
        faces.push_back(std::move(f));
    }

    // Walks the object tree, adding the shapes of each active object. An inactive object ends its
    // branch, so checking activeSelf is enough for everything below it.
    void Visit(const GameObject& go, const Mat4& parent) {
        // The fence of a building under construction is not part of the finished building.
        if (!go.activeSelf() || go.tag() == "construction") return;
        const Transform& t = go.transform();
        // Scale is applied first, then rotation, then position, and last the parent's matrix.
        const Mat4 m = parent * glm::translate(Mat4(1), t.localPosition()) *
                       glm::mat4_cast(t.localRotation()) * glm::scale(Mat4(1), t.localScale());
        for (const ShadedBox* b : go.GetComponents<ShadedBox>()) Box(m, *b);
        for (const Prism* p : go.GetComponents<Prism>()) Roof(m, *p);
        for (const GroundQuad* q : go.GetComponents<GroundQuad>()) {
            const Vec2 h = q->size * 0.5f;
            const Vec3 c = q->center;
            Flat(m,
                 {c + Vec3(-h.x, 0, -h.y), c + Vec3(h.x, 0, -h.y), c + Vec3(h.x, 0, h.y),
                  c + Vec3(-h.x, 0, h.y)},
                 q->color());
        }
        for (const GroundDisc* d : go.GetComponents<GroundDisc>()) {
            if (d->innerRadius > 0) continue;  // rings are markers, not the model
            std::vector<Vec3> pts;
            // Approximates the circle by 24 points, 15 degrees apart.
            for (int i = 0; i < 24; ++i) {
                const float a = 2 * math::kPi * static_cast<float>(i) / 24;
                pts.push_back(d->center + Vec3(std::cos(a), 0, std::sin(a)) * d->radius);
            }
            Flat(m, pts, d->color());
        }
        // Of the level markers only the first level's are shown.
        if (go.tag() == "ups") {
            // The marker group may be empty, so the first child is taken only if there is one.
            if (go.childCount() > 0) Visit(*go.child(0), m);
            return;
        }
        for (int i = 0; i < go.childCount(); ++i) Visit(*go.child(i), m);
    }

    // Fits the collected faces into the canvas and draws them; with no faces the canvas stays
    // untouched. The y axis is negated because it points up in view space and down on the canvas.
    void Paint(SpriteCanvas& c) {
        if (faces.empty()) return;
        Vec2 lo(1e9f), hi(-1e9f);
        for (const Face& f : faces)
            for (const Vec3& p : f.points) {
                lo = glm::min(lo, Vec2(p.x, -p.y));
                hi = glm::max(hi, Vec2(p.x, -p.y));
            }
        // The lower limit avoids a division by zero when the faces have no width or no height.
        const Vec2 span = glm::max(hi - lo, Vec2(1e-4f));
        // One scale for both axes keeps the proportions. On a 64 by 64 canvas the margins leave
        // 58, so a model 2 wide and 4 high gets the smaller of 29 and 14.5 and is drawn 29 by 58.
        const float k =
            std::min((c.width() - 2 * kMargin) / span.x, (c.height() - 2 * kMargin) / span.y);
        // Moves the middle of the scaled bounds to the middle of the canvas.
        const Vec2 offset = Vec2(c.width(), c.height()) * 0.5f - (lo + hi) * 0.5f * k;
        auto screen = [&](const Face& f) {
            std::vector<Vec2> out;
            for (const Vec3& p : f.points) out.push_back(Vec2(p.x, -p.y) * k + offset);
            return out;
        };
        // Ground shapes first, then solids far to near.
        std::stable_sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) {
            if (a.flat != b.flat) return a.flat;
            // Equal depths keep the order of the walk because the sort is stable: the faces of one
            // solid stay together, and a ground shape visited later lies over an earlier one.
            return a.depth > b.depth;
        });
        // A dark outline round the whole model, then the faces.
        for (const Face& f : faces)
            if (!f.flat && f.color.a > 0.5f)
                c.Polygon(screen(f), Color(0.08f, 0.07f, 0.06f, 0.9f), 1.3f);
        // Comes after all the outlines, so opaque faces cover the dark lines inside the model and
        // leave those round its edge.
        for (const Face& f : faces) c.Polygon(screen(f), f.color, 0.25f);
    }
};

// The model of a template as the town's camera sees it; `turn` is applied first.
const Sprite* DrawModel(const std::string& name, const std::string& path, Quat turn) {
    // The name alone is the key, so building and troop names must differ from each other, or the
    // second would get the first one's picture.
    if (const Sprite* s = SpriteAtlas::Get(name)) return s;
    if (!Resources::Load(path)) return SpriteAtlas::GetOrFallback(name);
    // The atlas paints later, after the template cache may have been cleared: look the
    // template up again then instead of keeping a pointer into the cache.
    return SpriteAtlas::Add(name, kIconSize, [path, turn](SpriteCanvas& c) {
        const GameObject* tmpl = Resources::Load(path);
        if (!tmpl) return;
        ModelPicture pic;
        pic.view = math::Euler(30, 45, 0);
        // The direction of view in world space, which Solid compares with its world-space normals.
        pic.forward = pic.view * Vec3(0, 0, 1);
        Mat4 root = glm::mat4_cast(turn);
        // The template's own place is where it would stand; only its shape counts.
        for (int i = 0; i < tmpl->childCount(); ++i) pic.Visit(*tmpl->child(i), root);
        // The walk above starts at the children, so boxes on the template's root object are added
        // here.
        for (const ShadedBox* b : tmpl->GetComponents<ShadedBox>()) pic.Box(root, *b);
        pic.Paint(c);
    });
}

// Splits a number written as 0xRRGGBB into its bytes: 0x1d8fd0 gives red 29, green 143, blue 208.
Color Hex(unsigned rgb, float a = 1) {
    return Color::FromBytes(static_cast<int>((rgb >> 16) & 0xff),
                            static_cast<int>((rgb >> 8) & 0xff), static_cast<int>(rgb & 0xff))
        .WithAlpha(a);
}

// One cut gem: a crown and a pavilion.
void Gem(SpriteCanvas& c, Vec2 at, float r) {
    // The outline is 2r wide, with its flat top 0.8r above `at` and its tip r below it. The layers
    // go from back to front: dark edge, gradient body, lower part, highlight.
    const std::vector<Vec2> outline{at + Vec2(-r, -0.3f * r), at + Vec2(-0.55f * r, -0.8f * r),
                                    at + Vec2(0.55f * r, -0.8f * r), at + Vec2(r, -0.3f * r),
                                    at + Vec2(0, r)};
    c.Polygon(outline, Hex(0x0b3c5a), 1.2f);
    c.Polygon(outline, Paint::Vertical(at.y - r, Hex(0x9ff0ff), at.y + r, Hex(0x1d8fd0)));
    c.Polygon({at + Vec2(-r, -0.3f * r), at + Vec2(r, -0.3f * r), at + Vec2(0, r)},
              Hex(0x2aa8e8, 0.85f));
    c.Polygon({at + Vec2(-0.55f * r, -0.8f * r), at + Vec2(0, -0.3f * r),
               at + Vec2(-0.2f * r, -0.8f * r)},
              Hex(0xffffff, 0.7f));
}

// The position in this list sets the size, from 1 to 5, and with it the atlas key. The loop in
// GemPack counts to 5, so a new name needs that bound changed too.
const char* const kPackNames[] = {"Pile of Diamonds", "Pouch of Diamonds", "Bag of Diamonds",
                                  "Box of Diamonds", "Crate of Diamonds"};

}  // namespace

// Also stores the sprite in the type's record, so code holding the record can use Icon directly.
// An unknown type gets a fallback sprite and changes nothing.
const Sprite* Building(int type) {
    BuildingType* bt = TBDatabase::GetBuildingType(type);
    if (!bt) return SpriteAtlas::GetOrFallback("");
    // Army camps have one model per level; the others share the level-1 model.
    const Sprite* s =
        DrawModel(bt->Name, "Prefabs/Building/" + bt->Name + "_1", math::Euler(0, -90, 0));
    bt->Icon = s;
    return s;
}

// Works like Building, with its own template folder and a different turn of the model.
const Sprite* Troop(int type) {
    ArmyType* at = TBDatabase::GetArmyType(type);
    if (!at) return SpriteAtlas::GetOrFallback("");
    const Sprite* s =
        DrawModel(at->Name, "Prefabs/Army/" + at->Name + "_1", math::Euler(0, -135, 0));
    at->Icon = s;
    return s;
}

// The name must match a list entry exactly; any other name gets the sprite "Gem" or its fallback.
const Sprite* GemPack(const std::string& name) {
    int size = 0;
    for (int i = 0; i < 5; ++i)
        if (name == kPackNames[i]) size = i + 1;
    if (size == 0) return SpriteAtlas::GetOrFallback("Gem");
    const std::string key = "GemPack" + std::to_string(size);
    if (const Sprite* s = SpriteAtlas::Get(key)) return s;
    // The size is captured by value because the painter may run after this call has returned.
    return SpriteAtlas::Add(key, kIconSize, [size](SpriteCanvas& c) {
        // Larger packs: more gems in the heap, and from the box on a container under them.
        if (size >= 3) {
            const Color body = size == 5   ? Hex(0x8a5a2b)
                               : size == 4 ? Hex(0x6d4c9a)
                                           : Hex(0xa0703a);
            c.RoundRect(10, 38, 44, 22, 4, Hex(0x2a1a0c));
            // Lies 2 inside the dark shape on each side, which leaves a rim.
            c.RoundRect(12, 40, 40, 18, 3, body);
            c.Rect(12, 46, 40, 3, Hex(0x000000, 0.25f));
        }
        static const Vec2 spots[] = {{32, 30}, {20, 36}, {44, 36}, {26, 22},
                                     {38, 22}, {14, 26}, {50, 26}, {32, 14}};
        // Sizes 1 to 5 give 2, 3, 5, 7 and 8 gems. The last would be 9, but there are only eight
        // spots, so the limit also keeps the index in range.
        const int count = std::min(8, 1 + size + (size > 2 ? size - 2 : 0));
        const float r = 13.0f - static_cast<float>(size);
        // Counts down so that the gem at the first spot is painted last and lies on top.
        for (int i = count - 1; i >= 0; --i) Gem(c, spots[i], r);
    });
}

// The type database must be filled first, since its counts set the loops. Calling this again adds
// no second copy of a sprite already in the atlas.
void RegisterAll() {
    for (int t = 0; t < TBDatabase::GetBuildingCount(); ++t) Building(t);
    for (int t = 0; t < TBDatabase::GetArmyTypeCount(); ++t) Troop(t);
    for (const char* name : kPackNames) GemPack(name);
}

}  // namespace hw::icons
