/*
 * Checks sound clips from synthesis to WAV bytes. Clips are fetched by name from a shared
 * registry, which can also be given new ones, while synth::Render builds a clip straight from a
 * recipe of tones. The checks work on the 16-bit samples, on lengths derived from sample count and
 * rate, and on the WAV image, so no audio device is needed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Synth.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

using namespace hw;

namespace {
// Each sample is widened to int before abs, so -32768 gives 32768 instead of overflowing 16 bits.
// An empty clip gives 0.
int Peak(const AudioClip& clip) {
    int peak = 0;
    for (auto s : clip.samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}
}  // namespace

TEST(AudioClips, EveryBuiltInClipIsAudibleUnclippedAndSized) {
    // The names the game code asks for must all exist.
    for (const char* name : {"uiClick", "landing1", "landing2", "buildingLand", "buildingSelect",
                             "collect", "musicTown", "musicVictory", "musicDefeat"})
        EXPECT_TRUE(AudioClips::Has(name)) << name;

    for (const std::string& name : AudioClips::BuiltInNames()) {
        SCOPED_TRACE(name);
        AudioClipPtr clip = AudioClips::Get(name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), name);
        EXPECT_EQ(clip->sampleRate(), 22050);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        const bool music = name.rfind("music", 0) == 0;
        if (music && name != "musicVictory" && name != "musicDefeat") {
            EXPECT_GT(clip->length(), 8.0);  // a loop that does not wear thin at once
        } else {
            // Effects must stay under 1.5 seconds, and the victory and defeat pieces under 6.
            EXPECT_GT(clip->length(), 0.02);
            EXPECT_LT(clip->length(), music ? 6.0 : 1.5);
        }
        // 32767 / 5 is 6553, the level a clip's loudest sample must exceed to count as audible.
        EXPECT_GT(Peak(*clip), 32767 / 5);
        EXPECT_LT(Peak(*clip), 32767);           // normalised below full scale: no clipping
        EXPECT_EQ(AudioClips::Get(name), clip);  // synthesised once
    }
}

TEST(AudioClips, UnknownNameIsNoneAndLogged) {
    LogCapture log;
    EXPECT_FALSE(AudioClips::Has("noSuchSound"));
    EXPECT_EQ(AudioClips::Get("noSuchSound"), nullptr);
    EXPECT_TRUE(log.Contains("noSuchSound"));
}

TEST(AudioClips, AddedClipIsServedByName) {
    // 2205 samples at 22050 per second make the 0.1 seconds expected below.
    AudioClips::Add(
        std::make_shared<const AudioClip>("testBeep", 22050, std::vector<std::int16_t>(2205, 100)));
    ASSERT_TRUE(AudioClips::Get("testBeep"));
    EXPECT_DOUBLE_EQ(AudioClips::Get("testBeep")->length(), 0.1);
}

TEST(Synth, RenderingIsDeterministicAndLeavesTheGameRandomAlone) {
    Random::InitState(42);
    // Notes the first value after seed 42. The same seed is then set again and two noise clips are
    // rendered; had Render drawn from Random, the next value would be a later one.
    const float expected = Random::value();
    Random::InitState(42);
    synth::Recipe r{.name = "n", .seed = 3};
    r.tones.push_back(
        synth::Tone{.length = 0.2, .freq = 800, .freqEnd = 200, .wave = synth::Wave::Noise});
    AudioClip a = synth::Render(r);
    AudioClip b = synth::Render(r);
    EXPECT_EQ(a.samples(), b.samples());
    EXPECT_EQ(Random::value(), expected);
}

TEST(Synth, LoopTailsWrapToTheStartAndLengthIsExact) {
    // A tone that rings past the end of a looping clip continues at its start.
    synth::Recipe r{.name = "loop", .sampleRate = 1000, .length = 1.0, .loop = true};
    // The tone runs from 0.9 to 1.2 seconds in a clip of 1 second. At 1000 samples per second the
    // last 200 samples wrap to indexes 0 to 199, which include the 150 summed below.
    r.tones.push_back(synth::Tone{.start = 0.9, .length = 0.3, .freq = 50, .attack = 0});
    AudioClip clip = synth::Render(r);
    ASSERT_EQ(clip.sampleCount(), 1000u);
    int headEnergy = 0;
    for (std::size_t i = 0; i < 150; ++i) headEnergy += std::abs(clip.samples()[i]);
    EXPECT_GT(headEnergy, 0);

    // Without looping the same tail is cut off: the clip keeps its 1000 samples and stays silent
    // at the start, since the tone begins at sample 900.
    r.loop = false;
    AudioClip cut = synth::Render(r);
    ASSERT_EQ(cut.sampleCount(), 1000u);
    for (std::size_t i = 0; i < 150; ++i) EXPECT_EQ(cut.samples()[i], 0);
}

TEST(AudioClip, WavImageHasHeaderAndLittleEndianSamples) {
    AudioClip clip("w", 22050, {1, -2, 0x1234});
    auto wav = clip.ToWav();
    // A 44-byte header is followed by three samples of two bytes each.
    ASSERT_EQ(wav.size(), 44u + 6u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    // The rate is stored low byte first: 22050 is 0x5622, so the bytes are 0x22, 0x56 and 0.
    EXPECT_EQ(wav[24] | (wav[25] << 8) | (wav[26] << 16), 22050);
    EXPECT_EQ(wav[40], 6);  // data bytes
    EXPECT_EQ(wav[44], 1);
    // -2 is 0xFFFE in 16 bits, so 0xFE comes before 0xFF.
    EXPECT_EQ(wav[46], 0xFE);
    EXPECT_EQ(wav[47], 0xFF);
    EXPECT_EQ(wav[48], 0x34);
    EXPECT_EQ(wav[49], 0x12);
}
