#pragma once
// A fresh engine with a temporary documents folder, an iso camera like the game's, and a
// render system drawing into a null backend (or an offscreen picture when asked).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/io/Files.h"
#include "platform/render/Camera.h"
#include "platform/render/OffscreenBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ShadedBox.h"
#include "support/TempFolder.h"

namespace hw::test {

class RenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.ok());
        root_ = temp_.path();
        Files::SetDocumentsFolder(root_ + "/docs");
        Screen::SetSize(1280, 720, 1.0f);
        engine_ = std::make_unique<Engine>();
    }
    void TearDown() override {
        if (render_) engine_->RemoveSystem(render_.get());
        engine_.reset();
        render_.reset();
        offscreen_.reset();
    }

    // The game's camera: looking down 30°, turned 45°, orthographic, `distance` back from the
    // ground point it looks at.
    Camera* IsoCamera(Vec3 lookAt = {0, 0, 0}, float size = 8, float distance = 50) {
        GameObject* go = GameObject::Create("Main Camera");
        go->setTag("MainCamera");
        go->transform().setRotation(math::Euler(30, 45, 0));
        go->transform().setPosition(lookAt - go->transform().forward() * distance);
        auto* cam = go->AddComponent<Camera>();
        cam->orthographicSize = size;
        return cam;
    }

    ShadedBox* Box(const std::string& name, Vec3 at, Vec3 size, Color color) {
        GameObject* go = GameObject::Create(name);
        go->transform().setPosition(at);
        auto* b = go->AddComponent<ShadedBox>();
        b->size = size;
        b->setColor(color);
        return b;
    }

    RenderSystem& Render(bool offscreen = false) {
        if (!render_) {
            if (offscreen) {
                offscreen_ = OffscreenBackend::Create(1280, 720);
                EXPECT_NE(offscreen_, nullptr);
            }
            render_ = std::make_unique<RenderSystem>(offscreen_.get());
            engine_->AddSystem(render_.get());
        }
        return *render_;
    }

    // Position of the visual's first item in this frame's drawing order; -1 if it drew nothing.
    int RankOf(const Renderer* r) const {
        const auto& items = render_->items();
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].source == r) return static_cast<int>(i);
        return -1;
    }

    std::string root_;
    TempFolder temp_{"render"};
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<OffscreenBackend> offscreen_;
    std::unique_ptr<RenderSystem> render_;
};

}  // namespace hw::test
