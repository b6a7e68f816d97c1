#pragma once
// The headless town of TownTest with a silent sound device that counts what starts, and the
// game's scenes registered, for the scene-flow and sound tests.
#include "app/GameSetup.h"
#include "definitions/PrefKeys.h"
#include "flow/levelLoader.h"
#include "flow/loadscene.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "support/TownFixture.h"
#include "town/JobHooks.h"

namespace hw::test {

class FlowTest : public TownTest {
  protected:
    void SetUp() override {
        TownTest::SetUp();
        ResetFlow();
        AttachAudio();
    }
    void TearDown() override {
        DetachAudio();
        TownTest::TearDown();
        ResetFlow();
    }
    static void ResetFlow() {
        JobHooks::Reset();
        levelLoader::ResetStatics();
        loadscene::ResetStatics();
        Screen::SetSize(1280, 720);
        InputState::Get().Reset();
    }
    // A tap as a player makes it: down in one frame, up in the next.
    void Tap(Vec2 screen) {
        inject::Press(screen);
        Step();
        inject::Release(screen);
        Step();
    }
    void Restart() {
        DetachAudio();
        TownTest::Restart();
        AttachAudio();
    }

    // Starts of a clip so far.
    int Plays(const std::string& name) const { return audio_->playCount(name); }
    static void SetSwitches(bool music, bool sound) {
        prefs::MusicVolume.Set(music ? 100 : 0);
        prefs::SoundVolume.Set(sound ? 100 : 0);
    }
    // Runs frames of `dt` until `seconds` have passed.
    void Run(float seconds, float dt = 1.0f / 60.0f) {
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        Step(dt, frames);
    }

    std::unique_ptr<AudioSystem> audio_;

  private:
    void AttachAudio() {
        audio_ = std::make_unique<AudioSystem>(
            AudioSystem::Options{.device = AudioSystem::Device::Null});
        engine_->AddSystem(audio_.get());
        RegisterGameScenes();
    }
    void DetachAudio() {
        if (engine_ && audio_) engine_->RemoveSystem(audio_.get());
        audio_.reset();
    }
};

}  // namespace hw::test
