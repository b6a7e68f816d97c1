// Cost of drawing a busy battle offscreen: 2,000 shaded boxes and 500 sprites from the atlas,
// projected, sorted and drawn by the software renderer at 1280×720, against the same frame's
// triangles and textures handed to SDL directly (the same picture, checked).
//
// Counters: "fps" frames per second of each benchmark; in Render_VersusDirectSdl, "engine_fps",
// "direct_fps" and "ratio" (engine frame time / direct frame time, lower is better).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "PlainSdl.h"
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

    // The last frame drawn by plain SDL calls; none (and the benchmark skipped) when its
    // picture is not the engine's.
    std::unique_ptr<hw::bench::PlainSdl> Plain(benchmark::State& state) {
        engine->Step(kFrame);
        return hw::bench::PlainSdl::Checked(*offscreen, render->drawList(), state);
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

void Render_SameTriangles_DirectSdl(benchmark::State& state) {
    Scene scene(true);
    auto plain = scene.Plain(state);
    if (!plain) return;
    for (auto _ : state) plain->Draw();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["calls"] = plain->calls();
}
BENCHMARK(Render_SameTriangles_DirectSdl)->Unit(benchmark::kMillisecond);

void Render_VersusDirectSdl(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Scene scene(true);
    auto plain = scene.Plain(state);
    if (!plain) return;
    double engineSeconds = 0, directSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        scene.engine->Step(kFrame);
        auto t1 = Clock::now();
        plain->Draw();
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
