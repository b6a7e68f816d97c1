/*
 * Forwards clock reads and settings to the TimeState of the engine that Engine::Get returns. Only
 * the inline deltaTime takes the shorter way through running_, ending in NoEngine when that is
 * null.
 */
#include "platform/core/Time.h"

#include <cstdlib>

#include "platform/core/Engine.h"

namespace hw {

TimeState* Time::running_ = nullptr;

void Time::NoEngine() {
    Engine::Get();  // says so and stops
    std::abort();
}

namespace {
TimeState& T() { return Engine::Get().time(); }
}  // namespace

float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::smoothDeltaTime() { return T().smoothDeltaTime; }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
// Keeps the step positive: 0 or a negative value becomes 0.0001.
void Time::setFixedDeltaTime(float s) { T().fixedDeltaTime = s > 0.0001f ? s : 0.0001f; }
float Time::timeScale() { return T().timeScale; }
void Time::setTimeScale(float s) { T().timeScale = s < 0 ? 0 : s; }
// Follows the physics clock inside a fixed step, in keeping with deltaTime, which returns the
// fixed step there.
double Time::time() {
    const TimeState& t = T();
    return t.inFixedStep ? t.fixedTime : t.time;
}
double Time::unscaledTime() { return T().unscaledTime; }
double Time::realtimeSinceStartup() { return T().realtime; }
int Time::frameCount() { return T().frameCount; }
bool Time::inFixedStep() { return T().inFixedStep; }
float Time::maximumDeltaTime() { return T().maximumDeltaTime; }
void Time::setMaximumDeltaTime(float s) { T().maximumDeltaTime = s; }

}  // namespace hw
