/*
 * Checks the atlas through the sprites it hands out and the pixels behind them: a sprite's uv
 * rectangle, multiplied by its texture's size, finds its pixels in the RGBA image that
 * TextureStore::Pixels() returns. Sprites are looked up by name, added and refused, and painted
 * pixels are read back to see what was drawn. The canvas test paints shapes without the atlas and
 * reads single pixels.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteCanvas.h"
#include "platform/render/TextureStore.h"

using namespace hw;

namespace {
const char* const kBuiltins[] = {
    "Gold", "Elixir",  "Gem",         "Heart",          "People", "Training",    "Damage",
    "Info", "UpArrow", "CheckedMark", "Multiplication", "Bomb",   "MultiMissle", "Unknown"};

// Share of the sprite's texture pixels that are painted, and how many distinct colours it uses.
void Coverage(const Sprite& s, float& painted, int& colours) {
    // On null this leaves only Coverage(), with the caller's zeros untouched, so the caller's
    // check for more than 0.15 painted fails as well.
    const TextureImage* img = TextureStore::Pixels(s.texture);
    ASSERT_NE(img, nullptr);
    // The uv corners are fractions of the texture; the loops below take x0 and y0 in and leave x1
    // and y1 out.
    int x0 = static_cast<int>(s.uv0.x * img->width), x1 = static_cast<int>(s.uv1.x * img->width);
    int y0 = static_cast<int>(s.uv0.y * img->height), y1 = static_cast<int>(s.uv1.y * img->height);
    int on = 0, all = 0;
    std::set<int> seen;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* p = &img->rgba[(static_cast<std::size_t>(y) * img->width + x) * 4];
            ++all;
            // Pixels at most half opaque, such as soft edges, count as unpainted and add no
            // colours.
            if (p[3] > 128) {
                ++on;
                // Four bits of each channel make the key, so close shades count once: red 179 and
                // 176 both give 11.
                seen.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
            }
        }
    painted = all ? static_cast<float>(on) / static_cast<float>(all) : 0;
    colours = static_cast<int>(seen.size());
}
}  // namespace

TEST(SpriteAtlas, HoldsTheGameIconsAndAnswersNoneForAMissingName) {
    for (const char* name : kBuiltins) {
        SCOPED_TRACE(name);
        const Sprite* s = SpriteAtlas::Get(name);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->name, name);
        EXPECT_TRUE(TextureStore::Exists(s->texture));
        EXPECT_EQ(s->pixelSize, Vec2(64, 64));
        // Painted at 2×: the area in the texture is twice the drawn size.
        EXPECT_NEAR((s->uv1.x - s->uv0.x) * TextureStore::width(s->texture), 128, 0.5);
        EXPECT_NEAR((s->uv1.y - s->uv0.y) * TextureStore::height(s->texture), 128, 0.5);
    }
    EXPECT_EQ(SpriteAtlas::Get("NoSuchIcon"), nullptr);
    EXPECT_FALSE(SpriteAtlas::Has("gold"));  // names are exact
    EXPECT_EQ(SpriteAtlas::GetOrFallback("NoSuchIcon"), SpriteAtlas::Get("Unknown"));
}

TEST(SpriteAtlas, IconsDoNotOverlapAndEachIsADrawnPicture) {
    std::vector<const Sprite*> all;
    for (const char* name : kBuiltins) all.push_back(SpriteAtlas::Get(name));
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            if (all[i]->texture != all[j]->texture) continue;
            // Two rectangles are apart if one ends before the other starts on either axis; sharing
            // a border is allowed.
            bool apart = all[i]->uv1.x <= all[j]->uv0.x || all[j]->uv1.x <= all[i]->uv0.x ||
                         all[i]->uv1.y <= all[j]->uv0.y || all[j]->uv1.y <= all[i]->uv0.y;
            EXPECT_TRUE(apart) << all[i]->name << " and " << all[j]->name;
        }
    for (const Sprite* s : all) {
        SCOPED_TRACE(s->name);
        float painted = 0;
        int colours = 0;
        Coverage(*s, painted, colours);
        EXPECT_GT(painted, 0.15f);
        EXPECT_LT(painted, 0.95f);  // a shape, not a filled square
        EXPECT_GE(colours, 3);      // outline, fill and a highlight at least
    }
}

TEST(SpriteAtlas, ContentAddsIconsThatArePaintedOnlyWhenNeeded) {
    int painted = 0;
    const Sprite* s = SpriteAtlas::Add("TestBarracks", {32, 24}, [&](SpriteCanvas& c) {
        ++painted;
        c.Rect(0, 0, c.width(), c.height(), Color(0.7f, 0.1f, 0.1f));
    });
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(SpriteAtlas::Get("TestBarracks"), s);
    EXPECT_EQ(s->pixelSize, Vec2(32, 24));
    EXPECT_EQ(painted, 0);  // headless runs never pay for pixels
    // Asking for the pixels is what runs the painter, which still refers to the local counter.
    const TextureImage* img = TextureStore::Pixels(s->texture);
    EXPECT_EQ(painted, 1);
    int cx = static_cast<int>((s->uv0.x + s->uv1.x) * 0.5f * img->width);
    int cy = static_cast<int>((s->uv0.y + s->uv1.y) * 0.5f * img->height);
    const std::uint8_t* p = &img->rgba[(static_cast<std::size_t>(cy) * img->width + cx) * 4];
    EXPECT_EQ(p[3], 255);
    // 0.7 × 255 is 178.5, so either rounding passes.
    EXPECT_NEAR(p[0], 179, 1);

    // A redraw under the same name keeps the pointer others hold.
    const Sprite* again = SpriteAtlas::Add("TestBarracks", {32, 24}, [](SpriteCanvas& c) {
        c.Circle({16, 12}, 10, Color::White());
    });
    EXPECT_EQ(again, s);
    std::vector<std::uint8_t> px(8 * 4 * 4, 255);
    // The buffer holds 8 × 4 pixels of four bytes; at two texture pixels per drawn one the sprite
    // measures 4 × 2.
    const Sprite* raw = SpriteAtlas::AddPixels("TestRaw", 8, 4, px.data());
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->pixelSize, Vec2(4, 2));

    // Captured from here on, so the count covers just the four refusals below: no name, no
    // painter, no width, no pixels.
    LogCapture log;
    EXPECT_EQ(SpriteAtlas::Add("", {8, 8}, [](SpriteCanvas&) {}), nullptr);
    EXPECT_EQ(SpriteAtlas::Add("NoPainter", {8, 8}, nullptr), nullptr);
    EXPECT_EQ(SpriteAtlas::Add("NoSize", {0, 8}, [](SpriteCanvas&) {}), nullptr);
    EXPECT_EQ(SpriteAtlas::AddPixels("NoPixels", 4, 4, nullptr), nullptr);
    EXPECT_EQ(log.Count("SpriteAtlas: cannot add"), 4);
    EXPECT_FALSE(SpriteAtlas::Has("NoPainter"));
}

TEST(SpriteCanvas, ShapesHaveSmoothEdgesAndConcavePolygonsKeepTheirNotch) {
    // Shapes are given in canvas units but PixelAt() counts real pixels: at scale 2, pixel (35, 5)
    // lies near (17.5, 2.5), inside the notch.
    SpriteCanvas c(20, 20, 2.0f);
    EXPECT_EQ(c.pixelWidth(), 40);
    // An L: the notch at the top right stays empty.
    c.Polygon({{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 20}, {0, 20}}, Color::White());
    EXPECT_NEAR(c.PixelAt(5, 5).a, 1, 1e-4);    // inside the upright
    EXPECT_NEAR(c.PixelAt(35, 5).a, 0, 1e-4);   // the notch
    EXPECT_NEAR(c.PixelAt(35, 35).a, 1, 1e-4);  // the foot
    SpriteCanvas d(20, 20, 1.0f);
    // At scale 1 pixel 15 spans 15 to 16, and the rim lies at 10 + 5.5 = 15.5.
    d.Circle({10, 10}, 5.5f, Color(1, 0, 0));
    EXPECT_NEAR(d.PixelAt(10, 10).a, 1, 1e-4);
    float edge = d.PixelAt(15, 10).a;  // the rim runs through this pixel's middle
    EXPECT_GT(edge, 0.2f);
    EXPECT_LT(edge, 0.8f);
    EXPECT_NEAR(d.PixelAt(18, 10).a, 0, 1e-4);
    // Half-transparent paint over paint blends.
    d.Circle({10, 10}, 3.0f, Color(0, 0, 1, 0.5f));
    Color mixed = d.PixelAt(10, 10);
    // Half the old red and half the new blue remain; alpha is 0.5 + 1 × 0.5 = 1.
    EXPECT_NEAR(mixed.r, 0.5f, 0.01f);
    EXPECT_NEAR(mixed.b, 0.5f, 0.01f);
    EXPECT_NEAR(mixed.a, 1, 1e-4);
}
