#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "RenderFixture.h"
#include "platform/core/Random.h"
#include "platform/render/DrawOrder.h"
#include "platform/render/GroundDisc.h"
#include "platform/render/GroundQuad.h"
#include "platform/render/Prism.h"
#include "platform/render/SpriteRenderer.h"

using namespace hw;
using hw::test::RenderTest;

class DrawOrderTest : public RenderTest {};

namespace {
bool SameHue(const Color& pixel, const Color& base) {
    // Faces are the base colour scaled by their light; compare the ratios of the channels.
    float k = base.r / std::max(pixel.r, 1e-3f);
    return std::abs(pixel.g * k - base.g) < 0.06f && std::abs(pixel.b * k - base.b) < 0.06f;
}
}  // namespace

TEST_F(DrawOrderTest, NearBoxCoversTheTallBoxBehindIt) {
    IsoCamera({1, 0, 1}, 5);
    const Color red(0.8f, 0.1f, 0.1f), blue(0.1f, 0.2f, 0.8f);
    // Created far one last so that creation order cannot pass for depth order.
    ShadedBox* nearBox = Box("near", {0, 0, 0}, {2, 1, 2}, red);
    ShadedBox* farBox = Box("far", {2.2f, 0, 2.2f}, {2, 3, 2}, blue);
    Render(true);
    engine_->Step(1.0f / 60);
    EXPECT_GT(RankOf(nearBox), RankOf(farBox));

    // On screen the far box rises behind the near one's top: that pixel shows the near box.
    Camera* cam = Camera::main();
    Vec3 s = cam->WorldToScreenPoint({0.8f, 1, 0.8f});
    Color px = offscreen_->PixelAt(static_cast<int>(s.x), static_cast<int>(s.y));
    EXPECT_TRUE(SameHue(px, red)) << px.r << " " << px.g << " " << px.b;
    // Higher up only the far box is there.
    Vec3 above = cam->WorldToScreenPoint({2.2f, 2.5f, 2.2f});
    Color px2 = offscreen_->PixelAt(static_cast<int>(above.x), static_cast<int>(above.y));
    EXPECT_TRUE(SameHue(px2, blue)) << px2.r << " " << px2.g << " " << px2.b;
    // The top face is the tint itself; the two sides the view shows are darker, each
    // differently.
    Vec3 top = cam->WorldToScreenPoint({0, 1, 0});
    Vec3 left = cam->WorldToScreenPoint({-1, 0.5f, 0});   // the −x face
    Vec3 right = cam->WorldToScreenPoint({0, 0.5f, -1});  // the −z face
    Color t = offscreen_->PixelAt(static_cast<int>(top.x), static_cast<int>(top.y));
    Color l = offscreen_->PixelAt(static_cast<int>(left.x) + 3, static_cast<int>(left.y));
    Color r = offscreen_->PixelAt(static_cast<int>(right.x) - 3, static_cast<int>(right.y));
    EXPECT_NEAR(t.r, red.r, 0.02f);
    EXPECT_LT(l.r, t.r - 0.1f);
    EXPECT_LT(r.r, l.r - 0.1f);
}

// Each frame starts from the order the frame before drew in: boxes that trade places, and a
// box that joins the others, must still come out back to front, on screen as in the items.
TEST_F(DrawOrderTest, BoxesThatTradePlacesTradeTheirOrderFromOneFrameToTheNext) {
    Camera* cam = IsoCamera({1, 0, 1}, 5);
    const Color red(0.8f, 0.1f, 0.1f), blue(0.1f, 0.2f, 0.8f), green(0.1f, 0.7f, 0.2f);
    ShadedBox* a = Box("a", {0, 0, 0}, {2, 1, 2}, red);
    ShadedBox* b = Box("b", {2.2f, 0, 2.2f}, {2, 3, 2}, blue);
    Render(true);
    engine_->Step(1.0f / 60);
    engine_->Step(1.0f / 60);
    ASSERT_GT(RankOf(a), RankOf(b));

    // Where the two overlap on screen, the nearer one shows.
    const auto shows = [&](const Color& c) {
        Vec3 s = cam->WorldToScreenPoint({1.1f, 0.9f, 1.1f});
        return SameHue(offscreen_->PixelAt(static_cast<int>(s.x), static_cast<int>(s.y)), c);
    };
    EXPECT_TRUE(shows(red));
    a->transform().setPosition({2.2f, 0, 2.2f});
    b->transform().setPosition({0, 0, 0});
    engine_->Step(1.0f / 60);
    EXPECT_GT(RankOf(b), RankOf(a));
    EXPECT_TRUE(shows(blue));

    // One more item than the frame before: the nearest of the three last.
    ShadedBox* c = Box("c", {-2.2f, 0, -2.2f}, {1, 1, 1}, green);
    engine_->Step(1.0f / 60);
    ASSERT_EQ(render_->items().size(), 3u);
    EXPECT_EQ(RankOf(c), 2);
    EXPECT_GT(RankOf(b), RankOf(a));
    // Each item still names its own commands, in drawing order.
    const DrawList& list = render_->drawList();
    for (const RenderItem& it : render_->items()) {
        ASSERT_GT(it.commandCount, 0u);
        const DrawCommand& first = list.commands[it.firstCommand];
        EXPECT_TRUE(
            SameHue(list.vertices[list.indices[first.firstIndex]].color.ToColor(), it.source->color()));
    }
}

// Visuals that come to stand in one place tie in every key: the one made first is drawn first
// (the other over it), as in a first frame, even when it was drawn last the frame before.
TEST_F(DrawOrderTest, VisualsThatComeToTieDrawInTheOrderTheyWereMade) {
    IsoCamera({0, 0, 0}, 5);
    ShadedBox* first = Box("first", {0, 0, 0}, {1, 1, 1}, Color::White());
    ShadedBox* second = Box("second", {2, 0, 2}, {1, 1, 1}, Color::White());
    Render();
    engine_->Step(1.0f / 60);
    ASSERT_LT(RankOf(second), RankOf(first));  // the far one first
    second->transform().setPosition({0, 0, 0});
    engine_->Step(1.0f / 60);
    EXPECT_LT(RankOf(first), RankOf(second));
}

// Boxes with square footprints on a tile grid, as buildings stand: wherever two of them can
// overlap on screen, the one in front (lower x or lower z, the side the camera is on) must be
// drawn later.
TEST_F(DrawOrderTest, RandomTownOfBoxesDrawsBackToFront) {
    Random::InitState(1234);
    Camera* cam = IsoCamera({0, 0, 0}, 12);
    struct Placed {
        ShadedBox* box;
        float x0, x1, z0, z1;
    };
    std::vector<Placed> placed;
    std::vector<int> used(24 * 24, 0);
    for (int attempt = 0; attempt < 400 && placed.size() < 40; ++attempt) {
        int size = Random::Range(1, 5);
        int tx = Random::Range(0, 24 - size), tz = Random::Range(0, 24 - size);
        bool free = true;
        for (int i = tx; i < tx + size && free; ++i)
            for (int k = tz; k < tz + size && free; ++k) free = used[i * 24 + k] == 0;
        if (!free) continue;
        for (int i = tx; i < tx + size; ++i)
            for (int k = tz; k < tz + size; ++k) used[i * 24 + k] = 1;
        float half = static_cast<float>(size) / 2;
        Vec3 c(static_cast<float>(tx) - 12 + half, 0, static_cast<float>(tz) - 12 + half);
        float height = Random::Range(0.3f, 4.0f);
        float inset = 0.1f;
        ShadedBox* b = Box("b", c, {size - 2 * inset, height, size - 2 * inset}, Color::White());
        placed.push_back(
            {b, c.x - half + inset, c.x + half - inset, c.z - half + inset, c.z + half - inset});
    }
    ASSERT_GE(placed.size(), 25u);
    Render();
    engine_->Step(1.0f / 60);

    auto screenSpan = [&](const Placed& p) {
        float lo = 1e9f, hi = -1e9f;
        for (float x : {p.x0, p.x1})
            for (float z : {p.z0, p.z1}) {
                float sx = cam->WorldToScreenPoint({x, 0, z}).x;
                lo = std::min(lo, sx);
                hi = std::max(hi, sx);
            }
        return std::pair<float, float>(lo, hi);
    };
    int checked = 0;
    for (std::size_t i = 0; i < placed.size(); ++i)
        for (std::size_t j = 0; j < placed.size(); ++j) {
            const Placed& a = placed[i];
            const Placed& b = placed[j];
            bool aInFront = a.x1 <= b.x0 || a.z1 <= b.z0;
            bool bInFront = b.x1 <= a.x0 || b.z1 <= a.z0;
            if (!aInFront || bInFront) continue;
            auto sa = screenSpan(a), sb = screenSpan(b);
            if (std::min(sa.second, sb.second) - std::max(sa.first, sb.first) < 0.5f) continue;
            ++checked;
            EXPECT_GT(RankOf(a.box), RankOf(b.box)) << "boxes " << i << " and " << j;
        }
    EXPECT_GT(checked, 20);
}

TEST_F(DrawOrderTest, LayersOrdersAndGroundRulesComeBeforeDepth) {
    IsoCamera({0, 0, 0}, 10);
    struct Case {
        const char* what;
        bool firstFlat;
        const char* firstLayer;
        int firstOrder;
        Vec3 firstAt;
        bool secondFlat;
        const char* secondLayer;
        int secondOrder;
        Vec3 secondAt;
        bool firstDrawnLast;
    };
    // "first" stands nearer the camera than "second" in every case, so depth alone would draw
    // it last.
    const Case cases[] = {
        {"depth alone", false, "game", 0, {-2, 0, -2}, false, "game", 0, {2, 0, 2}, true},
        {"later layer wins", false, "Default", 0, {-2, 0, -2}, false, "game", 0, {2, 0, 2}, false},
        {"higher order wins", false, "game", 0, {-2, 0, -2}, false, "game", 1, {2, 0, 2}, false},
        {"ground under standing", true, "game", 5, {-2, 0, -2}, false, "game", 0, {2, 0, 2}, false},
        {"undergame stands over ground",
         true,
         "Default",
         0,
         {-2, 0, -2},
         false,
         "undergame",
         0,
         {2, 0, 2},
         false},
        {"overgame ground over standing",
         true,
         "overgame",
         0,
         {-2, 0, -2},
         false,
         "game",
         0,
         {2, 0, 2},
         true},
        {"grounds by depth", true, "Default", 0, {-2, 0, -2}, true, "Default", 0, {2, 0, 2}, true},
        {"unknown layer is Default",
         false,
         "nosuchlayer",
         0,
         {-2, 0, -2},
         false,
         "game",
         0,
         {2, 0, 2},
         false},
    };
    Render();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto make = [&](bool flat, const char* layer, int order, Vec3 at) -> Renderer* {
            Renderer* r;
            if (flat) {
                auto* q = GameObject::Create("quad")->AddComponent<GroundQuad>();
                q->size = {1.5f, 1.5f};
                r = q;
            } else {
                r = Box("box", {0, 0, 0}, {1, 1, 1}, Color::White());
            }
            r->transform().setPosition(at);
            r->sortingLayerName = layer;
            r->sortingOrder = order;
            return r;
        };
        Renderer* second = make(c.secondFlat, c.secondLayer, c.secondOrder, c.secondAt);
        Renderer* first = make(c.firstFlat, c.firstLayer, c.firstOrder, c.firstAt);
        engine_->Step(1.0f / 60);
        ASSERT_GE(RankOf(first), 0);
        ASSERT_GE(RankOf(second), 0);
        EXPECT_EQ(RankOf(first) > RankOf(second), c.firstDrawnLast);
        GameObject::DestroyImmediate(first->gameObject());
        GameObject::DestroyImmediate(second->gameObject());
    }
}

TEST_F(DrawOrderTest, SortingGroupKeepsAModelTogetherAndBuildsItFromTheGroundUp) {
    IsoCamera({0, 0, 0}, 8);
    // A house whose chimney stands on the far corner of its roof line, and a low box in front.
    GameObject* house = GameObject::Create("house");
    house->transform().setPosition({2, 0, 2});
    house->AddComponent<SortingGroup>();
    auto* base = house->AddComponent<ShadedBox>();
    base->size = {2, 1, 2};
    GameObject* chimney = GameObject::Create("chimney", house);
    chimney->transform().setLocalPosition({0.7f, 1, 0.7f});
    auto* stack = chimney->AddComponent<ShadedBox>();
    stack->size = {0.3f, 0.8f, 0.3f};
    GameObject* roofObj = GameObject::Create("roof", house);
    roofObj->transform().setLocalPosition({0, 1, 0});
    auto* roof = roofObj->AddComponent<Prism>();
    ShadedBox* front = Box("front", {0, 0, -0.5f}, {1, 0.5f, 1}, Color::White());
    Render();
    // The first frame and the ones after it, which find the groups they knew.
    for (int frame = 0; frame < 2; ++frame) {
        engine_->Step(1.0f / 60);
        EXPECT_LT(RankOf(base), RankOf(roof));
        EXPECT_LT(RankOf(base), RankOf(stack));
        // The whole house is behind the front box, chimney included: without the group the
        // chimney's far ground point would still sort behind, but the roof's would not.
        for (Renderer* part : std::initializer_list<Renderer*>{base, stack, roof})
            EXPECT_LT(RankOf(part), RankOf(front)) << "frame " << frame;
    }
    // The house moved in front: the whole of it follows its group's new place.
    house->transform().setPosition({-2, 0, -2.5f});
    engine_->Step(1.0f / 60);
    for (Renderer* part : std::initializer_list<Renderer*>{base, stack, roof})
        EXPECT_GT(RankOf(part), RankOf(front));
}

TEST_F(DrawOrderTest, HiddenDisabledAndMaskedVisualsAreNotDrawn) {
    Camera* cam = IsoCamera();
    ShadedBox* shown = Box("shown", {0, 0, 0}, {1, 1, 1}, Color::White());
    ShadedBox* inactive = Box("inactive", {1, 0, 0}, {1, 1, 1}, Color::White());
    inactive->gameObject()->SetActive(false);
    ShadedBox* disabled = Box("disabled", {2, 0, 0}, {1, 1, 1}, Color::White());
    disabled->setEnabled(false);
    ShadedBox* masked = Box("masked", {3, 0, 0}, {1, 1, 1}, Color::White());
    masked->gameObject()->setLayer(14);
    cam->cullingMask = ~(1u << 14);
    ShadedBox* offScreen = Box("far away", {500, 0, -500}, {1, 1, 1}, Color::White());
    Render();
    engine_->Step(1.0f / 60);
    EXPECT_GE(RankOf(shown), 0);
    EXPECT_EQ(RankOf(inactive), -1);
    EXPECT_EQ(RankOf(disabled), -1);
    EXPECT_EQ(RankOf(masked), -1);
    EXPECT_EQ(RankOf(offScreen), -1);
    EXPECT_GE(render_->stats().culled, 1);

    cam->cullingMask = ~0u;
    inactive->gameObject()->SetActive(true);
    engine_->Step(1.0f / 60);
    EXPECT_GE(RankOf(inactive), 0);
    EXPECT_GE(RankOf(masked), 0);
    // Under an unchanged view a box adds what it added before, and one off screen stays out.
    EXPECT_GE(RankOf(shown), 0);
    EXPECT_EQ(RankOf(offScreen), -1);
    EXPECT_GE(render_->stats().culled, 1);
}

TEST_F(DrawOrderTest, TintColourIsTheMaterialColourOfEveryVisual) {
    IsoCamera();
    ShadedBox* box = Box("box", {0, 0, 0}, {1, 1, 1}, Color::White());
    auto* quad = GameObject::Create("grid")->AddComponent<GroundQuad>();
    auto* sprite = GameObject::Create("icon")->AddComponent<SpriteRenderer>();
    sprite->setSprite("Gold");
    const Color landable(0, 1, 0, 0.5f);
    for (Renderer* r : std::initializer_list<Renderer*>{box, quad, sprite}) {
        r->SetColor("_TintColor", landable);
        EXPECT_EQ(r->GetColor("_TintColor"), landable);
    }
    box->SetColor("_Glow", Color(1, 0, 1));  // another property is kept but draws nothing
    EXPECT_EQ(box->GetColor("_Glow"), Color(1, 0, 1));
    EXPECT_EQ(box->GetColor("_TintColor"), landable);
    Render();
    engine_->Step(1.0f / 60);
    const DrawList& list = render_->drawList();
    for (Renderer* r : std::initializer_list<Renderer*>{box, quad, sprite}) {
        int rank = RankOf(r);
        ASSERT_GE(rank, 0);
        const RenderItem& item = render_->items()[static_cast<std::size_t>(rank)];
        const DrawCommand& cmd = list.commands[item.firstCommand];
        int maxGreen = 0;
        for (std::uint32_t k = 0; k < cmd.indexCount; ++k) {
            const Vertex2D& v = list.vertices[list.indices[cmd.firstIndex + k]];
            EXPECT_EQ(v.color.r, 0);
            EXPECT_EQ(v.color.a, Rgba8::Byte(0.5f));
            maxGreen = std::max<int>(maxGreen, v.color.g);
        }
        EXPECT_EQ(maxGreen, 255);  // the brightest face (or the flat colour) is the tint
    }
}

TEST_F(DrawOrderTest, RingsAndDiscsScaleWithTheirObject) {
    Camera* cam = IsoCamera({0, 0, 0}, 10);
    auto* ring = GameObject::Create("range")->AddComponent<GroundDisc>();
    ring->radius = 0.5f;
    ring->innerRadius = 0.45f;
    ring->transform().setLocalScale({8, 1, 8});  // 2 × an attack range of 4
    Render();
    engine_->Step(1.0f / 60);
    const DrawList& list = render_->drawList();
    ASSERT_EQ(list.commands.size(), 1u);
    // Every outer vertex lies on the circle of radius 4 on the ground.
    int onCircle = 0;
    for (const Vertex2D& v : list.vertices) {
        Vec3 hit;
        ASSERT_TRUE(cam->ScreenPointToGround(v.position, hit));
        float r = glm::length(Vec2(hit.x, hit.z));
        EXPECT_TRUE(std::abs(r - 4) < 1e-2f || std::abs(r - 3.6f) < 1e-2f) << r;
        onCircle += std::abs(r - 4) < 1e-2f;
    }
    EXPECT_EQ(onCircle, ring->segments);
}

TEST(DrawOrderKeys, SortLikeTheItemsThemselves) {
    // Few distinct values, so that every field ties often and the later ones decide; signed
    // zeros compare equal; the ground run ignores group depth and height.
    Random::InitState(11);
    const float values[] = {-3.5f, -0.0f, 0.0f, 0.25f, 7.0f};
    auto pick = [&] { return values[Random::Range(0, 5)]; };
    std::vector<RenderItem> items(600);
    for (std::size_t k = 0; k < items.size(); ++k) {
        RenderItem& it = items[k];
        it.tier = static_cast<std::uint8_t>(Random::Range(0, 2));
        it.layer = Random::Range(-1, 2);
        it.order = Random::Range(-2, 2);
        it.groupDepth = pick();
        it.height = pick();
        it.depth = pick();
        it.visual = static_cast<std::uint32_t>(Random::Range(0, 40));
        it.seq = static_cast<std::uint32_t>(k);
    }
    std::vector<RenderItem> expected = items;
    std::sort(expected.begin(), expected.end(), DrawsBefore);
    std::vector<DrawOrderKey> keys;
    std::vector<RenderItem> spare;
    SortInDrawingOrder(items, keys, spare);
    ASSERT_EQ(items.size(), expected.size());
    for (std::size_t k = 0; k < items.size(); ++k) EXPECT_EQ(items[k].seq, expected[k].seq) << k;
}
