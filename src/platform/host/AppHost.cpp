/*
 * Turns command-line words into options and runs the game with them from start to exit code. Run
 * checks the scene name and the input script first, then Start picks one of three backends and
 * builds the systems around it, and Loop steps the engine, with AfterFrame handling hot keys and
 * script pictures after each step. framesRun_ ties the loop to the script: it is the index of the
 * frame about to run and, after the step, the count of frames done. Bad scene names or scripts
 * exit with 2, later failures with 1.
 */
#include "platform/host/AppHost.h"

#include <SDL.h>

#include <cstdlib>
#include <exception>
#include <optional>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/host/InputScript.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/io/Files.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/net/HttpClient.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/FrameTimeOverlay.h"
#include "platform/render/OffscreenBackend.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlBackend.h"
#include "platform/ui/TextInputHook.h"
#include "platform/ui/TextInputSdl.h"
#include "platform/ui/UiComponents.h"

namespace hw {
namespace {
// Shared by the whole process, so it can be set without an AppHost at hand. Loop reads it anew on
// each paced frame; a value that is not positive means no limit.
int g_targetFps = 60;

// Accepts digits alone, so signs and spaces fail. Nine digits at most keeps the value inside an
// int: 999999999 fits, while ten digits might not.
bool ParseCount(const std::string& text, int& out) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    out = std::atoi(text.c_str());
    return true;
}

// Splits at the first x, so 1280x720 gives 1280 and 720, while 1280x720x2 fails on its second
// half. w and h may already be overwritten when this returns false.
bool ParseSize(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    return ParseCount(text.substr(0, x), w) && ParseCount(text.substr(x + 1), h) && w >= 16 &&
           h >= 16 && w <= 8192 && h <= 8192;
}
}  // namespace

std::string AppUsage() {
    return "usage: hearthwall [--frames N] [--screenshot FILE.png] [--size WxH] [--scene NAME] "
           "[--input SCRIPT] [--offscreen] [--data FOLDER] [--no-vsync] [--fps]\n"
           "  --frames N          run N frames without a window (1/60 s each) and exit\n"
           "  --screenshot FILE   render offscreen and write the last frame as a PNG\n"
           "  --size WxH          window or picture size (default 1280x720)\n"
           "  --scene NAME        start with this scene\n"
           "  --input SCRIPT      play a script of taps, drags and keys (see README) and exit\n"
           "  --offscreen         draw offscreen instead of in a window (for --input shots)\n"
           "  --data FOLDER       keep the save and the settings in FOLDER\n"
           "  --fps               show the frame time and its split (F3 switches it)\n";
}

bool ParseAppOptions(const std::vector<std::string>& args, AppOptions& out, std::string& error) {
    // Tells an explicit count from the default -1; --frames 0 counts as given, so the settle count
    // below does not replace it.
    bool framesGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like and moves i past it, so the loop does not
        // read it again as an option.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        // A value that must not be empty (a file or folder name).
        auto name = [&](std::string& v, const char* what) {
            if (!value(v)) return false;
            if (v.empty()) error = a + " needs " + what;
            return !v.empty();
        };
        std::string v;
        if (a == "--frames") {
            if (!value(v)) return false;
            if (!ParseCount(v, out.frames)) {
                error = "--frames needs a whole number of frames, not '" + v + "'";
                return false;
            }
            framesGiven = true;
        } else if (a == "--screenshot") {
            if (!name(out.screenshot, "a file name")) return false;
        } else if (a == "--size") {
            if (!value(v)) return false;
            if (!ParseSize(v, out.width, out.height)) {
                error = "--size needs WIDTHxHEIGHT between 16 and 8192, not '" + v + "'";
                return false;
            }
        } else if (a == "--scene") {
            // An empty name is allowed here, unlike for files: Run then falls back to its default
            // scene.
            if (!value(out.scene)) return false;
        } else if (a == "--input") {
            if (!name(out.input, "a script file")) return false;
        } else if (a == "--data") {
            if (!name(out.dataFolder, "a folder")) return false;
        } else if (a == "--offscreen") {
            out.offscreenPicture = true;
        } else if (a == "--no-vsync") {
            out.vsync = false;
        } else if (a == "--fps") {
            out.frameTimes = true;
        } else if (a == "--help" || a == "-h") {
            // Help also comes back as false, with this fixed word as the message so that the
            // caller can tell it from a mistake.
            error = "help";
            return false;
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    // A screenshot without a frame count shows the first frame's look after a short settle;
    // a script runs to its end.
    if (out.offscreen() && !framesGiven && out.input.empty()) out.frames = 5;
    return true;
}

void AppHost::setTargetFrameRate(int fps) {
    g_targetFps = fps <= 0 ? -1 : fps;
}
int AppHost::targetFrameRate() {
    return g_targetFps;
}

AppHost::AppHost(AppOptions options)
    : options_(std::move(options)), engine_(std::make_unique<Engine>()) {
    // The engine's own component types are known before the game registers its own.
    RegisterRenderComponents();
    RegisterUiComponents();
    RegisterPhysicsComponents();
    RegisterAudioComponents();
}

// Works after a failed or skipped Start too, since resetting an empty pointer does nothing.
AppHost::~AppHost() {
    if (window_) TextInputHook::SetHandler(nullptr);
    // The scene goes first, while the systems its components talk to still exist.
    engine_->scene().DestroyAll();
    // Walks a copy of the list, so taking a system out of the engine cannot upset the loop.
    for (EngineSystem* s : std::vector<EngineSystem*>(engine_->systems())) engine_->RemoveSystem(s);
    // The overlay was given a reference to the render system, and the render system a pointer to
    // the backend, so they go in that order: overlay, renderer, then the window, offscreen or null
    // backend.
    overlay_.reset();
    render_.reset();
    input_.reset();
    audio_.reset();
    http_.reset();
    physics_.reset();
    window_.reset();
    offscreen_.reset();
    nullBackend_.reset();
    engine_.reset();
    // Comes after the window is gone, and is skipped when this host did not start SDL video.
    if (sdlVideo_) SDL_Quit();
}

// A second call after success does nothing. Offscreen options win over a window; a plain frame
// count gets the null backend, which draws no picture to save.
bool AppHost::Start() {
    if (started_) return true;
    RenderBackend* backend = nullptr;
    if (options_.offscreen()) {
        offscreen_ = OffscreenBackend::Create(options_.width, options_.height);
        if (!offscreen_) return false;
        offscreen_->BeginFrame();  // the screen is the picture's size before the first frame
        backend = offscreen_.get();
    } else if (options_.windowed()) {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
            Log::Error(std::string("hearthwall: cannot start SDL video: ") + SDL_GetError() +
                       " (use --frames N to run without a window)");
            return false;
        }
        // Noted before the window is tried, so the destructor shuts SDL down even when no window
        // opens.
        sdlVideo_ = true;
        SdlBackend::Options o;
        o.title = options_.title;
        o.width = options_.width;
        o.height = options_.height;
        o.vsync = options_.vsync;
        window_ = SdlBackend::Create(o);
        if (!window_) {
            Log::Error("hearthwall: no window could be opened (use --frames N to run without one)");
            return false;
        }
        // Text entry (and the on-screen keyboard on phones) only while an input field asks.
        InstallSdlTextInput();
        backend = window_.get();
    } else {
        nullBackend_ = std::make_unique<NullBackend>();
        backend = nullBackend_.get();
    }

    // Input first (devices are read before anything updates), drawing last.
    input_ = std::make_unique<InputSystem>(options_.windowed());
    AudioSystem::Options audio;
    if (!options_.windowed()) audio.device = AudioSystem::Device::Null;
    audio_ = std::make_unique<AudioSystem>(audio);
    http_ = std::make_unique<HttpClient>();
    physics_ = std::make_unique<PhysicsWorld>();
    render_ = std::make_unique<RenderSystem>(backend);
    engine_->AddSystem(input_.get());
    engine_->AddSystem(audio_.get());
    engine_->AddSystem(http_.get());
    engine_->AddSystem(physics_.get());
    engine_->AddSystem(render_.get());
    overlay_ = std::make_unique<FrameTimeOverlay>(*render_);
    overlay_->setVisible(options_.frameTimes);
    started_ = true;
    return true;
}

bool AppHost::fullscreen() const {
    return window_ && window_->fullscreen();
}

bool AppHost::SavePicture(const std::string& path) {
    if (offscreen_) return offscreen_->SavePng(path);
    if (window_) return window_->SavePng(path);
    Log::Error("hearthwall: no picture to write " + path + " from (run with --offscreen)");
    return false;
}

void AppHost::AfterFrame() {
    if (window_ && Input::GetKeyDown(Key::F11)) window_->SetFullscreen(!window_->fullscreen());
    if (Input::GetKeyDown(Key::F3)) overlay_->Toggle();
    overlay_->Sample();
    // framesRun_ was raised just before this call, so the frame that just ran has index framesRun_
    // - 1. A picture that fails does not stop the script; it is remembered and makes Run return 1.
    if (!script_ || framesRun_ < 1 || framesRun_ > script_->frameCount()) return;
    for (const std::string& shot : script_->frame(framesRun_ - 1).shots) {
        if (SavePicture(shot))
            Log::Info("hearthwall: wrote " + shot + " after " + std::to_string(framesRun_) +
                      " frames");
        else
            picturesFailed_ = true;
    }
}

void AppHost::Loop() {
    // A script plays at a fixed frame time, so that it does the same on every machine.
    const bool realTime = options_.windowed() && !script_;
    // A script in a window is still held to the target rate so that it can be watched, though its
    // time step stays fixed.
    const bool paced = options_.windowed();
    int frames = options_.frames;
    // The shorter of script and --frames wins: a 300-frame script stops at 100 with --frames 100,
    // and at 300 with --frames 500 or no count at all.
    if (script_ && (frames < 0 || script_->frameCount() < frames)) frames = script_->frameCount();
    if (script_ && offscreen_) offscreen_->setDrawOnDemand(true);
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    float dt = 1.0f / 60.0f;
    while (!engine_->quitRequested() && (frames < 0 || framesRun_ < frames)) {
        if (script_) {
            // Queued before the step, so the engine meets this input in the same frame.
            script_->QueueFrame(framesRun_);
            const bool shot =
                framesRun_ < script_->frameCount() && !script_->frame(framesRun_).shots.empty();
            if (window_ && shot) window_->KeepNextFrame();
            // Asked for before the step that draws it. The last frame is included because Run
            // writes the --screenshot file from it after the loop.
            if (offscreen_ && (shot || framesRun_ + 1 == frames)) offscreen_->DrawNextFrame();
        }
        engine_->Step(dt);
        ++framesRun_;
        AfterFrame();
        // Without a window there is no waiting, and dt keeps its starting value of 1/60.
        if (!paced) continue;
        Uint64 now = SDL_GetPerformanceCounter();
        double elapsed = static_cast<double>(now - last) / freq;
        // Without vsync (or past it) keep to the target rate instead of spinning a core.
        if (g_targetFps > 0 && elapsed < 1.0 / g_targetFps) {
            // At 60 frames a second with 10 ms used, 6.67 ms remain and the cast asks for 6. The
            // clock is read again afterwards because a sleep rarely lasts exactly as long as
            // asked, and dt should include it.
            SDL_Delay(static_cast<Uint32>((1.0 / g_targetFps - elapsed) * 1000.0));
            now = SDL_GetPerformanceCounter();
            elapsed = static_cast<double>(now - last) / freq;
        }
        last = now;
        // The time spent suspended reaches the game through its clock's catch-up, not as one
        // huge frame.
        dt = engine_->TakeResumed() || !realTime ? 1.0f / 60.0f : static_cast<float>(elapsed);
    }
}

int AppHost::Run(const std::string& defaultScene) {
    const std::string& scene = options_.scene.empty() ? defaultScene : options_.scene;
    // Checked before anything is opened, so a mistyped scene name ends the run without a window
    // flashing up.
    if (!scene.empty() && SceneManager::BuildIndexOf(scene) < 0) {
        Log::Error("hearthwall: there is no scene '" + scene + "'");
        return 2;
    }
    if (!options_.input.empty()) {
        std::string error;
        std::optional<InputScript> script = InputScript::Load(options_.input, error);
        if (!script) {
            Log::Error("hearthwall: " + error);
            return 2;
        }
        script_ = std::make_unique<InputScript>(std::move(*script));
    }
    // Has to be set before Start and the scene load, so that files they look up in the documents
    // folder come from the chosen one.
    if (!options_.dataFolder.empty()) Files::SetDocumentsFolder(options_.dataFolder);
    if (!Start()) return 1;
    try {
        if (!scene.empty()) {
            SceneManager::LoadScene(scene);
        } else if (SceneManager::sceneCount() > 0) {
            SceneManager::LoadScene(0);
        }
        Loop();
        // Preferences set since the last town save would otherwise be lost at quit.
        PlayerPrefs::Save();
    } catch (const std::exception& e) {
        // Saves are written atomically, so stopping here loses nothing that was saved.
        Log::Error(std::string("hearthwall: stopped by an error: ") + e.what());
        return 1;
    }
    // A failed script picture ends the run here, before the --screenshot file is written.
    if (picturesFailed_) return 1;
    if (offscreen_ && !options_.screenshot.empty()) {
        if (!offscreen_->SavePng(options_.screenshot)) return 1;
        Log::Info("hearthwall: wrote " + options_.screenshot + " after " +
                  std::to_string(framesRun_) + " frames");
    }
    return 0;
}

}  // namespace hw
