/*
 * Plays clips through a source component and checks when it counts as playing and how many voices
 * were started. Most tests use a null device, so the engine's steps supply the time and nothing
 * has to be heard. A source asks the audio system for voices: one main voice that restarts, and
 * one-shots that overlap. The system must be added to the engine before stepping and removed
 * before it is destroyed. The last tests open the system directly, with the null device, the mixer
 * and the automatic choice.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"

using namespace hw;

namespace {
// A clip of exactly `seconds`.
AudioClipPtr Clip(const char* name, double seconds) {
    // At 1000 samples per second half a second is 500 samples, which keeps the lengths in the
    // tests easy to follow.
    return std::make_shared<const AudioClip>(
        name, 1000, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000), 500));
}

// Sets up one speaker on an engine with a null audio device. The engine holds the address of
// audio, which is destroyed before engine, so TearDown takes the system out first.
struct AudioFixture : ::testing::Test {
    Engine engine;
    AudioSystem audio{AudioSystem::Options{.device = AudioSystem::Device::Null}};
    AudioSource* source = nullptr;
    void SetUp() override {
        engine.AddSystem(&audio);
        source = GameObject::Create("speaker")->AddComponent<AudioSource>();
        engine.Step(0.01f);
    }
    void TearDown() override { engine.RemoveSystem(&audio); }
    // Steps the engine until the given time has passed. The small margin absorbs float rounding,
    // which could otherwise add a step: 0.45 seconds should be nine steps of 0.05.
    void Run(float seconds, float dt = 0.05f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt) engine.Step(dt);
    }
};
}  // namespace

TEST_F(AudioFixture, PlayLastsTheClipLengthAndLoopLastsUntilStopped) {
    source->setClip(Clip("half", 0.5));
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(audio.playCount("half"), 1);
    Run(0.45f);
    EXPECT_TRUE(source->isPlaying());
    // Brings the total to 0.55 seconds, just past the end of the 0.5 second clip.
    Run(0.1f);
    EXPECT_FALSE(source->isPlaying());

    source->setLoop(true);
    source->Play();
    // Ten times the clip length, so only looping can keep it playing.
    Run(5);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioFixture, PlayAgainRestartsFromTheBeginning) {
    source->setClip(Clip("half", 0.5));
    source->Play();
    Run(0.4f);
    source->Play();
    Run(0.4f);
    EXPECT_TRUE(source->isPlaying());  // 0.8 s after the first start, 0.4 s after the restart
    EXPECT_EQ(audio.playCount("half"), 2);
}

TEST_F(AudioFixture, DelayedPlayWaitsRealSecondsEvenWhenTimeIsPaused) {
    source->setClip(Clip("jingle", 0.5));
    // Game time now stands still, and only the unscaled step lengths can bring the delayed start
    // nearer.
    Time::setTimeScale(0);
    source->PlayDelayed(1.0f);
    EXPECT_TRUE(source->isPlaying());  // counts as playing while it waits
    Run(0.9f);
    EXPECT_EQ(audio.playCount("jingle"), 0);
    Run(0.2f);
    EXPECT_EQ(audio.playCount("jingle"), 1);
    // Its end is timed from when it was due, not from the frame that noticed.
    Run(0.35f);
    // The clip was due at 1.0 and lasts 0.5, so it ends at 1.5: it still plays at 1.45 and has
    // finished at 1.55.
    EXPECT_TRUE(source->isPlaying());
    Run(0.1f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioFixture, StopCancelsADelayedStart) {
    source->setClip(Clip("jingle", 0.5));
    source->PlayDelayed(0.5f);
    source->Stop();
    // Runs well past the 0.5 seconds at which the cancelled start was due.
    Run(1);
    EXPECT_EQ(audio.playCount("jingle"), 0);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioFixture, OneShotsOverlapEachOtherAndTheMainClip) {
    source->setClip(Clip("music", 10));
    source->setLoop(true);
    source->Play();
    AudioClipPtr shot = Clip("shot", 0.3);
    source->PlayOneShot(shot);
    Run(0.1f);
    // The first shot of 0.3 seconds is still ringing after 0.1, so this one needs a voice of its
    // own.
    source->PlayOneShot(shot, 0.5f);
    EXPECT_EQ(audio.playCount("shot"), 2);
    EXPECT_EQ(audio.playCount("music"), 1);  // the one-shots did not restart the music

    source->setLoop(false);
    source->setClip(nullptr);
    source->Play();  // no clip: the main voice stops, the one-shots ring on
    EXPECT_TRUE(source->isPlaying());
    // The second shot had 0.3 seconds left, so both have ended after 0.35 and nothing keeps the
    // source playing.
    Run(0.35f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioFixture, DisablingTheObjectStopsEverythingAndInactivePlayersRefuse) {
    source->setClip(Clip("music", 10));
    source->setLoop(true);
    source->Play();
    source->PlayOneShot(Clip("shot", 1));
    // Deactivating ends the looping main voice and the one-shot together. Play on an inactive
    // object then starts nothing and logs the refusal.
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());

    LogCapture log;
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log.Contains("inactive"));
}

TEST_F(AudioFixture, ACloneStartsSilentAndStoppingItLeavesTheOriginalPlaying) {
    source->setClip(Clip("music", 10));
    source->Play();
    // The copy takes over the clip setting but not the voice that is playing, so destroying it has
    // nothing of the original's to stop.
    GameObject* copy = GameObject::Instantiate(source->gameObject());
    auto* other = copy->GetComponent<AudioSource>();
    ASSERT_TRUE(other);
    EXPECT_EQ(other->clip(), source->clip());
    EXPECT_FALSE(other->isPlaying());
    GameObject::Destroy(copy);
    // Destroy is carried out during a step, so the check on the original has to come after one.
    engine.Step(0.01f);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioFixture, TemplateFieldsAndPlayOnAwake) {
    // The XML names its component by type, so the audio components have to be registered before it
    // is built.
    RegisterAudioComponents();
    auto tmpl = Resources::BuildFromXml(
        R"(<Object name="bgm"><Component type="AudioSource" clip="musicTown" volume="0.4"
              loop="true" playOnAwake="true"/></Object>)",
        "test");
    ASSERT_TRUE(tmpl);
    auto* t = tmpl->GetComponent<AudioSource>();
    ASSERT_TRUE(t && t->clip());
    EXPECT_EQ(t->clip()->name(), "musicTown");
    EXPECT_FLOAT_EQ(t->volume(), 0.4f);
    EXPECT_TRUE(t->loop());
    EXPECT_FALSE(t->isPlaying());  // a template never plays

    GameObject* live = GameObject::Instantiate(tmpl.get());
    // The copy plays as soon as Instantiate returns, with no engine step in between.
    EXPECT_TRUE(live->GetComponent<AudioSource>()->isPlaying());
    EXPECT_EQ(audio.playCount("musicTown"), 1);
}

TEST(AudioSystem, NullDeviceNeverFails) {
    Engine engine;
    AudioSystem audio{AudioSystem::Options{.device = AudioSystem::Device::Null}};
    EXPECT_FALSE(audio.hasDevice());
    EXPECT_EQ(AudioSystem::current(), &audio);
    AudioSystem::VoiceId id = audio.StartVoice(AudioClips::Get("uiClick"), 1, false);
    // Id 0 stands for no voice: a started clip gets another number, and a null clip gives 0 below.
    EXPECT_NE(id, 0u);
    audio.SetVoiceVolume(id, 0.5f);
    audio.StopVoice(id);
    // An id that was not handed out here must be ignored without failing.
    audio.StopVoice(12345);
    EXPECT_EQ(audio.StartVoice(nullptr, 1, false), 0u);
}

TEST(AudioSystem, MixerPlaysEveryClipOnSdlsDummyDriver) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The 0 in the setenv call keeps a driver that the environment has already chosen.
    Engine engine;
    AudioSystem audio{AudioSystem::Options{.device = AudioSystem::Device::Mixer, .mixChannels = 8}};
    if (!audio.hasDevice()) GTEST_SKIP() << "SDL_mixer does not open here";
    engine.AddSystem(&audio);
    auto* speaker = GameObject::Create("speaker")->AddComponent<AudioSource>();
    speaker->setClip(AudioClips::Get("musicTown"));
    speaker->setLoop(true);
    speaker->Play();
    // More overlapping sounds than channels: the mixer makes room instead of dropping them.
    LogCapture log;
    for (const std::string& name : AudioClips::BuiltInNames())
        speaker->PlayOneShot(AudioClips::Get(name), 0.5f);
    EXPECT_FALSE(log.Contains("dropped"));
    speaker->setVolume(0.3f);
    engine.Step(0.02f);
    // Stop must end the one-shots along with the music, since isPlaying counts both.
    speaker->Stop();
    engine.Step(0.02f);
    EXPECT_FALSE(speaker->isPlaying());
    // audio is destroyed before engine, so the engine has to let go of it first.
    engine.RemoveSystem(&audio);
}

// Here setenv is given 1, which replaces a driver set earlier, so the automatic choice is certain
// to meet the dummy one.
TEST(AudioSystem, AutoTreatsTheDummyDriverAsNoDevice) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioSystem audio;
    EXPECT_FALSE(audio.hasDevice());
}
