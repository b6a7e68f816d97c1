/*
 * Turns a recipe into 16-bit samples. Render passes each tone to RenderTone, which adds oscillator
 * or noise output, shaped by Envelope, into one shared buffer of doubles. Only when all tones are
 * in does Render fix the length, fold or cut the tail and scale the whole to the peak. One noise
 * generator runs through all the tones, so reordering noise tones changes their samples.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hw::synth {
namespace {

constexpr double kTau = 2.0 * std::numbers::pi;

// Band-limits the corners of square and saw waves, so high notes do not alias into hiss.
double PolyBlep(double t, double dt) {
    // Both t and dt are fractions of a cycle. The correction acts only within one sample step of
    // the wrap: it is -1 at t = 0, so a square starting at +1 is pulled to 0 there, and it fades
    // out by t = dt.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Oscillator(Wave wave, double phase, double dt) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTau * phase);
        case Wave::Triangle:
            // Phase 0 gives -1, 0.25 gives 0 and 0.5 gives 1. The wave has no jump, so it needs no
            // correction.
            return 1.0 - 4.0 * std::abs(phase - 0.5);
        case Wave::Square: {
            double v = phase < 0.5 ? 1.0 : -1.0;
            // The square also falls at half a cycle; shifting the phase by 0.5 brings that edge to
            // the wrap point PolyBlep works on.
            return v + PolyBlep(phase, dt) - PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
        }
        case Wave::Saw:
            return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
        case Wave::Noise:
            break;
    }
    return 0.0;
}

struct Noise {
    // Must not be zero: the shifts and xors would keep it zero and each value would be -1.
    std::uint32_t state;
    double Next() {  // xorshift32, uniform in [-1, 1)
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
};

double Envelope(const Tone& tone, double t) {
    double env = tone.attack > 0 ? std::min(1.0, t / tone.attack) : 1.0;
    if (tone.decay > 0 && t > tone.attack) env *= std::exp(-(t - tone.attack) / tone.decay);
    // A short fade at the end so a tone never stops on a click.
    double release = std::min(0.02, tone.length * 0.3);
    // A 0.1 s tone fades over 0.02 s, a 0.05 s tone over 0.015 s, so short tones keep most of
    // their body.
    double left = tone.length - t;
    if (release > 0 && left < release) env *= std::max(0.0, left / release);
    return env;
}

void RenderTone(const Tone& tone, int rate, Noise& noise, std::vector<double>& out) {
    if (tone.length <= 0 || tone.gain == 0) return;
    const std::size_t first = static_cast<std::size_t>(std::max(0.0, tone.start) * rate);
    const std::size_t count = static_cast<std::size_t>(tone.length * rate);
    // The buffer only grows, so what earlier tones wrote stays and overlapping tones add up.
    if (out.size() < first + count) out.resize(first + count, 0.0);
    const double endFreq = tone.freqEnd > 0 ? tone.freqEnd : tone.freq;
    const double ratio = endFreq / tone.freq;
    double phase1 = 0, phase2 = 0, phase3 = 0, lowpass = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        // Equal times give equal pitch ratios: a sweep from 440 to 880 Hz is near 622 Hz halfway.
        // The start frequency must not be zero, as the ratio divides by it.
        const double freq = tone.freq * std::pow(ratio, t / tone.length);
        const double dt = std::min(0.5, freq / rate);
        double v;
        if (tone.wave == Wave::Noise) {
            const double a = 1.0 - std::exp(-kTau * freq / rate);
            lowpass += a * (noise.Next() - lowpass);
            // Filtered noise loses level with a low cut-off; this keeps gain meaning the same.
            v = lowpass * std::min(6.0, std::sqrt((2.0 - a) / a)) * 0.6;
        } else {
            v = Oscillator(tone.wave, phase1, dt);
            // A partial at or above half the sample rate would alias, so it is left out. At 22050
            // Hz a 6000 Hz tone loses its octave, since 12000 is over 11025.
            if (tone.overtone2 != 0 && freq * 2 < rate / 2)
                v += tone.overtone2 * Oscillator(tone.wave, phase2, std::min(0.5, dt * 2));
            if (tone.overtone3 != 0 && freq * 3 < rate / 2)
                v += tone.overtone3 * Oscillator(tone.wave, phase3, std::min(0.5, dt * 3));
            // Phases are summed step by step, not worked out from t, so a sweep changes pitch
            // without a jump in the wave.
            phase1 = std::fmod(phase1 + dt, 1.0);
            phase2 = std::fmod(phase2 + 2 * dt, 1.0);
            phase3 = std::fmod(phase3 + 3 * dt, 1.0);
        }
        out[first + i] += v * tone.gain * Envelope(tone, t);
    }
}

}  // namespace

double Midi(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

AudioClip Render(const Recipe& recipe) {
    const int rate = recipe.sampleRate > 0 ? recipe.sampleRate : 22050;
    std::vector<double> mix;
    Noise noise{recipe.seed != 0 ? recipe.seed : 1u};
    for (const Tone& tone : recipe.tones) RenderTone(tone, rate, noise, mix);

    if (recipe.length > 0) {
        const std::size_t n = static_cast<std::size_t>(recipe.length * rate);
        if (recipe.loop && n > 0) {
            // At n = 22050, sample 22100 is added to sample 50. The modulo lets a tail longer than
            // the loop wrap more than once.
            for (std::size_t i = n; i < mix.size(); ++i) mix[i % n] += mix[i];
        }
        // Without loop this cuts the tail; a mix that is too short is padded with silence.
        mix.resize(n, 0.0);
    }

    double loudest = 0;
    for (double v : mix) loudest = std::max(loudest, std::abs(v));
    // A silent mix gets scale 0, which avoids dividing by zero. With peak 0.8 the loudest sample
    // lands at 26214.
    const double scale = loudest > 0 ? recipe.peak * 32767.0 / loudest : 0.0;
    std::vector<std::int16_t> samples(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) {
        // A peak above 1 clips here instead of overflowing the 16-bit cast.
        const double s = std::clamp(std::round(mix[i] * scale), -32768.0, 32767.0);
        samples[i] = static_cast<std::int16_t>(s);
    }
    return AudioClip(recipe.name, rate, std::move(samples));
}

}  // namespace hw::synth
