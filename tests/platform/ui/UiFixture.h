#pragma once
// Shared set-up of the interface tests: an engine on a 1280×720 screen with a temporary
// documents folder, a clean input state, text measured at a fixed width per character so that
// layouts are exact, and helpers to read the draw list.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/io/Files.h"
#include "platform/render/DrawList.h"
#include "platform/ui/Builders.h"
#include "platform/ui/UI.h"

namespace hw::uitest {

// Every character half the font size wide, lines exactly the font size high.
class FixedMetrics : public TextMetrics {
  public:
    Vec2 Measure(const std::string& utf8, float pixelSize) const override {
        int n = 0;
        for (unsigned char c : utf8)
            if ((c & 0xC0) != 0x80) ++n;
        return {static_cast<float>(n) * pixelSize * 0.5f, pixelSize};
    }
};

class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("hw_ui_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                   "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
        Files::SetDocumentsFolder(folder_.string());
        Screen::SetSize(1280, 720);
        TextMetrics::Install(&metrics_);
        Random::InitState(7);
        engine_ = std::make_unique<Engine>();
        InputState::Get().Reset();
    }
    void TearDown() override {
        engine_.reset();
        TextMetrics::Install(nullptr);
        Screen::SetSize(1280, 720);
        InputState::Get().Reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    void Step(int frames = 1, float dt = 1.0f / 60) {
        for (int i = 0; i < frames; ++i) engine_->Step(dt);
    }
    // A tap: down in one frame, up in the next.
    void Tap(Vec2 p) {
        inject::Press(p);
        Step();
        inject::Release(p);
        Step();
    }
    // Press at a, move in `steps` frames to b, release there.
    void Drag(Vec2 a, Vec2 b, int steps = 5) {
        inject::Press(a);
        Step();
        for (int i = 1; i <= steps; ++i) {
            inject::Move(a + (b - a) * (static_cast<float>(i) / steps));
            Step();
        }
        inject::Release(b);
        Step();
    }

    DrawList Draw(Canvas* c) {
        DrawList list;
        c->Draw(list);
        return list;
    }

    Engine& engine() { return *engine_; }

  private:
    std::filesystem::path folder_;
    FixedMetrics metrics_;
    std::unique_ptr<Engine> engine_;
};

// Screen bounds of a triangle command.
inline UiRect Bounds(const DrawList& list, const DrawCommand& cmd) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (std::uint32_t i = 0; i < cmd.indexCount; ++i) {
        Vec2 p = list.vertices[list.indices[cmd.firstIndex + i]].position;
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

inline Rgba8 ColorOf(const DrawList& list, const DrawCommand& cmd) {
    return list.vertices[list.indices[cmd.firstIndex]].color;
}

inline std::vector<const DrawCommand*> Shapes(const DrawList& list) {
    std::vector<const DrawCommand*> out;
    for (const DrawCommand& c : list.commands)
        if (c.text < 0) out.push_back(&c);
    return out;
}

}  // namespace hw::uitest
