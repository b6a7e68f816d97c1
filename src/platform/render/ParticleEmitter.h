#pragma once
// A small particle system: trails, fire, smoke, sparks and impact puffs. Particles leave the
// emitter's position (plus a random offset) with a random velocity inside a cone around the
// emitter's up or forward axis, rise or fall with `gravity`, grow or shrink and fade from the
// start colour to the end colour over their life. They live in world space, so a moving emitter
// leaves a trail. Emission is switched on and off; particles already alive play out.
//
// Randomness here is for the look only: each emitter draws from a stream of its own and never
// from the one the game rules use.
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/RandomStream.h"
#include "platform/render/Renderer.h"

namespace hw {

class ParticleEmitter : public Renderer {
    HW_COMPONENT(ParticleEmitter)
  public:
    bool emitting = true;       // continuous emission
    float rate = 20;            // particles per second while emitting
    int burst = 0;              // particles at once each time the emitter is enabled
    float lifetime = 0.6f;      // seconds (each particle: 0.7 … 1 times this)
    float speed = 1;            // world units per second
    float spread = 30;          // cone half-angle in degrees
    bool alongForward = false;  // cone around the forward (+z) axis instead of up (+y)
    float jitter = 0;           // random start offset, world units
    float gravity = 0;          // world units per second², upward positive
    float startSize = 0.2f, endSize = 0.05f;  // world units
    Color endColor{1, 1, 1, 0};               // the start colour is the material colour
    int maxParticles = 200;

    // Emission on or off; particles alive keep playing.
    void SetEmitting(bool on);
    // `count` particles now.
    void Emit(int count);
    void Clear() { particles_.clear(); }
    int aliveCount() const { return static_cast<int>(particles_.size()); }

    void OnEnable() override;
    void Render(RenderContext& ctx) override;
    // Fields: emitting, rate, burst, lifetime, speed, spread, alongForward, jitter, gravity,
    // startSize, endSize, endColor, maxParticles, color.
    void Configure(const Fields& f) override;

    // Moves the particles by dt (drawing does it with the time since the last picture).
    void Advance(float dt);

  private:
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age;
        float life;
    };
    void EmitOne();
    std::vector<Particle> particles_;
    float pending_ = 0;
    double lastTime_ = 0;
    RandomStream random_{NextSeed()};
    static std::uint64_t NextSeed();
};

}  // namespace hw
