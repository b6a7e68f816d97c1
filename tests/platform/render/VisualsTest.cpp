/*
 * Checks what visuals add to a frame, by reading the render system's items, draw commands,
 * vertices and texts after a step. A test places a camera and visuals, calls Render() to attach
 * the render system, then steps the engine and compares the list with positions worked out from
 * the camera or with a second visual drawn alone. A further Step() changes the list, so results to
 * be compared across frames are copied out first. The later tests do this through AddedBy() and
 * hold reused shapes against freshly made ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>

#include "RenderFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/GroundQuad.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Prism.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel3D.h"

using namespace hw;
using hw::test::RenderTest;

class VisualsTest : public RenderTest {};

TEST_F(VisualsTest, TemplatesSetTheFieldsOfEveryVisual) {
    RegisterRenderComponents();
    auto tpl = Resources::BuildFromXml(R"(
      <Object name="Barracks">
        <Component type="ShadedBox" size="2 1 2" color="#b03030" sortingLayerName="game"/>
        <Object name="roof" position="0 1 0">
          <Component type="Prism" size="2 0.8 2" shape="pyramid" overhang="0.1"/>
        </Object>
        <Object name="grid"><Component type="GroundQuad" size="3 3" grid="3 3"
            gridColor="0 0 0 0.5" color="0 1 0 0.5"/></Object>
        <Object name="icon"><Component type="SpriteRenderer" sprite="Gold" mode="ground"
            color="1 1 0" sortingOrder="4"/></Object>
        <Object name="beam"><Component type="LineRenderer" positions="0 0 0;1 2 3"
            width="0.25" useWorldSpace="false"/></Object>
        <Object name="label"><Component type="TextLabel3D" text="Barracks" fontSize="14"/></Object>
        <Object name="cam"><Component type="Camera" orthographicSize="12"/></Object>
      </Object>)",
                                       "test");
    ASSERT_NE(tpl, nullptr);
    auto* box = tpl->GetComponent<ShadedBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size, Vec3(2, 1, 2));
    EXPECT_EQ(box->GetColor("_TintColor"), Color::FromBytes(0xb0, 0x30, 0x30));
    EXPECT_EQ(box->sortingLayerName, "game");
    auto* roof = tpl->FindChild("roof")->GetComponent<Prism>();
    EXPECT_EQ(roof->shape, PrismShape::Pyramid);
    EXPECT_FLOAT_EQ(roof->overhang, 0.1f);
    auto* grid = tpl->FindChild("grid")->GetComponent<GroundQuad>();
    EXPECT_EQ(grid->gridX, 3);
    EXPECT_EQ(grid->color(), Color(0, 1, 0, 0.5f));
    auto* icon = tpl->FindChild("icon")->GetComponent<SpriteRenderer>();
    EXPECT_EQ(icon->sprite(), SpriteAtlas::Get("Gold"));
    EXPECT_EQ(icon->mode, SpriteMode::Ground);
    // A sprite's colour attribute goes to its own field and leaves the tint white, whereas the box
    // above took its colour as _TintColor.
    EXPECT_EQ(icon->color, Color(1, 1, 0));
    EXPECT_EQ(icon->GetColor("_TintColor"), Color::White());
    EXPECT_EQ(icon->sortingOrder, 4);
    auto* beam = tpl->FindChild("beam")->GetComponent<LineRenderer>();
    ASSERT_EQ(beam->positionCount(), 2);
    EXPECT_EQ(beam->GetPosition(1), Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(beam->endWidth, 0.25f);
    EXPECT_FALSE(beam->useWorldSpace);
    EXPECT_EQ(tpl->FindChild("label")->GetComponent<TextLabel3D>()->text, "Barracks");
    EXPECT_FLOAT_EQ(tpl->FindChild("cam")->GetComponent<Camera>()->orthographicSize, 12);

    // A template draws nothing until it is cloned into the scene; the clone draws all of it.
    IsoCamera();
    Render();
    engine_->Step(1.0f / 60);
    EXPECT_TRUE(render_->items().empty());
    GameObject* copy = GameObject::Instantiate(tpl.get());
    engine_->Step(1.0f / 60);
    // Box, roof, grid, icon, beam and label give one item each; the camera gives none.
    EXPECT_EQ(render_->items().size(), 6u);
    EXPECT_EQ(render_->drawList().texts.size(), 2u);  // the label and its shadow
    EXPECT_EQ(render_->drawList().texts.back().utf8, "Barracks");
    GameObject::Destroy(copy);
    engine_->Step(1.0f / 60);
    engine_->Step(1.0f / 60);
    EXPECT_TRUE(render_->items().empty());
}

TEST_F(VisualsTest, SpritesStandFacingTheCameraOrLieOnTheGround) {
    // An orthographic size of 8 is half the view's height, so 720 pixels show 16 units: 720 / 16 =
    // 45.
    Camera* cam = IsoCamera({0, 0, 0}, 8);  // 45 pixels per world unit
    auto* standing = GameObject::Create("unit")->AddComponent<SpriteRenderer>();
    standing->setSprite("Heart");
    standing->size = {2, 1};
    // The position is the middle of the lower edge, so a width of 2 reaches 45 pixels to either
    // side and the height of 1 reaches 45 up, towards smaller y.
    standing->pivot = {0.5f, 0};
    standing->transform().setPosition({1, 0, 1});
    auto* lying = GameObject::Create("marker")->AddComponent<SpriteRenderer>();
    lying->setSprite("Heart");
    lying->mode = SpriteMode::Ground;
    lying->flipX = true;
    Render();
    engine_->Step(1.0f / 60);
    const DrawList& list = render_->drawList();
    // Returns the four corners of a sprite's quad, which follow one another from the vertex its
    // first index names. The sprite must have drawn in this frame, since RankOf() gives -1
    // otherwise and that is no valid index.
    auto quadOf = [&](const Renderer* r) {
        const RenderItem& it = render_->items()[static_cast<std::size_t>(RankOf(r))];
        const DrawCommand& cmd = list.commands[it.firstCommand];
        EXPECT_EQ(cmd.texture, SpriteAtlas::Get("Heart")->texture);
        std::vector<Vertex2D> v;
        for (std::uint32_t k = 0; k < 4; ++k)
            v.push_back(list.vertices[list.indices[cmd.firstIndex] + k]);
        return v;
    };
    auto up = quadOf(standing);
    Vec3 feet = cam->WorldToScreenPoint({1, 0, 1});
    EXPECT_NEAR(up[0].position.x, feet.x - 45, 1e-2);  // bottom-left corner
    EXPECT_NEAR(up[0].position.y, feet.y, 1e-2);
    EXPECT_NEAR(up[2].position.x, feet.x + 45, 1e-2);  // top-right
    EXPECT_NEAR(up[2].position.y, feet.y - 45, 1e-2);
    const Sprite* heart = SpriteAtlas::Get("Heart");
    EXPECT_EQ(up[0].uv, Vec2(heart->uv0.x, heart->uv1.y));

    auto flat = quadOf(lying);
    Vec3 hit;
    // Going back from the screen to the ground gives the corner of a square of side 1 centred on
    // the origin, the default size and pivot.
    ASSERT_TRUE(cam->ScreenPointToGround(flat[0].position, hit));
    EXPECT_NEAR(hit.x, -0.5f, 1e-3);
    EXPECT_NEAR(hit.z, -0.5f, 1e-3);
    EXPECT_EQ(flat[0].uv.x, heart->uv1.x);  // flipped
    EXPECT_LT(RankOf(lying), RankOf(standing));

    LogCapture log;
    standing->setSprite("NoSuchSprite");
    engine_->Step(1.0f / 60);
    engine_->Step(1.0f / 60);
    EXPECT_EQ(RankOf(standing), -1);
    EXPECT_EQ(log.Count("no sprite 'NoSuchSprite'"), 1);
}

TEST_F(VisualsTest, LinesAreRibbonsOfTheirWorldWidthAlongThePoints) {
    Camera* cam = IsoCamera({0, 0, 0}, 8);
    auto* line = GameObject::Create("beam")->AddComponent<LineRenderer>();
    line->positions = {{-2, 1, 0}, {0, 1, 0}, {2, 1, 2}};
    line->SetWidth(0.5f, 0.5f);
    line->startColor = Color(1, 0, 0);
    line->endColor = Color(0, 0, 1);
    // The tint multiplies both end colours, so opaque red and blue come out at alpha 0.5.
    line->SetColor("_TintColor", Color(1, 1, 1, 0.5f));
    Render();
    engine_->Step(1.0f / 60);
    const DrawList& list = render_->drawList();
    ASSERT_EQ(list.commands.size(), 1u);
    ASSERT_EQ(list.vertices.size(), 8u);  // two segments, a quad each
    Vec2 a = Vec2(cam->WorldToScreenPoint({-2, 1, 0}));
    // Vertices 0 and 3 are the two sides of the ribbon at its first point: their middle is the
    // point and their distance the width, 0.5 × 45 = 22.5 pixels.
    Vec2 mid = (list.vertices[0].position + list.vertices[3].position) * 0.5f;
    EXPECT_NEAR(glm::length(mid - a), 0, 1e-2);
    EXPECT_NEAR(glm::length(list.vertices[0].position - list.vertices[3].position), 0.5f * 45,
                0.05);
    EXPECT_EQ(list.vertices[0].color, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(list.vertices[5].color, Color(0, 0, 1, 0.5f));  // the far end of the last quad
    line->SetPositionCount(1);
    engine_->Step(1.0f / 60);
    EXPECT_TRUE(render_->drawList().commands.empty());
}

TEST_F(VisualsTest, LabelsCentreOnTheirAnchorAndScaleWithZoomInWorldUnits) {
    Camera* cam = IsoCamera({0, 0, 0}, 8);
    auto* label = GameObject::Create("name")->AddComponent<TextLabel3D>();
    label->text = "Gold Mine";
    label->shadow = false;
    label->transform().setPosition({2, 1.5f, -1});
    Render();
    engine_->Step(1.0f / 60);
    ASSERT_EQ(render_->drawList().texts.size(), 1u);
    const TextRun& run = render_->drawList().texts[0];
    Vec2 size = TextMetrics::Get().Measure("Gold Mine", 18);
    Vec3 anchor = cam->WorldToScreenPoint({2, 1.5f, -1});
    // A run's position is its top-left corner, so half the measured size leads to the centre.
    EXPECT_NEAR(run.position.x + size.x / 2, anchor.x, 1e-3);
    EXPECT_NEAR(run.position.y + size.y / 2, anchor.y, 1e-3);
    EXPECT_FLOAT_EQ(run.pixelSize, 18);

    // A world height takes over from the fixed 18 pixels: 0.5 × 45 = 22.5.
    label->worldHeight = 0.5f;
    engine_->Step(1.0f / 60);
    EXPECT_NEAR(render_->drawList().texts[0].pixelSize, 0.5f * 45, 1e-3);
    cam->orthographicSize = 4;  // zoomed in twice as close
    // Half the orthographic size doubles the scale to 720 / 8 = 90 pixels per unit, and the text
    // grows to 45.
    engine_->Step(1.0f / 60);
    EXPECT_NEAR(render_->drawList().texts[0].pixelSize, 0.5f * 90, 1e-3);
}

TEST_F(VisualsTest, RoofsShowOnlyTheFacesTurnedToTheCamera) {
    IsoCamera({0, 0, 0}, 8);
    auto* roof = GameObject::Create("roof")->AddComponent<Prism>();
    // Rims would add vertices of their own; without them the counts tell the faces: four for a
    // slope, three for a gable end.
    roof->edges = false;
    Render();
    engine_->Step(1.0f / 60);
    // Gable along x seen from −x −z: the −z slope, the −x gable end; the +z slope is visible
    // too when the roof is steep enough to look over — here (0.6 high on 1 deep) it is not.
    EXPECT_EQ(render_->drawList().vertices.size(), 4u + 3u);
    roof->shape = PrismShape::Pyramid;
    engine_->Step(1.0f / 60);
    EXPECT_EQ(render_->drawList().vertices.size(), 3u + 3u);  // the −x and −z sides
}

TEST_F(VisualsTest, TexturedLinesRepeatThePictureAndScrollWithTheOffset) {
    IsoCamera({0, 0, 0}, 8);
    auto* beam = GameObject::Create("laser")->AddComponent<LineRenderer>();
    beam->positions = {{0, 1, 0}, {4, 1, 0}};
    beam->texture = "Info";
    beam->SetTextureScale("_MainTex", {3, 1});      // the picture three times along the beam
    beam->SetTextureOffset("_MainTex", {0.5f, 0});  // moved by half a picture
    Render();
    engine_->Step(1.0f / 60);
    const DrawList& list = render_->drawList();
    const Sprite* info = SpriteAtlas::Get("Info");
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].texture, info->texture);
    // u runs 0.5 … 3.5: cut at 1, 2 and 3 into four pieces.
    EXPECT_EQ(list.vertices.size(), 16u);
    // Each piece must stay inside the picture's part of the atlas, or the beam would show
    // neighbouring pictures; the small margin allows for float rounding.
    for (const Vertex2D& v : list.vertices) {
        EXPECT_GE(v.uv.x, info->uv0.x - 1e-5f);
        EXPECT_LE(v.uv.x, info->uv1.x + 1e-5f);
    }
    // The offset of 0.5 starts the beam halfway across the picture.
    EXPECT_NEAR(list.vertices[0].uv.x, (info->uv0.x + info->uv1.x) / 2, 1e-4);
}

TEST_F(VisualsTest, PerspectiveCameraStandingOverTheGroundStillDrawsThePartInFront) {
    // Looking down 30° from 20 away puts the camera 20 × sin 30° = 10 above the ground and about
    // 17 to the side of the point it looks at, well over the 96 wide quad.
    Camera* cam = IsoCamera({0, 0, 0}, 8, 20);
    // Perspective divides by depth, so corners at or behind the eye must be cut off before
    // projection; otherwise positions could be infinite or mirrored.
    cam->orthographic = false;
    auto* land = GameObject::Create("land")->AddComponent<GroundQuad>();
    land->size = {96, 96};  // reaches far behind the camera
    land->gridX = land->gridZ = 24;
    Render();
    engine_->Step(1.0f / 60);
    const DrawList& list = render_->drawList();
    ASSERT_GE(list.commands.size(), 2u);  // the ground and grid lines
    // The clipped ground covers the screen's lower middle, which looks at the ground nearby.
    const DrawCommand& ground = list.commands[0];
    ASSERT_GE(ground.indexCount, 3u);
    for (const Vertex2D& v : list.vertices) {
        EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
        EXPECT_LT(std::abs(v.position.x), 1e6f);
    }
    Vec3 hit;
    ASSERT_TRUE(cam->ScreenPointToGround({640, 700}, hit));
    EXPECT_LT(std::abs(hit.x), 48);
    EXPECT_LT(std::abs(hit.z), 48);
}

namespace {
// The positions and colours a visual added in the last frame.
std::vector<float> AddedBy(const RenderSystem& render, const Renderer* r) {
    // Follows the indices and writes six floats for each, x, y, r, g, b, a, so two visuals compare
    // equal wherever their vertices lie in the shared list. Textures and uvs are left out, and a
    // visual that drew nothing gives an empty list.
    std::vector<float> out;
    const DrawList& list = render.drawList();
    for (const RenderItem& it : render.items()) {
        if (it.source != r) continue;
        for (std::uint32_t c = 0; c < it.commandCount; ++c) {
            const DrawCommand& cmd = list.commands[it.firstCommand + c];
            for (std::uint32_t k = 0; k < cmd.indexCount; ++k) {
                const Vertex2D& v = list.vertices[list.indices[cmd.firstIndex + k]];
                const Color c = v.color.ToColor();
                out.insert(out.end(), {v.position.x, v.position.y, c.r, c.g, c.b, c.a});
            }
        }
    }
    return out;
}
}  // namespace

TEST_F(VisualsTest, AStillBoxDrawsAsAFreshOneWhateverChanges) {
    // A box that stood still may add what it added before; whatever changes, it must add what
    // a box made just now would.
    Camera* cam = IsoCamera({0, 0, 0}, 8);
    ShadedBox* kept = Box("kept", {0, 0, 0}, {1, 1, 1}, Color(0.6f, 0.5f, 0.4f));
    Render();
    // Steps once with the kept box, then once with only a new box made from the same position,
    // rotation, size and colour, and asks for exactly equal floats. Other fields stay at their
    // defaults on both, so a change to one of them would have to be copied here as well.
    auto compare = [&](const char* what) {
        engine_->Step(1.0f / 60);
        const std::vector<float> a = AddedBy(*render_, kept);
        // Drawn alone, so that the fresh box cannot take the kept one's shape.
        kept->gameObject()->SetActive(false);
        ShadedBox* fresh = Box("fresh", kept->transform().position(), kept->size, kept->color());
        fresh->transform().setRotation(kept->transform().rotation());
        engine_->Step(1.0f / 60);
        const std::vector<float> b = AddedBy(*render_, fresh);
        EXPECT_FALSE(a.empty()) << what;
        EXPECT_EQ(a, b) << what;
        GameObject::DestroyImmediate(fresh->gameObject());
        kept->gameObject()->SetActive(true);
    };
    compare("first frame");
    compare("nothing changed");
    kept->transform().setPosition({1.5f, 0, -0.5f});
    compare("moved");
    kept->transform().setRotation(math::Euler(0, 30, 0));
    compare("turned");
    kept->setColor(Color(0.2f, 0.7f, 0.3f));
    compare("new colour");
    kept->size = {0.5f, 2, 0.5f};
    compare("new size");
    cam->transform().setPosition(cam->transform().position() + Vec3(2, 0, 1));
    compare("camera moved");
    cam->orthographicSize = 5;
    compare("zoomed");
    // At size 5 the scale drops from 720 / 10 = 72 to 600 / 10 = 60 pixels per unit.
    Screen::SetSize(800, 600);
    compare("screen resized");
}

TEST_F(VisualsTest, ABoxTakesTheShapeOfAnotherOnlyWhenAlikeInEveryInput) {
    // Boxes alike in every input in one frame (troops trained in one go, standing on one spot)
    // share one working-out; a box that differs in anything must add what it adds alone.
    IsoCamera({0, 0, 0}, 8);
    const Color colour(0.6f, 0.5f, 0.4f);
    ShadedBox* first = Box("first", {1, 0, 1}, {1, 1, 1}, colour);
    // A change is applied to two boxes, the one beside first and the one drawn alone, so both
    // start out with the same inputs. Lambdas without captures convert to the plain function
    // pointer.
    struct Variant {
        const char* what;
        void (*change)(ShadedBox&);
    };
    // Several differences are tiny, a thousandth of a unit being 0.045 pixels here, so a
    // comparison that only asks for nearly equal inputs would show up.
    const Variant variants[] = {
        {"alike", [](ShadedBox&) {}},
        {"colour", [](ShadedBox& b) { b.setColor(Color(0.6f, 0.5f, 0.41f)); }},
        {"size", [](ShadedBox& b) { b.size.y = 1.001f; }},
        {"centre", [](ShadedBox& b) { b.center.x = 0.001f; }},
        {"rims", [](ShadedBox& b) { b.edges = false; }},
        {"place",
         [](ShadedBox& b) {
             b.transform().setPosition({1.001f, 0, 1});
         }},
        {"turn", [](ShadedBox& b) { b.transform().setRotation(math::Euler(0, 0.1f, 0)); }},
    };
    Render();
    for (const Variant& v : variants) {
        ShadedBox* other = Box("other", {1, 0, 1}, {1, 1, 1}, colour);
        v.change(*other);
        engine_->Step(1.0f / 60);
        const std::vector<float> firstAdds = AddedBy(*render_, first);
        const std::vector<float> together = AddedBy(*render_, other);
        first->gameObject()->SetActive(false);
        ShadedBox* alone = Box("alone", {1, 0, 1}, {1, 1, 1}, colour);
        v.change(*alone);
        other->gameObject()->SetActive(false);
        engine_->Step(1.0f / 60);
        EXPECT_EQ(together, AddedBy(*render_, alone)) << v.what;
        // Only the unchanged variant may match first; this also proves that each other change
        // shows in the output, without which the check above would mean little.
        EXPECT_EQ(together == firstAdds, std::string(v.what) == "alike") << v.what;
        GameObject::DestroyImmediate(other->gameObject());
        GameObject::DestroyImmediate(alone->gameObject());
        first->gameObject()->SetActive(true);
    }
}

TEST_F(VisualsTest, SolidsAlikeButForTheirPlaceDrawAsIfEachWereAlone) {
    // A flat view moves one solid's shape to the others' places (a town's walls, its roofs); a
    // deep view works each out afresh. Either way each must look as it would drawn alone: to a
    // thousandth of a pixel where moved, exactly where not. The last place is off screen, so
    // neither way draws it; near a far plane close behind them each is worked out afresh.
    const Color colour(0.6f, 0.5f, 0.4f);
    // The camera's right is (0.71, 0, -0.71), so the last place lies about 57 units to the right,
    // where the flat view reaches only 8 × 1280 / 720 = 14.
    const Vec3 places[] = {{1, 0, 1}, {1.001f, 0, 1}, {-4.5f, 0.25f, 3}, {6, 0, -5}, {40, 0, -40}};
    const std::size_t offScreen = std::size(places) - 1;
    auto box = [&](const Vec3& at) -> Renderer* { return Box("wall", at, {1, 1, 0.5f}, colour); };
    auto roof = [&](const Vec3& at) -> Renderer* {
        auto* r = GameObject::Create("roof")->AddComponent<Prism>();
        r->transform().setPosition(at);
        r->size = {1.5f, 0.8f, 1};
        r->overhang = 0.1f;
        r->setColor(colour);
        return r;
    };
    struct Lens {
        bool flat;
        float farClip;
    };
    for (const auto& make : {std::function<Renderer*(const Vec3&)>(box), {roof}})
        for (const Lens lens : {Lens{true, 1000}, Lens{true, 22.5f}, Lens{false, 1000}}) {
            Camera* cam = IsoCamera({0, 0, 0}, 8, 20);
            cam->orthographic = lens.flat;
            // Seen from 20 away, the solid at (1, 0, 1) is about 21.2 deep, so a far plane of 22.5
            // lies close behind it and one of 1000 does not.
            cam->farClipPlane = lens.farClip;
            std::vector<Renderer*> solids;
            for (const Vec3& p : places) solids.push_back(make(p));
            Render();
            engine_->Step(1.0f / 60);
            std::vector<std::vector<float>> together;
            for (Renderer* s : solids) together.push_back(AddedBy(*render_, s));
            // All of them are hidden first, so the single solid made for each place has no other
            // to take its shape from.
            for (Renderer* s : solids) s->gameObject()->SetActive(false);
            for (std::size_t i = 0; i < solids.size(); ++i) {
                Renderer* alone = make(places[i]);
                engine_->Step(1.0f / 60);
                const std::vector<float> a = AddedBy(*render_, alone);
                const std::string what = alone->gameObject()->name() + (lens.flat ? " flat " : " deep ") +
                                         std::to_string(lens.farClip) + ", place " +
                                         std::to_string(i);
                // An empty result is right at the off-screen place and nowhere else, so the
                // comparisons cannot pass by drawing nothing.
                EXPECT_EQ(a.empty(), i == offScreen) << what;
                // Stops the test on unequal sizes, as the loop below indexes both lists with one
                // counter.
                ASSERT_EQ(together[i].size(), a.size()) << what;
                for (std::size_t k = 0; k < a.size(); ++k) {
                    // Of each six floats the first two are x and y, which a moved shape may miss
                    // by rounding; k = 6 and 7 are positions, k = 8 to 11 a colour, which must
                    // match exactly.
                    if (lens.flat && k % 6 < 2)
                        EXPECT_NEAR(together[i][k], a[k], 1e-3f) << what << " at " << k;
                    else
                        EXPECT_EQ(together[i][k], a[k]) << what << " at " << k;
                }
                GameObject::DestroyImmediate(alone->gameObject());
            }
            for (Renderer* s : solids) GameObject::DestroyImmediate(s->gameObject());
            // The next turn makes a camera of its own, and two would both carry the MainCamera
            // tag.
            GameObject::DestroyImmediate(cam->gameObject());
        }
}
