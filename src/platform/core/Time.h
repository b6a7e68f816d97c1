#pragma once
// Frame timing. The loop is stepped with any frame time (tests and headless runs choose it).
namespace hw {

// Delays arrive as floats and the clock is a double: a frame that reaches a moment up to this
// much rounding counts as reaching it.
constexpr double kTimeEpsilon = 1e-6;

struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float smoothDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    double time = 0;
    double unscaledTime = 0;
    double realtime = 0;
    double fixedTime = 0;
    int frameCount = 0;
    bool inFixedStep = false;
    float maximumDeltaTime = 1.0f / 3.0f;
};

class Time {
  public:
    // Scaled frame time (the fixed step inside FixedUpdate). Asked for by most hooks every
    // step, so it is inline.
    static float deltaTime() {
        const TimeState& t = running();
        return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
    }
    static float unscaledDeltaTime();
    static float smoothDeltaTime();
    static float fixedDeltaTime();  // scaled physics step, 0.02 s
    static void setFixedDeltaTime(float s);
    static float timeScale();
    static void setTimeScale(float s);
    static double time();  // scaled time since start
    static double unscaledTime();
    static double realtimeSinceStartup();
    static int frameCount();
    static bool inFixedStep();
    // Longest stretch of scaled time the physics catches up in one frame.
    static float maximumDeltaTime();
    static void setMaximumDeltaTime(float s);

  private:
    friend class Engine;
    static TimeState* running_;  // the running engine's, kept by it
    [[noreturn]] static void NoEngine();
    static const TimeState& running() {
        if (!running_) [[unlikely]]
            NoEngine();
        return *running_;
    }
};

}  // namespace hw
