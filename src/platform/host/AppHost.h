#pragma once
// Runs the game: makes the engine and the systems it is driven by (input, audio, HTTP, physics,
// drawing), opens the window or the offscreen picture, and runs the frame loop until the window
// closes or the game asks to quit.
//
//   hearthwall                          a 1280×720 resizable window, real frame times, vsync
//   hearthwall --frames N               N frames without a window, 1/60 s each, then exit 0
//   hearthwall --screenshot F --frames N  N frames offscreen (1280×720), F written as PNG
//   hearthwall --input SCRIPT           plays a script of taps, drags, keys and screenshots
//                                       (platform/host/InputScript.h) at 1/60 s a frame in the
//                                       window, or offscreen with --screenshot / --offscreen /
//                                       --frames (then a cap on the frames), and exits at its end
//   hearthwall --data FOLDER            keeps the save and the preferences in FOLDER
//
// In a window F11 switches between full screen and the window; F3 (or --fps) shows where the
// frame time goes.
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
class InputScript;
class FrameTimeOverlay;

struct AppOptions {
    int frames = -1;                // frames to run; -1 until quit
    std::string screenshot;         // offscreen run writing this PNG
    std::string scene;              // scene to start with; empty: build index 0
    std::string input;              // script of player input to play (InputScript)
    std::string dataFolder;         // documents folder; empty: the per-user one
    bool offscreenPicture = false;  // --offscreen: draw offscreen without a final screenshot
    int width = 1280, height = 720;
    bool vsync = true;
    bool frameTimes = false;  // --fps: the frame-time overlay from the start
    std::string title = "Hearthwall";

    // A script with a frame count draws offscreen, so that its `shot` lines have a picture.
    bool offscreen() const {
        return !screenshot.empty() || offscreenPicture || (!input.empty() && frames >= 0);
    }
    bool windowed() const { return !offscreen() && frames < 0; }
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

    bool fullscreen() const;

  private:
    bool Start();  // devices and systems; false (logged) when the window cannot open
    void Loop();
    void AfterFrame();                          // F11, and the script's pictures of this frame
    bool SavePicture(const std::string& path);  // the last drawn frame as a PNG

    AppOptions options_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<RenderBackend> nullBackend_;
    std::unique_ptr<OffscreenBackend> offscreen_;
    std::unique_ptr<SdlBackend> window_;
    std::unique_ptr<RenderSystem> render_;
    std::unique_ptr<FrameTimeOverlay> overlay_;
    std::unique_ptr<InputSystem> input_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<InputScript> script_;
    bool sdlVideo_ = false;
    bool started_ = false;
    bool picturesFailed_ = false;
    int framesRun_ = 0;
};

}  // namespace hw
