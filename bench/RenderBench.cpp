// Cost of drawing a busy battle offscreen: 2,000 shaded boxes and 500 sprites from the atlas,
// projected, sorted and drawn by the software renderer at 1280×720, against plain filled
// rectangles of the same number and screen size handed to SDL directly.
//
// Counters: "fps" frames per second of each benchmark; in Render_VersusDirectSdl, "engine_fps",
// "direct_fps" and "ratio" (engine frame time / direct frame time, lower is better).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/OffscreenBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ShadedBox.h"
#include "platform/render/SpriteRenderer.h"

namespace {

constexpr int kBoxes = 2000;
constexpr int kSprites = 500;
constexpr float kFrame = 1.0f / 60.0f;

struct Scene {
    std::unique_ptr<hw::Engine> engine = std::make_unique<hw::Engine>();
    std::unique_ptr<hw::OffscreenBackend> offscreen;
    std::unique_ptr<hw::RenderSystem> render;

    explicit Scene(bool draw) {
        hw::Screen::SetSize(1280, 720);
        if (draw) offscreen = hw::OffscreenBackend::Create(1280, 720);
        render = std::make_unique<hw::RenderSystem>(offscreen.get());
        engine->AddSystem(render.get());
        hw::GameObject* cam = hw::GameObject::Create("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setRotation(hw::math::Euler(30, 45, 0));
        cam->transform().setPosition(cam->transform().forward() * -80.0f);
        cam->AddComponent<hw::Camera>()->orthographicSize = 16;
        // A 50 × 40 field of buildings and walls of mixed sizes and colours.
        for (int i = 0; i < kBoxes; ++i) {
            int x = i % 50, z = i / 50;
            hw::GameObject* go = hw::GameObject::Create("box");
            go->transform().setPosition({x * 0.9f - 22.0f, 0, z * 0.9f - 18.0f});
            auto* b = go->AddComponent<hw::ShadedBox>();
            float s = 0.4f + 0.1f * static_cast<float>(i % 4);
            b->size = {s, 0.3f + 0.2f * static_cast<float>(i % 7), s};
            b->setColor(hw::Color(0.3f + 0.1f * (i % 5), 0.4f, 0.5f + 0.1f * (i % 3)));
        }
        const char* icons[] = {"Gold", "Elixir", "Heart", "Damage", "Bomb"};
        for (int i = 0; i < kSprites; ++i) {
            int x = i % 25, z = i / 25;
            hw::GameObject* go = hw::GameObject::Create("unit");
            go->transform().setPosition({x * 1.8f - 22.0f, 0.2f, z * 1.8f - 18.0f + 0.45f});
            auto* s = go->AddComponent<hw::SpriteRenderer>();
            s->setSprite(icons[i % 5]);
            s->size = {0.6f, 0.6f};
            s->sortingLayerName = "game";
        }
        engine->Step(kFrame);  // first frame uploads the atlas
    }
    ~Scene() {
        engine->RemoveSystem(render.get());
        engine.reset();
    }

    // Screen rectangles of what the world drew, for the plain-SDL comparison.
    std::vector<float> Rects() const {
        std::vector<float> out;
        const hw::DrawList& list = render->drawList();
        for (const hw::DrawCommand& c : list.commands) {
            if (c.pass != hw::DrawPass::World || c.indexCount == 0) continue;
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (std::uint32_t k = 0; k < c.indexCount; ++k) {
                const hw::Vec2& p = list.vertices[list.indices[c.firstIndex + k]].position;
                x0 = std::min(x0, p.x);
                y0 = std::min(y0, p.y);
                x1 = std::max(x1, p.x);
                y1 = std::max(y1, p.y);
            }
            out.insert(out.end(), {x0, y0, x1 - x0, y1 - y0});
        }
        return out;
    }
};

void Render_2000Boxes500Sprites_Offscreen(benchmark::State& state) {
    Scene scene(true);
    for (auto _ : state) scene.engine->Step(kFrame);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["items"] = scene.render->stats().items;
}
BENCHMARK(Render_2000Boxes500Sprites_Offscreen)->Unit(benchmark::kMillisecond);

// Projection and sorting alone (no pixels): the part that runs in every headless test too.
void Render_2000Boxes500Sprites_BuildListOnly(benchmark::State& state) {
    Scene scene(false);
    for (auto _ : state) scene.engine->Step(kFrame);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(Render_2000Boxes500Sprites_BuildListOnly)->Unit(benchmark::kMillisecond);

void Render_2500Rects_DirectSdl(benchmark::State& state) {
    Scene scene(true);
    std::vector<float> rects = scene.Rects();
    int count = static_cast<int>(rects.size() / 4);
    for (auto _ : state)
        scene.offscreen->FillRectsDirect(rects.data(), count, hw::Color(0.5f, 0.5f, 0.6f));
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["rects"] = count;
}
BENCHMARK(Render_2500Rects_DirectSdl)->Unit(benchmark::kMillisecond);

void Render_VersusDirectSdl(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Scene scene(true);
    std::vector<float> rects = scene.Rects();
    int count = static_cast<int>(rects.size() / 4);
    double engineSeconds = 0, directSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        scene.engine->Step(kFrame);
        auto t1 = Clock::now();
        scene.offscreen->FillRectsDirect(rects.data(), count, hw::Color(0.5f, 0.5f, 0.6f));
        auto t2 = Clock::now();
        engineSeconds += std::chrono::duration<double>(t1 - t0).count();
        directSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    double n = static_cast<double>(state.iterations());
    state.counters["engine_fps"] = engineSeconds > 0 ? n / engineSeconds : 0;
    state.counters["direct_fps"] = directSeconds > 0 ? n / directSeconds : 0;
    state.counters["ratio"] = directSeconds > 0 ? engineSeconds / directSeconds : 0;
}
BENCHMARK(Render_VersusDirectSdl)->Unit(benchmark::kMillisecond);

}  // namespace
