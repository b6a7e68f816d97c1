/*
 * Renders the demo scene off screen, saves it as a picture and checks by sampled pixels and draw
 * statistics that something varied was drawn.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <set>
#include <string>

#include "app/DemoScene.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/io/Files.h"
#include "platform/render/OffscreenBackend.h"
#include "platform/render/RenderSystem.h"

using namespace hw;

TEST(DemoScene, ScreenshotShowsGroundBuildingsAndText) {
    // mkdtemp writes the final name into this array, so it can't be a string literal.
    char pattern[] = "/tmp/hw-demo-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string root = pattern;
    Files::SetDocumentsFolder(root + "/docs");
    {
        Engine engine;
        auto offscreen = OffscreenBackend::Create(1280, 720);
        ASSERT_NE(offscreen, nullptr);
        RenderSystem render(offscreen.get());
        engine.AddSystem(&render);
        RegisterDemoScene();
        SceneManager::LoadScene("Demo");
        for (int i = 0; i < 3; ++i) engine.Step(1.0f / 60);
        std::string path = root + "/demo.png";
        ASSERT_TRUE(offscreen->SavePng(path));
        EXPECT_TRUE(Files::Exists(path));

        // Coarse colour buckets over a grid of samples: grass, lighter town ground, stone,
        // roofs, gold, violet, shadows and text make many; a blank or one-colour frame few.
        std::set<int> buckets;
        int green = 0, samples = 0;
        for (int y = 4; y < 720; y += 8)
            for (int x = 4; x < 1280; x += 8) {
                Color c = offscreen->PixelAt(x, y);
                // Each channel becomes 0 to 7, giving 512 possible buckets: (0.5, 0.75, 0.25)
                // becomes 3, 5, 1 and so 3 * 64 + 5 * 8 + 1 = 233.
                buckets.insert(static_cast<int>(c.r * 7.99f) * 64 +
                               static_cast<int>(c.g * 7.99f) * 8 + static_cast<int>(c.b * 7.99f));
                ++samples;
                green += c.g > c.r && c.g > c.b;
            }
        EXPECT_GE(buckets.size(), 20u);
        // The grid has 160 by 90 samples, 14400 in all, so more than 7200 must be green.
        EXPECT_GT(green, samples / 2);  // mostly grass
        EXPECT_GT(render.stats().items, 60);
        EXPECT_FALSE(render.drawList().texts.empty());
        // render is destroyed before engine, so it is taken out first to leave no dangling
        // pointer.
        engine.RemoveSystem(&render);
    }
    std::error_code ec;
    // With the error code a failed clean-up doesn't throw and fail the test.
    std::filesystem::remove_all(root, ec);
}
