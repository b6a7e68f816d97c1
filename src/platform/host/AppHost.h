#pragma once
// Runs the game: makes the engine and the systems it is driven by (input, audio, HTTP, physics,
// drawing), opens the window or the offscreen picture, and runs the frame loop until the window
// closes or the game asks to quit.
//
//   hearthwall                          a 1280×720 resizable window, real frame times, vsync
//   hearthwall --frames N               N frames without a window, 1/60 s each, then exit 0
//   hearthwall --screenshot F --frames N  N frames offscreen (1280×720), F written as PNG
//
// main() makes an AppHost, registers the game's components and scenes, and calls Run().
#include <memory>
#include <string>
#include <vector>

namespace hw {

class Engine;
class RenderSystem;
class RenderBackend;
class OffscreenBackend;
class SdlBackend;
class InputSystem;
class AudioSystem;
class HttpClient;
class PhysicsWorld;

struct AppOptions {
    int frames = -1;         // frames to run; -1 until quit
    std::string screenshot;  // offscreen run writing this PNG
    std::string scene;       // scene to start with; empty: build index 0
    int width = 1280, height = 720;
    bool vsync = true;
    std::string title = "Hearthwall";

    bool windowed() const { return screenshot.empty() && frames < 0; }
    bool offscreen() const { return !screenshot.empty(); }
};

// Reads the command line. False with a message for the player on anything it does not know.
bool ParseAppOptions(const std::vector<std::string>& args, AppOptions& out, std::string& error);
std::string AppUsage();

class AppHost {
  public:
    explicit AppHost(AppOptions options);
    ~AppHost();
    AppHost(const AppHost&) = delete;
    AppHost& operator=(const AppHost&) = delete;

    // Loads the start scene (the --scene one, else defaultScene, else build index 0) and runs
    // the loop; the process exit code (0 on success).
    int Run(const std::string& defaultScene = {});

    Engine& engine() { return *engine_; }
    RenderSystem& render() { return *render_; }
    const AppOptions& options() const { return options_; }
    int framesRun() const { return framesRun_; }

    // Frames per second the window loop aims at when vsync is not holding it back (-1: as
    // fast as it goes). Game code sets it (the frame-rate component asks for 60).
    static void setTargetFrameRate(int fps);
    static int targetFrameRate();

  private:
    bool Start();  // devices and systems; false (logged) when the window cannot open
    void Loop();

    AppOptions options_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<RenderBackend> nullBackend_;
    std::unique_ptr<OffscreenBackend> offscreen_;
    std::unique_ptr<SdlBackend> window_;
    std::unique_ptr<RenderSystem> render_;
    std::unique_ptr<InputSystem> input_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<PhysicsWorld> physics_;
    bool sdlVideo_ = false;
    bool started_ = false;
    int framesRun_ = 0;
};

}  // namespace hw
