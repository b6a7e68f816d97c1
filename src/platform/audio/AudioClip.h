#pragma once
// Sound clips: mono 16-bit PCM, synthesised at start-up from small recipes (no sound files ship
// with the game). AudioClips::Get(name) hands out the built-in clips by the names the game plays.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hw {

class AudioClip {
  public:
    AudioClip(std::string name, int sampleRate, std::vector<std::int16_t> samples);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return 1; }
    const std::vector<std::int16_t>& samples() const { return samples_; }
    std::size_t sampleCount() const { return samples_.size(); }
    // Seconds.
    double length() const;
    // The clip as a RIFF/WAVE file image, which the mixer converts to the device's format.
    std::vector<std::uint8_t> ToWav() const;

  private:
    std::string name_;
    int sampleRate_;
    std::vector<std::int16_t> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClips {
  public:
    // The clip of that name, synthesised on first use and kept for the run; none (logged) for an
    // unknown name.
    static AudioClipPtr Get(const std::string& name);
    static bool Has(const std::string& name);
    // Adds or replaces a clip under its own name.
    static void Add(AudioClipPtr clip);
    // Names of the built-in recipes, in a fixed order.
    static std::vector<std::string> BuiltInNames();
    // Synthesises every built-in clip now, so the first play of each costs nothing.
    static void Preload();
};

}  // namespace hw
