#pragma once
// The largest town for benchmarks (tests/support/LargestTown.h). Each benchmark makes its own
// BenchTown (its own folder, engine and statics) and drops it at its end, so benchmarks can run in
// any order and interleaved.
//
//   BenchTown town({.display = true, .pixels = true});  // built, saved and loaded again
//   for (auto _ : state) town.Step();
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "definitions/TBDatabase.h"
#include "grid/BEGround.h"
#include "localisation/Localisation.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Screen.h"
#include "platform/io/Files.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/UtcClock.h"
#include "platform/render/OffscreenBackend.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiComponents.h"
#include "support/LargestTown.h"
#include "town/BETime.h"
#include "town/Building.h"
#include "town/SceneTown.h"
#include "town/TownScene.h"

namespace hw::bench {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWidth = 1280, kHeight = 720;

struct BenchTownOptions {
    bool display = true;  // heads-up display, camera and the ground's look
    bool pixels = false;  // drawn by the software renderer into a 1280×720 picture
    // Builders busy on the last level of a tower each and the camps empty (what a catch-up
    // after a long absence finishes); otherwise every building at its top and the camps full.
    bool jobs = false;
};

class BenchTown {
  public:
    // Built, saved and started again on its file.
    explicit BenchTown(BenchTownOptions options) : BenchTown(options, true) {}
    // Nothing built yet: Start() runs a program on the (new) town, Populate() turns it into the
    // largest town with every job running.
    BenchTown() : BenchTown({.display = false, .jobs = true}, false) {}

    void Start(bool display) {
        options_.display = display;
        Start();
    }
    void Populate() { test::BuildLargestTown(*engine_, *town_, options_.jobs); }

    ~BenchTown() {
        Stop();
        PlayerPrefs::DeleteAll();
        UtcClock::SetSource(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    BenchTown(const BenchTown&) = delete;
    BenchTown& operator=(const BenchTown&) = delete;

    // A fresh program on the saved town: its first frame loads it.
    void Start() {
        Stop();
        Random::InitState(7);
        engine_ = std::make_unique<Engine>();
        render_ = std::make_unique<RenderSystem>(offscreen_.get());
        engine_->AddSystem(render_.get());
        town_ = BuildTownScene({options_.display});
        engine_->Step(kFrame);
    }

    void Step() { engine_->Step(kFrame); }
    // The next frame, after `seconds` with the game closed.
    void CatchUp(double seconds) {
        BETime::timeAfterLastRun = seconds;
        Step();
    }
    // Ends the program (its scene and statics); Start() begins another.
    void Stop() {
        if (engine_) {
            engine_->scene().DestroyAll();
            engine_->RemoveSystem(render_.get());
        }
        render_.reset();
        engine_.reset();
        town_ = nullptr;
        SceneTown::ResetStatics();
        BETime::ResetStatics();
    }

    Engine& engine() { return *engine_; }
    RenderSystem& render() { return *render_; }
    OffscreenBackend* offscreen() { return offscreen_.get(); }
    SceneTown& town() { return *town_; }
    const std::string& folder() const { return folder_; }
    std::string ConfigPath() const { return Files::Join(folder_, "Config.xml"); }
    // The housing space the camps' troops take.
    int troops() const {
        int n = 0;
        if (BEGround::instance)
            for (Building* b : BEGround::instance->AllBuildings())
                n += b->GetUnitHousingSpaceTotal();
        return n;
    }
    int buildings() const {
        return BEGround::instance ? static_cast<int>(BEGround::instance->AllBuildings().size()) : 0;
    }

  private:
    BenchTown(BenchTownOptions options, bool build) : options_(options) {
        char pattern[] = "/tmp/hw-bench-town-XXXXXX";
        if (mkdtemp(pattern)) folder_ = pattern;
        Log::SetPrintLevel(LogLevel::Error);
        Files::SetDocumentsFolder(folder_);
        PlayerPrefs::DeleteAll();
        Resources::SetRoot(HW_RESOURCE_DIR);
        Localisation::SetDeviceLanguage(SystemLanguage::English);
        UtcClock::SetSource([] { return DateTime{2024, 6, 1, 12, 0, 0}; });
        RegisterRenderComponents();
        RegisterUiComponents();
        RegisterGameComponents();
        Resources::ClearCache();
        Screen::SetSize(kWidth, kHeight);
        if (options_.pixels) offscreen_ = OffscreenBackend::Create(kWidth, kHeight);
        if (!build) return;
        Start();
        Populate();
        Start();  // what a player starts on: the town read back from its file
    }

    BenchTownOptions options_;
    std::string folder_;
    std::unique_ptr<OffscreenBackend> offscreen_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<RenderSystem> render_;
    SceneTown* town_ = nullptr;
};

}  // namespace hw::bench
