/*
 * Checks the timed effects by handing them time directly through Advance(), so that ages and
 * opacities can be worked out by hand, while engine_->Step() runs whole frames. The fixture's
 * Render() must come before the Step() whose draw list is read, since it adds the render system to
 * the engine.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/render/FadeOut.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/WorldBar.h"

using namespace hw;
using hw::test::RenderTest;

class EffectsTest : public RenderTest {};

TEST_F(EffectsTest, EmissionSwitchesOffAndLiveParticlesPlayOut) {
    IsoCamera({0, 0, 0}, 6);
    GameObject* go = GameObject::Create("Trail");
    auto* e = go->AddComponent<ParticleEmitter>();
    e->rate = 50;
    e->lifetime = 0.5f;
    e->burst = 3;
    e->setColor(Color(1, 0.6f, 0.1f));
    engine_->Step(0.0f);
    // Ten steps make 0.2 s, so 50 a second gives about 10 particles besides the burst of 3, and
    // none has reached its lifetime of 0.5 s.
    for (int i = 0; i < 10; ++i) e->Advance(0.02f);
    const int running = e->aliveCount();
    EXPECT_GE(running, 10);
    e->SetEmitting(false);
    e->Advance(0.1f);
    EXPECT_GT(e->aliveCount(), 0);
    EXPECT_LE(e->aliveCount(), running);
    // With the 0.1 s above this makes 0.7 s since the last emission, longer than any particle
    // lives.
    e->Advance(0.6f);
    EXPECT_EQ(e->aliveCount(), 0);
    // Particles stay where they were made when the emitter moves on (a trail).
    e->SetEmitting(true);
    e->Advance(0.1f);
    go->transform().setPosition(Vec3(5, 0, 0));
    Render();
    engine_->Step(0.0f);
    EXPECT_GT(render_->drawList().indices.size(), 0u);
    // Switched on again it starts clean with its burst.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(e->aliveCount(), 3);
}

TEST_F(EffectsTest, FadeWaitsThenEasesOutAndStartsAnewOnEachActivation) {
    GameObject* go = GameObject::Create("Flash");
    auto* box = go->AddComponent<ShadedBox>();
    box->setColor(Color(1, 1, 0, 0.8f));
    auto* fade = go->AddComponent<FadeOut>();
    fade->fadeAfter = 0.5f;
    fade->fadeSpeed = 4;
    engine_->Step(0.0f);
    fade->Advance(0.4f);
    EXPECT_FLOAT_EQ(fade->opacity(), 0.8f);
    for (int i = 0; i < 60; ++i) fade->Advance(0.05f);
    EXPECT_LT(fade->opacity(), 0.01f);
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_FLOAT_EQ(fade->opacity(), 0.8f);
    EXPECT_FALSE(fade->startfade);
}

TEST_F(EffectsTest, HealthBarKeepsItsPixelSizeAndShowsTheFill) {
    IsoCamera({0, 0, 0}, 6);
    GameObject* go = GameObject::Create("Unit");
    auto* bar = go->AddComponent<WorldBar>();
    bar->setColor(Color(0.2f, 0.9f, 0.2f));
    bar->fill = 0.5f;
    bar->size = Vec2(40, 6);
    Render();
    engine_->Step(0.02f);
    // Back plate and half a fill: two quads.
    EXPECT_EQ(render_->drawList().indices.size(), 12u);
    float minX = 1e9f, maxX = -1e9f;
    for (const Vertex2D& v : render_->drawList().vertices) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
    }
    // A half fill alone would span about 20 pixels, so the back plate sets the extremes: the 40 of
    // size.x and two more.
    EXPECT_NEAR(maxX - minX, 42, 0.01);
}
