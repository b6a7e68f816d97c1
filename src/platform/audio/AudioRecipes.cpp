/*
 * Describes each built-in sound as a list of tones, which a renderer elsewhere turns into samples.
 * Osc fills one tone, NoiseBurst and Note adapt it to noise and to pitched notes, and Line strings
 * notes into melodies. The recipe functions combine these, and Table binds each to its public
 * name. Times are in seconds from the start of the sound, while Line takes beats and converts
 * them. Tones may overlap freely, since each carries its own start.
 */
#include "platform/audio/AudioRecipes.h"

#include <functional>
#include <utility>

namespace hw::synth {
namespace {

using Notes = std::vector<std::pair<double, double>>;  // (MIDI note or 0 for a rest, beats)

// Start, length, decay and attack are in seconds. Overtones are not set here; callers that want
// them assign them to the returned tone.
Tone Osc(double start, double length, double freq, double freqEnd, float gain, Wave wave,
         double decay, double attack = 0.003) {
    Tone t;
    t.start = start;
    t.length = length;
    t.freq = freq;
    t.freqEnd = freqEnd;
    t.gain = gain;
    t.wave = wave;
    t.decay = decay;
    t.attack = attack;
    return t;
}

// For noise the two frequency fields carry the cutoff at the start and at the end instead of a
// pitch.
Tone NoiseBurst(double start, double length, double cutoff, double cutoffEnd, float gain,
                double decay, double attack = 0.002) {
    return Osc(start, length, cutoff, cutoffEnd, gain, Wave::Noise, decay, attack);
}

// Takes a MIDI note number, where 12 steps make an octave. The end frequency is 0 because a note
// has no second pitch to move to.
Tone Note(double start, double note, double length, float gain, Wave wave, double decay,
          float overtone2 = 0, float overtone3 = 0) {
    Tone t = Osc(start, length, Midi(note), 0, gain, wave, decay, 0.008);
    t.overtone2 = overtone2;
    t.overtone3 = overtone3;
    return t;
}

// Lays a line of notes one after another in the style of `style` (its start, length and pitch
// are replaced); each note sounds for `legato` of its written length.
double Line(Recipe& r, double start, double beat, const Notes& notes, const Tone& style,
            double legato = 0.9) {
    // Returns the time at which the written line ends, so callers can derive the recipe's length
    // from it. With beat 0.15, a half-beat note takes up 0.075 s but sounds for 0.07125 s at
    // legato 0.95.
    double at = start;
    for (auto [note, beats] : notes) {
        if (note > 0) {
            Tone t = style;
            t.start = at;
            t.length = beats * beat * legato;
            t.freq = Midi(note);
            t.freqEnd = 0;
            r.tones.push_back(t);
        }
        // Time advances by the full written length, for rests too, so legato shortens the sound
        // without shifting the notes after it.
        at += beats * beat;
    }
    return at;
}

// Short effects ---------------------------------------------------------------------------------

Recipe UiClick() {
    Recipe r{.name = "uiClick", .peak = 0.45f};
    r.tones.push_back(Osc(0, 0.04, 2100, 1300, 0.8f, Wave::Sine, 0.012, 0.001));
    r.tones.push_back(NoiseBurst(0, 0.015, 6000, 3000, 0.3f, 0.004, 0.0005));
    return r;
}

// The second note enters at 0.07 s while the first, 0.18 s long, is still ringing. A quiet sine an
// octave higher brightens it. "collect" rises five semitones (83 to 88), "coin" seven (88 to 95).
Recipe Coins(std::string name, double first, double second, std::uint32_t seed) {
    Recipe r{.name = std::move(name), .peak = 0.6f, .seed = seed};
    r.tones.push_back(Note(0, first, 0.18, 0.6f, Wave::Square, 0.05, 0.2f));
    r.tones.push_back(Note(0.07, second, 0.35, 0.6f, Wave::Square, 0.09, 0.2f));
    r.tones.push_back(Note(0.07, second + 12, 0.25, 0.15f, Wave::Sine, 0.06));
    return r;
}

// Notes start `step` apart but ring for 0.3 s, so they pile up into a chord. For "gem" the four
// notes start at 0, 0.05, 0.10 and 0.15, and the last ends at 0.45 s.
Recipe Sparkle(std::string name, std::vector<double> notes, double step, float peak) {
    Recipe r{.name = std::move(name), .peak = peak};
    double at = 0;
    for (double n : notes) {
        r.tones.push_back(Note(at, n, 0.3, 0.5f, Wave::Sine, 0.08, 0.3f, 0.1f));
        r.tones.push_back(Note(at, n + 12, 0.2, 0.12f, Wave::Triangle, 0.05));
        at += step;
    }
    return r;
}

Recipe Bubbles() {
    Recipe r{.name = "collectElixir", .peak = 0.55f};
    for (int i = 0; i < 3; ++i) {
        // Three rising blips start at 380, 500 and 620 Hz, and each glides up to 2.2 times its
        // start, the first to 836 Hz. They last 0.09 s at a spacing of 0.07 s, so neighbours
        // overlap slightly.
        double f = 380 + 120 * i;
        r.tones.push_back(Osc(0.07 * i, 0.09, f, f * 2.2, 0.6f, Wave::Sine, 0.04, 0.004));
    }
    return r;
}

Recipe Thump(std::string name, double from, double to, double length, double noiseCut,
             float noiseGain, float peak, std::uint32_t seed) {
    Recipe r{.name = std::move(name), .peak = peak, .seed = seed};
    r.tones.push_back(Osc(0, length, from, to, 1.0f, Wave::Sine, length * 0.35, 0.002));
    r.tones.push_back(
        NoiseBurst(0, length * 0.7, noiseCut, noiseCut * 0.4, noiseGain, length * 0.2, 0.001));
    return r;
}

Recipe BuildingSelect() {
    Recipe r{.name = "buildingSelect", .peak = 0.45f};
    r.tones.push_back(Note(0, 76, 0.12, 0.6f, Wave::Triangle, 0.035, 0.4f));
    r.tones.push_back(Note(0.045, 83, 0.14, 0.45f, Wave::Triangle, 0.04, 0.3f));
    return r;
}

// Three strikes 0.14 s apart, each a short tone and a noise click that must share the same start
// to be heard as one blow.
Recipe Hammer() {
    Recipe r{.name = "upgradeStart", .peak = 0.6f, .seed = 7};
    for (int i = 0; i < 3; ++i) {
        double at = 0.14 * i;
        r.tones.push_back(Osc(at, 0.08, 900, 500, 0.5f, Wave::Triangle, 0.018, 0.001));
        r.tones.push_back(NoiseBurst(at, 0.05, 2500, 1200, 0.6f, 0.012, 0.0005));
    }
    return r;
}

// Plays the melody twice: a square lead, and a quiet sine an octave above it that trails by 10 ms.
Recipe Jingle(std::string name, const Notes& notes, double beat, float peak) {
    Recipe r{.name = std::move(name), .peak = peak};
    Tone style = Note(0, 60, 0.1, 0.5f, Wave::Square, 0.18, 0.15f);
    double end = Line(r, 0, beat, notes, style, 0.95);
    Tone shimmer = Note(0, 60, 0.1, 0.18f, Wave::Sine, 0.25);
    Notes up;
    // A rest must stay 0: adding 12 to it would turn it into an audible low note.
    for (auto [n, b] : notes) up.emplace_back(n > 0 ? n + 12 : 0, b);
    Line(r, 0.01, beat, up, shimmer, 0.95);
    // The extra 0.35 s leaves room after the last note. "upgradeDone" has 3 beats of 0.15 s, so it
    // is 0.45 + 0.35 = 0.8 s long.
    r.length = end + 0.35;
    return r;
}

// Two falling tones, the second lower and starting 0.03 s after the first has ended, so they stay
// separate.
Recipe Buzz() {
    Recipe r{.name = "error", .peak = 0.3f};
    r.tones.push_back(Osc(0, 0.11, 196, 185, 0.5f, Wave::Square, 0.15, 0.003));
    r.tones.push_back(Osc(0.14, 0.16, 165, 150, 0.5f, Wave::Square, 0.15, 0.003));
    return r;
}

// The swell comes from an attack lasting 30% of the length, 0.18 s for the 0.6 s "missile", with
// decay passed as 0. The cutoff may move either way: "missile" rises from 500 to 4200, "shotArrow"
// falls from 3200 to 900.
Recipe Whoosh(std::string name, double length, double from, double to, float peak,
              std::uint32_t seed) {
    Recipe r{.name = std::move(name), .peak = peak, .seed = seed};
    r.tones.push_back(NoiseBurst(0, length, from, to, 1.0f, 0, length * 0.3));
    return r;
}

Recipe Boom(std::string name, double length, double low, double cutoff, float peak,
            std::uint32_t seed) {
    Recipe r{.name = std::move(name), .peak = peak, .seed = seed};
    r.tones.push_back(Osc(0, length * 0.8, low * 2.4, low, 1.0f, Wave::Sine, length * 0.25, 0.002));
    r.tones.push_back(NoiseBurst(0, length, cutoff, 120, 0.9f, length * 0.3, 0.001));
    return r;
}

Recipe Crumble() {
    Recipe r = Boom("buildingDestroyed", 0.9, 45, 2600, 0.85f, 23);
    // Falling debris after the blast.
    const double at[] = {0.18, 0.27, 0.33, 0.45, 0.52, 0.66};
    // The last piece starts at 0.66 and ends at 0.74 s, inside the 0.9 s blast, so debris does not
    // lengthen the sound.
    for (double a : at) r.tones.push_back(NoiseBurst(a, 0.08, 1800, 700, 0.35f, 0.02, 0.001));
    return r;
}

Recipe Laser() {
    Recipe r{.name = "laser", .peak = 0.5f};
    Tone t = Osc(0, 0.28, 1800, 260, 0.7f, Wave::Saw, 0.12, 0.002);
    t.overtone2 = 0.2f;
    r.tones.push_back(t);
    return r;
}

// Two noise layers, a bright one and a low rumble, with the same length and attack so they swell
// as one.
Recipe Flame() {
    Recipe r{.name = "flame", .peak = 0.5f, .seed = 31};
    r.tones.push_back(NoiseBurst(0, 0.5, 1400, 900, 1.0f, 0, 0.05));
    r.tones.push_back(NoiseBurst(0, 0.5, 300, 250, 0.6f, 0, 0.05));
    return r;
}

Recipe Hit() {
    Recipe r{.name = "hit", .peak = 0.55f, .seed = 11};
    r.tones.push_back(NoiseBurst(0, 0.07, 2200, 900, 0.8f, 0.02, 0.0005));
    r.tones.push_back(Osc(0, 0.08, 420, 180, 0.6f, Wave::Triangle, 0.025, 0.001));
    return r;
}

Recipe Train() {
    Recipe r{.name = "train", .peak = 0.5f};
    r.tones.push_back(Note(0, 69, 0.12, 0.5f, Wave::Saw, 0.08, 0.2f));
    r.tones.push_back(Note(0.1, 76, 0.22, 0.5f, Wave::Saw, 0.1, 0.2f));
    return r;
}

Recipe Alert() {
    Recipe r{.name = "alert", .peak = 0.45f};
    r.tones.push_back(Note(0, 84, 0.12, 0.5f, Wave::Sine, 0.05, 0.2f));
    r.tones.push_back(Note(0.13, 79, 0.18, 0.5f, Wave::Sine, 0.07, 0.2f));
    return r;
}

// Music -----------------------------------------------------------------------------------------

// Chord tones per bar, lowest first.
using Chords = std::vector<std::vector<double>>;

// Assumes four beats to a bar and counts from zero, so even b are beats one and three. Driving
// puts a kick on every beat and a noise hit on the odd ones; otherwise the kick falls on even
// beats alone. Both get a light tick halfway between beats.
void Drums(Recipe& r, double beat, int bars, bool driving) {
    for (int b = 0; b < bars * 4; ++b) {
        double at = b * beat;
        bool strong = b % 2 == 0;
        if (driving || strong)
            r.tones.push_back(Osc(at, 0.16, 130, 45, driving ? 0.55f : 0.4f, Wave::Sine, 0.07));
        if (driving && !strong)
            r.tones.push_back(NoiseBurst(at, 0.14, 3200, 2000, 0.35f, 0.045, 0.001));
        r.tones.push_back(NoiseBurst(at + beat / 2, 0.05, 7000, 6000, 0.12f, 0.015, 0.0005));
    }
}

Recipe MusicTown() {
    const double beat = 60.0 / 104.0;
    Recipe r{.name = "musicTown", .loop = true, .peak = 0.6f, .seed = 5};
    const Chords chords = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62},
                           {60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    // Eight bars of four beats at 104 beats a minute come to about 18.46 s. The length is set
    // exactly, with no tail, because the track loops and a gap would break the rhythm.
    r.length = 8 * 4 * beat;

    // The start, pitch and length given here are placeholders that Line overwrites; the gain,
    // wave, decay and overtones are what carry over. The melody below adds up to 32 beats, and an
    // edit must keep that total or it no longer fits the loop.
    Tone lead = Note(0, 60, 0.1, 0.42f, Wave::Triangle, 0.5, 0.25f, 0.08f);
    Line(r, 0, beat,
         {{76, 1},   {79, 1},   {84, 1.5}, {83, 0.5}, {81, 1},   {79, 1}, {76, 2}, {77, 1},
          {81, 1},   {84, 1},   {81, 1},   {79, 1.5}, {77, 0.5}, {74, 2}, {76, 1}, {79, 1},
          {84, 1.5}, {86, 0.5}, {88, 1},   {86, 1},   {84, 1},   {81, 1}, {77, 1}, {81, 1},
          {79, 1},   {77, 1},   {74, 1},   {77, 1},   {74, 1},   {71, 1}},
         lead);

    Tone bass = Note(0, 40, 0.1, 0.5f, Wave::Triangle, 0.35, 0.3f);
    Tone arp = Note(0, 60, 0.1, 0.12f, Wave::Triangle, 0.12);
    for (std::size_t bar = 0; bar < chords.size(); ++bar) {
        const auto& c = chords[bar];
        double at = bar * 4 * beat;
        // Two octaves below the chord's lowest tone. The first bar has c[0] = 60, so the bass
        // plays 36, 43, 48, 43.
        double root = c[0] - 24;
        Line(r, at, beat, {{root, 1}, {root + 7, 1}, {root + 12, 1}, {root + 7, 1}}, bass, 0.85);
        // Eight notes at half a beat fill the same four beats as the bass. The first bar runs 60,
        // 64, 67, 64, 72, 67, 64, 67.
        Line(r, at, beat / 2,
             {{c[0], 1},
              {c[1], 1},
              {c[2], 1},
              {c[1], 1},
              {c[0] + 12, 1},
              {c[2], 1},
              {c[1], 1},
              {c[2], 1}},
             arp, 0.8);
    }
    Drums(r, beat, 8, false);
    return r;
}

Recipe MusicBattle() {
    const double beat = 60.0 / 132.0;
    Recipe r{.name = "musicBattle", .loop = true, .peak = 0.6f, .seed = 9};
    const Chords chords = {{57, 60, 64}, {53, 57, 60}, {55, 59, 62}, {52, 56, 59},
                           {57, 60, 64}, {53, 57, 60}, {50, 53, 57}, {52, 56, 59}};
    // 32 beats at 132 a minute, about 14.55 s. As in the town track, the lead totals 32 beats and
    // the chords cover eight bars, so all parts meet at the loop point.
    r.length = 8 * 4 * beat;

    Tone lead = Note(0, 60, 0.1, 0.3f, Wave::Square, 0.3, 0.1f);
    Line(r, 0, beat, {{69, 1.5}, {72, 0.5}, {76, 1}, {74, 1}, {72, 1}, {69, 1}, {72, 2},
                      {71, 1.5}, {74, 0.5}, {79, 1}, {77, 1}, {76, 2}, {68, 2}, {69, 1.5},
                      {72, 0.5}, {76, 1},   {81, 1}, {79, 1}, {77, 1}, {76, 2}, {74, 1},
                      {72, 1},   {71, 1},   {69, 1}, {68, 1}, {71, 1}, {76, 2}},
         lead);

    Tone bass = Note(0, 40, 0.1, 0.42f, Wave::Saw, 0.12, 0.2f);
    for (std::size_t bar = 0; bar < chords.size(); ++bar) {
        double root = chords[bar][0] - 24;
        Notes eighths;
        // Repeats the root in eighth notes and jumps an octave on the seventh: the first bar plays
        // 33 six times, then 45, then 33.
        for (int i = 0; i < 8; ++i) eighths.emplace_back(i == 6 ? root + 12 : root, 1);
        Line(r, bar * 4 * beat, beat / 2, eighths, bass, 0.7);
    }
    Drums(r, beat, 8, true);
    return r;
}

Recipe MusicVictory() {
    const double beat = 60.0 / 150.0;
    Recipe r{.name = "musicVictory", .peak = 0.7f, .seed = 13};
    Tone brass = Note(0, 60, 0.1, 0.4f, Wave::Saw, 0.6, 0.3f, 0.1f);
    // The lead lasts 5.5 beats of 0.4 s, so `end` is 2.2 s and the recipe 2.5 s.
    double end = Line(r, 0, beat, {{67, 0.5}, {72, 0.5}, {76, 0.5}, {79, 1}, {76, 0.5}, {79, 2.5}},
                      brass, 0.92);
    // The lead's final note begins at beat 3 and lasts 2.5 beats. The chord and the bass note
    // below use the same start and length so that everything lands and ends together; changing the
    // earlier notes means moving these too.
    for (double n : {72.0, 76.0, 79.0, 84.0})
        r.tones.push_back(Note(3 * beat, n, 2.5 * beat, 0.22f, Wave::Triangle, 0.9, 0.2f));
    r.tones.push_back(Note(3 * beat, 48, 2.5 * beat, 0.4f, Wave::Triangle, 0.8, 0.3f));
    for (double at : {0.0, 3 * beat})
        r.tones.push_back(Osc(at, 0.4, 110, 55, 0.6f, Wave::Sine, 0.15));
    r.length = end + 0.3;
    return r;
}

Recipe MusicDefeat() {
    const double beat = 60.0 / 84.0;
    Recipe r{.name = "musicDefeat", .peak = 0.6f, .seed = 17};
    Tone lead = Note(0, 60, 0.1, 0.4f, Wave::Triangle, 0.7, 0.2f);
    // Steps down by semitones to a held 64 at beat 3, where the chord and bass join it for the
    // same 2.5 beats. The total is 5.5 beats, about 3.93 s before the tail.
    double end = Line(r, 0, beat, {{67, 1}, {66, 1}, {65, 1}, {64, 2.5}}, lead, 0.95);
    for (double n : {57.0, 60.0, 64.0})
        r.tones.push_back(Note(3 * beat, n, 2.5 * beat, 0.2f, Wave::Triangle, 1.0));
    r.tones.push_back(Note(3 * beat, 45, 2.5 * beat, 0.4f, Wave::Sine, 1.0, 0.3f));
    r.length = end + 0.3;
    return r;
}

// The key is what lookups compare, and each recipe repeats it in its own name, so a rename must
// change both. Functions needing arguments are wrapped in lambdas because an entry is called with
// none. The order here is the order BuiltInRecipeNames reports.
const std::vector<std::pair<std::string, std::function<Recipe()>>>& Table() {
    static const std::vector<std::pair<std::string, std::function<Recipe()>>> table = {
        {"uiClick", UiClick},
        {"collect", [] { return Coins("collect", 83, 88, 3); }},
        {"coin", [] { return Coins("coin", 88, 95, 4); }},
        {"collectElixir", Bubbles},
        {"gem",
         [] {
             return Sparkle("gem", {84, 88, 91, 96}, 0.05, 0.5f);
         }},
        {"reward",
         [] {
             return Sparkle("reward", {72, 76, 79, 84, 88, 91}, 0.08, 0.55f);
         }},
        {"buildingLand", [] { return Thump("buildingLand", 150, 48, 0.32, 500, 0.6f, 0.8f, 2); }},
        {"buildingSelect", BuildingSelect},
        {"upgradeStart", Hammer},
        {"upgradeDone",
         [] {
             return Jingle("upgradeDone", {{72, 0.5}, {76, 0.5}, {79, 0.5}, {84, 1.5}}, 0.15, 0.6f);
         }},
        {"train", Train},
        {"trainDone",
         [] {
             return Jingle("trainDone", {{67, 0.5}, {72, 1}}, 0.16, 0.5f);
         }},
        {"alert", Alert},
        {"error", Buzz},
        {"landing1", [] { return Thump("landing1", 110, 42, 0.2, 350, 0.5f, 0.6f, 19); }},
        {"landing2", [] { return Thump("landing2", 210, 90, 0.12, 900, 0.8f, 0.5f, 29); }},
        {"shotArrow", [] { return Whoosh("shotArrow", 0.16, 3200, 900, 0.4f, 37); }},
        {"shotCannon", [] { return Boom("shotCannon", 0.45, 42, 1500, 0.8f, 41); }},
        {"shotMortar", [] { return Boom("shotMortar", 0.6, 32, 900, 0.85f, 43); }},
        {"missile", [] { return Whoosh("missile", 0.6, 500, 4200, 0.5f, 47); }},
        {"laser", Laser},
        {"flame", Flame},
        {"hit", Hit},
        {"explosion", [] { return Boom("explosion", 0.9, 30, 3200, 0.9f, 53); }},
        {"buildingDestroyed", Crumble},
        {"musicTown", MusicTown},
        {"musicBattle", MusicBattle},
        {"musicVictory", MusicVictory},
        {"musicDefeat", MusicDefeat},
    };
    return table;
}

}  // namespace

const std::vector<std::string>& BuiltInRecipeNames() {
    // Collected once from the table itself, so the list and the lookup cannot disagree; the
    // returned reference stays valid for the run.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& [name, make] : Table()) out.push_back(name);
        return out;
    }();
    return names;
}

// Builds a fresh recipe on every match, so the caller may change its copy. An unknown name gives
// an empty result.
std::optional<Recipe> BuiltInRecipe(const std::string& name) {
    for (const auto& [n, make] : Table())
        if (n == name) return make();
    return std::nullopt;
}

}  // namespace hw::synth
