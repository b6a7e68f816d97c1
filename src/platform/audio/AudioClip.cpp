/*
 * Holds rendered samples and hands them out by name from one process-wide cache. A first Get looks
 * up the recipe, renders it and stores the clip, and later calls share that same object. Add puts
 * a clip into the same cache, so it takes precedence over a recipe of that name. ToWav is the way
 * out to the mixer.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <map>

#include "platform/audio/AudioRecipes.h"
#include "platform/audio/Synth.h"
#include "platform/core/Log.h"

namespace hw {

// A rate of zero or less becomes 22050, which keeps the division in length() valid.
AudioClip::AudioClip(std::string name, int sampleRate, std::vector<std::int16_t> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate > 0 ? sampleRate : 22050),
      samples_(std::move(samples)) {}

double AudioClip::length() const {
    return static_cast<double>(samples_.size()) / static_cast<double>(sampleRate_);
}

// Writes the 44-byte header and then the samples, every number low byte first as WAV requires.
std::vector<std::uint8_t> AudioClip::ToWav() const {
    std::vector<std::uint8_t> out;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples_.size() * 2);
    out.reserve(44 + dataBytes);
    // Byte by byte: GCC 12 misreads a ranged insert here as an overflow at -O3.
    auto text = [&](const char* s) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(s[i]));
    };
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    const std::uint32_t rate = static_cast<std::uint32_t>(sampleRate_);
    text("RIFF");
    // The RIFF size leaves out its own tag and size field, 44 - 8 = 36 header bytes; 100 samples
    // give 236 here and 200 in the data chunk.
    u32(36 + dataBytes);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);  // bytes per second
    u16(2);         // bytes per frame
    u16(16);        // bits per sample
    text("data");
    u32(dataBytes);
    for (std::int16_t s : samples_) u16(static_cast<std::uint16_t>(s));
    return out;
}

namespace {
std::map<std::string, AudioClipPtr>& Cache() {
    static std::map<std::string, AudioClipPtr> cache;
    return cache;
}
}  // namespace

// An unknown name is not cached, so each further request searches the recipes and logs again.
AudioClipPtr AudioClips::Get(const std::string& name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::optional<synth::Recipe> recipe = synth::BuiltInRecipe(name);
    if (!recipe) {
        Log::Warning("AudioClips: no clip named \"" + name + "\"");
        return nullptr;
    }
    auto clip = std::make_shared<const AudioClip>(synth::Render(*recipe));
    cache[name] = clip;
    return clip;
}

// Answers without rendering anything, unlike Get.
bool AudioClips::Has(const std::string& name) {
    if (Cache().count(name) != 0) return true;
    const auto& names = synth::BuiltInRecipeNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Holders of a replaced clip keep the old one alive through their own pointer; later Gets return
// the new one.
void AudioClips::Add(AudioClipPtr clip) {
    if (!clip) return;
    Cache()[clip->name()] = std::move(clip);
}

std::vector<std::string> AudioClips::BuiltInNames() {
    return synth::BuiltInRecipeNames();
}

void AudioClips::Preload() {
    for (const std::string& name : synth::BuiltInRecipeNames()) Get(name);
}

}  // namespace hw
