#pragma once
// A tiny offline synthesiser: a recipe is a list of tones (oscillator or filtered noise, pitch
// sweep, a couple of overtones, attack and decay) rendered into one mono clip. Every built-in
// sound of the game is such a recipe.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace hw::synth {

enum class Wave { Sine, Triangle, Square, Saw, Noise };

struct Tone {
    double start = 0;     // seconds from the start of the clip
    double length = 0.1;  // seconds, the release fade included
    double freq = 440;    // Hz at the start; for noise, the low-pass cut-off
    double freqEnd = 0;   // Hz at the end (exponential sweep); 0 keeps freq
    float gain = 0.5f;
    double attack = 0.004;  // seconds of linear rise
    double decay = 0;       // time constant of the exponential fall after the attack; 0 holds
    Wave wave = Wave::Sine;
    float overtone2 = 0;  // level of the partial an octave up, relative to the fundamental
    float overtone3 = 0;  // level of the partial an octave and a fifth up
};

struct Recipe {
    std::string name;
    int sampleRate = 22050;
    double length = 0;  // seconds; 0 = until the last tone has ended
    bool loop = false;  // tails running past the end wrap to the start, so the loop has no seam
    float peak = 0.8f;  // loudest sample after normalising, 0…1 of full scale
    std::uint32_t seed = 1;  // noise; own generator so synthesis never touches the game's Random
    std::vector<Tone> tones;
};

AudioClip Render(const Recipe& recipe);

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double Midi(double note);

}  // namespace hw::synth
