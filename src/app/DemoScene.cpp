/*
 * Builds a fixed sample town from simple drawn shapes. BuildDemoScene sets up the camera and two
 * layers of ground, runs one function per kind of building, then adds trees, a caption and a frame
 * counter. A building function asks Building for a root object on a tile and hangs boxes, roofs,
 * icons or labels from it in local coordinates, so the whole building moves when its tile changes.
 * Trees and the caption are placed in world units instead.
 */
#include "app/DemoScene.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/FpsCounter.h"
#include "platform/render/GroundDisc.h"
#include "platform/render/GroundQuad.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Prism.h"
#include "platform/render/ShadedBox.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel3D.h"

namespace hw {
namespace {

constexpr int kGrid = 32;

// Splits a 0xRRGGBB number into its three bytes; 0xc0392b gives 192, 57 and 43. Alpha is passed
// separately as a fraction, so it must not be packed into the number.
Color Hex(unsigned rgb, float a = 1.0f) {
    return Color::FromBytes(static_cast<int>((rgb >> 16) & 0xff),
                            static_cast<int>((rgb >> 8) & 0xff), static_cast<int>(rgb & 0xff))
        .WithAlpha(a);
}

// The centre of a footprint whose low corner is tile (x, z), tiles of one unit, grid centred
// on the origin.
Vec3 TileCentre(int x, int z, int w, int d) {
    // The town hall at tile (14, 14), 4 by 4, gives 14 - 16 + 2 = 0 on both axes, the origin. A
    // footprint with an odd side is centred on a half unit: a wall at x = 6 gives 6 - 16 + 0.5 =
    // -9.5.
    return {static_cast<float>(x) - kGrid / 2.0f + static_cast<float>(w) / 2.0f, 0,
            static_cast<float>(z) - kGrid / 2.0f + static_cast<float>(d) / 2.0f};
}

// Returns the root that a building's parts are attached to, already holding its ground shadow. The
// shadow is 0.1 smaller than the footprint, which leaves a thin gap between the shadows of
// buildings on touching tiles.
GameObject* Building(const std::string& name, int x, int z, int w, int d) {
    GameObject* go = GameObject::Create(name);
    go->transform().setPosition(TileCentre(x, z, w, d));
    go->AddComponent<SortingGroup>();
    auto* shadow = go->AddComponent<GroundQuad>();
    shadow->size = {static_cast<float>(w) - 0.1f, static_cast<float>(d) - 0.1f};
    shadow->setColor(Color(0, 0, 0, 0.16f));
    return go;
}

// The position is local to the parent. Callers stack parts by treating its y as the underside: the
// town hall's base is 0.35 high from 0, its body starts at 0.35 and is 1.5 high, and its roof
// starts at 1.85.
ShadedBox* Box(GameObject* parent, Vec3 at, Vec3 size, const Color& c) {
    GameObject* go = GameObject::Create("Box", parent);
    go->transform().setLocalPosition(at);
    auto* b = go->AddComponent<ShadedBox>();
    b->size = size;
    b->setColor(c);
    return b;
}

// The overhang is how far the roof reaches past the given size, so callers pass the size of the
// body below it. Tents, trees and the camp fire pass 0 because they have no walls to cover.
Prism* Roof(GameObject* parent, Vec3 at, Vec3 size, const Color& c, PrismShape shape,
            float overhang = 0.12f) {
    GameObject* go = GameObject::Create("Roof", parent);
    go->transform().setLocalPosition(at);
    auto* r = go->AddComponent<Prism>();
    r->size = size;
    r->shape = shape;
    r->overhang = overhang;
    r->setColor(c);
    return r;
}

void Label(GameObject* parent, const std::string& text, float height) {
    GameObject* go = GameObject::Create("Label", parent);
    go->transform().setLocalPosition({0, height, 0});
    auto* t = go->AddComponent<TextLabel3D>();
    t->text = text;
    t->fontSize = 15;
    t->sortingLayerName = "overgame";
}

void Icon(GameObject* parent, const std::string& sprite, float height) {
    GameObject* go = GameObject::Create("Icon", parent);
    go->transform().setLocalPosition({0, height, 0});
    auto* s = go->AddComponent<SpriteRenderer>();
    s->setSprite(sprite);
    s->size = {0.9f, 0.9f};
    s->pivot = {0.5f, 0.0f};
}

void TownHall() {
    GameObject* b = Building("TownHall", 14, 14, 4, 4);
    Box(b, {0, 0, 0}, {3.4f, 0.35f, 3.4f}, Hex(0x8a8d91));
    Box(b, {0, 0.35f, 0}, {3.0f, 1.5f, 3.0f}, Hex(0xb9bcc0));
    Roof(b, {0, 1.85f, 0}, {3.0f, 1.3f, 3.0f}, Hex(0xc0392b), PrismShape::Gable);
    Box(b, {-0.9f, 1.85f, 0.9f}, {0.1f, 2.0f, 0.1f}, Hex(0x5a4632));
    // The flag's centre is shifted so that its edge meets the pole: the pole's side is at -0.9 +
    // 0.05 = -0.85, and the flag, 0.6 wide around -0.55, starts there too. Its top at 3.75 stays
    // 0.1 below the pole's.
    Box(b, {-0.9f + 0.35f, 3.35f, 0.9f}, {0.6f, 0.4f, 0.05f}, Hex(0xe74c3c));
    Label(b, "Town Hall", 3.9f);
}

void GoldStorage() {
    GameObject* b = Building("GoldStorage", 8, 15, 3, 3);
    Box(b, {0, 0, 0}, {2.6f, 1.0f, 2.6f}, Hex(0x9c6b22));
    Box(b, {0, 1.0f, 0}, {2.2f, 0.5f, 2.2f}, Hex(0xf1c40f));
    Roof(b, {0, 1.5f, 0}, {2.2f, 0.7f, 2.2f}, Hex(0xe0b020), PrismShape::Pyramid, 0.0f);
    // The roof ends at 1.5 + 0.7 = 2.2, so the icon, whose pivot is at its bottom edge, floats 0.2
    // above it. The elixir storage keeps the same gap, 2.6 over 2.4.
    Icon(b, "Gold", 2.4f);
}

void ElixirStorage() {
    GameObject* b = Building("ElixirStorage", 21, 15, 3, 3);
    Box(b, {0, 0, 0}, {2.6f, 0.4f, 2.6f}, Hex(0x6b4c7a));
    Box(b, {0, 0.4f, 0}, {1.9f, 1.4f, 1.9f}, Hex(0xb45be0));
    Roof(b, {0, 1.8f, 0}, {1.9f, 0.6f, 1.9f}, Hex(0xd98cf7), PrismShape::Pyramid, 0.05f);
    Icon(b, "Elixir", 2.6f);
}

void Barracks() {
    GameObject* b = Building("Barracks", 14, 20, 3, 3);
    Box(b, {0, 0, 0}, {2.6f, 1.1f, 2.4f}, Hex(0xb03030));
    Roof(b, {0, 1.1f, 0}, {2.6f, 0.8f, 2.4f}, Hex(0x5d2b20), PrismShape::Gable);
    // The door is centred on the wall's face at half the depth of 2.4, so half its thickness
    // stands out and the two surfaces do not coincide.
    Box(b, {0, 0, -1.2f}, {0.7f, 0.7f, 0.05f}, Hex(0x3b2416));
}

void ArmyCamp() {
    GameObject* b = Building("ArmyCamp", 20, 7, 4, 4);
    // The ring runs from 1.5 to 1.8 and the yard fills the circle up to 1.5, so they meet without
    // a gap. Both stay within the 2 units from the centre to the footprint's edge.
    auto* ring = b->AddComponent<GroundDisc>();
    ring->radius = 1.8f;
    ring->innerRadius = 1.5f;
    ring->setColor(Hex(0x7a5a3a));
    auto* yard = b->AddComponent<GroundDisc>();
    yard->radius = 1.5f;
    yard->setColor(Hex(0x8fb35a));
    yard->sortingOrder = -1;
    Roof(b, {0, 0, 0}, {0.6f, 0.7f, 0.6f}, Hex(0xff8c1a), PrismShape::Pyramid, 0.0f);
    for (int i = 0; i < 3; ++i) {
        // The three tents stand at x = -1, 0 and 1; each is 0.7 wide, which leaves 0.3 between
        // them.
        Vec3 at(-1.0f + static_cast<float>(i), 0, 1.0f);
        Roof(b, at, {0.7f, 0.6f, 0.7f}, Hex(0x4f8a3a), PrismShape::Gable, 0.0f);
    }
}

void Tower() {
    GameObject* b = Building("CannonTower", 9, 8, 2, 2);
    Box(b, {0, 0, 0}, {1.7f, 1.6f, 1.7f}, Hex(0x56595e));
    Box(b, {0, 1.6f, 0}, {1.2f, 0.5f, 1.2f}, Hex(0x3c3f44));
    Box(b, {0.35f, 1.85f, 0.35f}, {0.22f, 0.22f, 0.9f}, Hex(0x1f2226));
    auto* range = b->AddComponent<GroundDisc>();
    // Only a thin band 0.15 wide is drawn. At this radius the circle is large, so it gets 96
    // segments of 3.75 degrees each to look round.
    range->radius = 5.5f;
    range->innerRadius = 5.35f;
    range->setColor(Color(1, 1, 1, 0.45f));
    range->segments = 96;
    GameObject* beam = GameObject::Create("Beam", b);
    auto* line = beam->AddComponent<LineRenderer>();
    // These points are in world space, hence the tower's position is added to each. The first
    // offset is the muzzle: the barrel is 0.9 long around z = 0.35, so it ends at z = 0.8.
    line->positions = {b->transform().position() + Vec3(0.35f, 2.0f, 0.8f),
                       b->transform().position() + Vec3(-2.6f, 0.3f, -3.4f)};
    line->SetWidth(0.12f, 0.04f);
    line->startColor = Hex(0xff5040);
    line->endColor = Hex(0xffd0a0, 0.6f);
    line->sortingLayerName = "overgame";
}

void BuilderHut() {
    GameObject* b = Building("BuilderHut", 24, 21, 2, 2);
    Box(b, {0, 0, 0}, {1.6f, 0.8f, 1.6f}, Hex(0x8b5a2b));
    Roof(b, {0, 0.8f, 0}, {1.6f, 0.6f, 1.6f}, Hex(0x5e3b1a), PrismShape::Gable);
}

void Walls() {
    // A short run of wall pieces with their joining segments.
    for (int i = 0; i < 8; ++i) {
        GameObject* w = Building("Wall", 6 + i, 12, 1, 1);
        Box(w, {0, 0, 0}, {0.6f, 0.8f, 0.6f}, Hex(0x9ea3a8));
        // The joint sits on the border between two tiles, half a unit from the centre. The gap
        // between pieces runs from 0.3 to 0.7 and the joint from 0.275 to 0.725, so it reaches
        // slightly into both. The last piece has no neighbour on this side and gets none.
        if (i < 7) Box(w, {0.5f, 0, 0}, {0.45f, 0.6f, 0.4f}, Hex(0x8a8f94));
    }
    // The second arm starts at 1 because the first run already placed the corner at tile (6, 12).
    // Each joint points back towards higher z, to the piece before it, so the first one reaches
    // the corner and the last needs no exception.
    for (int i = 1; i < 6; ++i) {
        GameObject* w = Building("Wall", 6, 12 - i, 1, 1);
        Box(w, {0, 0, 0}, {0.6f, 0.8f, 0.6f}, Hex(0x9ea3a8));
        Box(w, {0, 0, 0.5f}, {0.4f, 0.6f, 0.45f}, Hex(0x8a8f94));
    }
}

// Takes world units, not tiles, and the scale applies to each dimension. The parts overlap on
// purpose: at scale 1 the trunk ends at 0.5, the lower crown spans 0.4 to 1.3 and the upper one
// 0.9 to 1.7.
void Tree(float x, float z, float s) {
    GameObject* t = GameObject::Create("Tree");
    t->transform().setPosition({x, 0, z});
    t->AddComponent<SortingGroup>();
    auto* shadow = t->AddComponent<GroundDisc>();
    shadow->radius = 0.55f * s;
    shadow->setColor(Color(0, 0, 0, 0.2f));
    Box(t, {0, 0, 0}, {0.2f * s, 0.5f * s, 0.2f * s}, Hex(0x6b4423));
    Roof(t, {0, 0.4f * s, 0}, {1.0f * s, 0.9f * s, 1.0f * s}, Hex(0x2e7d32), PrismShape::Pyramid,
         0);
    Roof(t, {0, 0.9f * s, 0}, {0.7f * s, 0.8f * s, 0.7f * s}, Hex(0x388e3c), PrismShape::Pyramid,
         0);
}

}  // namespace

void BuildDemoScene() {
    GameObject* rig = GameObject::Create("CameraRoot");
    GameObject* camObj = GameObject::Create("Main Camera", rig);
    camObj->setTag("MainCamera");
    camObj->transform().setLocalRotation(math::Euler(30, 45, 0));
    // The rotation has to be set first, because forward is read from it. Backing off 60 units
    // along the view direction keeps the rig's origin in the middle of the picture; with an
    // orthographic camera the distance does not change the scale.
    camObj->transform().setLocalPosition(camObj->transform().forward() * -60.0f);
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = 11;
    cam->backgroundColor = Hex(0x3f6d31);

    GameObject* land = GameObject::Create("Land");
    auto* landQuad = land->AddComponent<GroundQuad>();
    landQuad->size = {96, 96};
    landQuad->setColor(Hex(0x4a7f38));
    landQuad->gridX = landQuad->gridZ = 24;
    landQuad->gridColor = Color(0, 0, 0, 0.05f);
    // The land and the town ground lie at the same height, so the sorting order is what keeps the
    // land underneath: -2 here against -1 for the town.
    landQuad->sortingOrder = -2;

    GameObject* town = GameObject::Create("TownGround");
    auto* ground = town->AddComponent<GroundQuad>();
    ground->size = {kGrid, kGrid};
    ground->setColor(Hex(0x67a64c));
    ground->gridX = ground->gridZ = kGrid;
    ground->gridColor = Color(0, 0, 0, 0.10f);
    ground->checkerColor = Color(1, 1, 1, 0.025f);
    ground->outlineColor = Hex(0x3d6b2c, 0.8f);
    ground->outlineWidth = 2;
    ground->sortingOrder = -1;

    TownHall();
    GoldStorage();
    ElixirStorage();
    Barracks();
    ArmyCamp();
    Tower();
    BuilderHut();
    Walls();
    // Each entry is x, z and scale. The grid reaches 16 units from the origin, so the first six
    // trees stand outside it; the last three stand inside, on tile centres such as (4.5, 11.5).
    const float trees[][3] = {{-18.5f, 3, 1.2f},     {-19.5f, -6, 1.0f},  {-17.8f, -12, 1.3f},
                              {6, -18.6f, 1.1f},     {-4, -19, 0.9f},     {18.7f, -4, 1.2f},
                              {13.5f, -10.5f, 1.0f}, {-9.5f, 9.5f, 0.9f}, {4.5f, 11.5f, 1.1f}};
    for (const auto& t : trees) Tree(t[0], t[1], t[2]);

    GameObject* caption = GameObject::Create("Caption");
    caption->transform().setPosition({-11, 0, -12});
    auto* text = caption->AddComponent<TextLabel3D>();
    text->text = "Hearthwall";
    text->fontSize = 28;
    text->setColor(Hex(0xfff4d6));
    text->sortingLayerName = "overgame";

    GameObject::Create("Stats")->AddComponent<FpsCounter>();
}

void RegisterDemoScene() {
    // A negative index means the name is not registered yet, so calling this again adds no second
    // entry.
    if (SceneManager::BuildIndexOf("Demo") < 0) SceneManager::Register("Demo", BuildDemoScene);
}

}  // namespace hw
