/*
 * Simulates short-lived particles and draws each as a diamond facing the screen. OnEnable clears
 * the state and fires the burst, and Render advances the simulation by the time since the last
 * drawing before building triangles. Both the burst and the steady emission go through EmitOne,
 * which holds the limit on living particles.
 */
#include "platform/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderContext.h"

namespace hw {

// The counter is shared by all emitters and goes up with each call, so every emitter gets a
// different seed, and emitters made in the same order get the same ones.
std::uint64_t ParticleEmitter::NextSeed() {
    static std::uint64_t counter = 0x5eed;
    return ++counter;
}

void ParticleEmitter::SetEmitting(bool on) {
    emitting = on;
    // Drops the fraction of a particle saved up, so switching on again starts counting from zero.
    if (!on) pending_ = 0;
}

void ParticleEmitter::OnEnable() {
    Renderer::OnEnable();
    // A pooled effect starts clean each time it is taken out.
    particles_.clear();
    pending_ = 0;
    // Without this the first drawing would advance by all the time the emitter was disabled. It is
    // set before the burst so the new particles start from now.
    lastTime_ = Time::time();
    if (burst > 0) Emit(burst);
}

void ParticleEmitter::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleEmitter::EmitOne() {
    // At the limit new particles are dropped rather than replacing old ones; a negative limit
    // counts as 0.
    if (static_cast<int>(particles_.size()) >= std::max(0, maxParticles)) return;
    const Transform& t = transform();
    const Vec3 axis = alongForward ? t.forward() : t.up();
    // A direction inside the cone: tilt away from the axis, then turn around it.
    const float tilt = random_.Range(0.0f, spread) * math::kPi / 180.0f;
    const float turn = random_.Range(0.0f, 2 * math::kPi);
    // The cross product with world up shrinks to nothing when the axis is itself nearly vertical,
    // so the x axis is used from 0.9 on. Normalising then never meets a zero vector.
    Vec3 side = glm::cross(axis, std::abs(axis.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0));
    side = glm::normalize(side);
    const Vec3 other = glm::cross(axis, side);
    const Vec3 dir =
        axis * std::cos(tilt) + (side * std::cos(turn) + other * std::sin(turn)) * std::sin(tilt);
    Particle p;
    p.position = t.position() + Vec3(random_.Range(-jitter, jitter), random_.Range(-jitter, jitter),
                                     random_.Range(-jitter, jitter));
    p.velocity = dir * speed * random_.Range(0.6f, 1.0f);
    p.age = 0;
    p.life = lifetime * random_.Range(0.7f, 1.0f);
    particles_.push_back(p);
}

// Living particles move first, then the dead are removed, which makes room under the limit before
// new ones are emitted. New particles therefore start at age 0, unmoved by this step.
void ParticleEmitter::Advance(float dt) {
    if (dt <= 0) return;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y += gravity * dt;
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.life; }),
                     particles_.end());
    if (emitting && rate > 0) {
        // Fractions carry over between steps: at rate 20 and dt 0.03 the first step saves 0.6, and
        // the second reaches 1.2, emits one and keeps 0.2.
        pending_ += rate * dt;
        while (pending_ >= 1) {
            pending_ -= 1;
            EmitOne();
        }
    }
}

void ParticleEmitter::Render(RenderContext& ctx) {
    // Particles only change the picture, so they move when one is drawn: a run without a
    // picture (tests, headless battles) spends nothing on them.
    const double now = Time::time();
    Advance(static_cast<float>(now - lastTime_));
    lastTime_ = now;
    if (particles_.empty()) return;
    const CameraView& view = ctx.view();
    ctx.BeginItem(*this, transform().position());
    auto& verts = ctx.scratchVerts;
    auto& idx = ctx.scratchIdx;
    verts.clear();
    idx.clear();
    const Color& c0 = material.color;
    for (const Particle& p : particles_) {
        // How much of its life has passed, 0…1. The floor on life avoids dividing by zero when
        // lifetime is 0.
        const float k = std::clamp(p.age / std::max(p.life, 1e-4f), 0.0f, 1.0f);
        const Vec3 s = view.Project(p.position);
        if (!view.orthographic && s.z < view.nearClip) continue;
        const float half = 0.5f * (startSize + (endSize - startSize) * k) * view.PixelsPerUnit(s.z);
        // Diamonds under about half a pixel across are not worth their triangles.
        if (half <= 0.2f) continue;
        const Color c = Lerp(c0, endColor, k);
        const auto base = static_cast<std::uint32_t>(verts.size());
        // A diamond reads as a puff at any size and costs two triangles.
        verts.push_back({{s.x, s.y - half}, c, {0, 0}});
        verts.push_back({{s.x + half, s.y}, c, {0, 0}});
        verts.push_back({{s.x, s.y + half}, c, {0, 0}});
        verts.push_back({{s.x - half, s.y}, c, {0, 0}});
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // If every particle was skipped, the item begun above has no commands and the context discards
    // it.
    if (!idx.empty())
        ctx.AddTriangles(verts.data(), static_cast<int>(verts.size()), idx.data(),
                         static_cast<int>(idx.size()));
}

void ParticleEmitter::Configure(const Fields& f) {
    Renderer::Configure(f);
    f.Get("emitting", emitting);
    f.Get("rate", rate);
    f.Get("burst", burst);
    f.Get("lifetime", lifetime);
    f.Get("speed", speed);
    f.Get("spread", spread);
    f.Get("alongForward", alongForward);
    f.Get("jitter", jitter);
    f.Get("gravity", gravity);
    f.Get("startSize", startSize);
    f.Get("endSize", endSize);
    f.Get("endColor", endColor);
    f.Get("maxParticles", maxParticles);
}

}  // namespace hw
