#include "Platform/Generated/MusicSynth.h"

#include <cmath>

#include "Platform/Generated/RecipeRandom.h"

namespace Platform {
namespace {

constexpr double pi = 3.14159265358979323846;

double Hz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

/// Adds into the looped stereo buffer, wrapping past the end.
class Loop {
public:
    Loop(std::int64_t frames, int rate) : frames_(frames), rate_(rate), left_(static_cast<std::size_t>(frames)), right_(left_.size()) {}
    void Add(std::int64_t frame, double value, double pan) {
        // The second modulo keeps a negative frame in range: in a loop of 1000 frames, 1010 maps
        // to 10 and -5 to 995.
        const auto i = static_cast<std::size_t>(((frame % frames_) + frames_) % frames_);
        // Pan runs from -1, left alone, to 1, right alone; 0.5 sends a quarter to the left and
        // three quarters to the right.
        left_[i] += value * (1 - pan) * 0.5;
        right_[i] += value * (1 + pan) * 0.5;
    }
    int rate() const { return rate_; }
    std::vector<float> Take(double peak) const {
        double top = 0;
        // One scale taken from the louder channel keeps the balance between left and right; a
        // silent mix gets scale 0 instead of a division by zero.
        for (std::size_t i = 0; i < left_.size(); ++i) top = std::max({top, std::abs(left_[i]), std::abs(right_[i])});
        const double scale = top > 0 ? peak / top : 0;
        std::vector<float> out(left_.size() * 2);
        for (std::size_t i = 0; i < left_.size(); ++i) {
            out[i * 2] = static_cast<float>(left_[i] * scale);
            out[i * 2 + 1] = static_cast<float>(right_[i] * scale);
        }
        return out;
    }

private:
    std::int64_t frames_;
    int rate_;
    std::vector<double> left_, right_;
};

/// One note: an oscillator mix through a one-pole low pass, with attack and exponential decay or a
/// held level with release.
struct Voice {
    double frequency, start, length, gain, pan;
    double attack = 0.01, decay = 0, release = 0.1, cutoff = 4000, detune = 0;
    enum class Wave { Saw, Square, Sine, Triangle } wave = Wave::Saw;
};

void Play(Loop& loop, const Voice& v) {
    const int rate = loop.rate();
    const auto first = static_cast<std::int64_t>(std::llround(v.start * rate));
    // The release is added after the note's length. With a release of 0 the loop ends at the
    // length, so the division by it below is not reached.
    const auto count = static_cast<std::int64_t>((v.length + v.release) * rate);
    const double alpha = 1 - std::exp(-2 * pi * v.cutoff / rate);
    // The second oscillator starts 0.37 of a cycle in, so the two do not begin in step. Detune
    // then pulls them apart: 0.004 at 440 Hz gives 441.76 and 438.24 Hz.
    double phaseA = 0, phaseB = 0.37, low = 0;
    for (std::int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        double env = t < v.attack ? t / v.attack : 1;
        if (v.decay > 0 && t >= v.attack) env = std::exp(-(t - v.attack) / v.decay);
        if (t > v.length) env *= std::max(0.0, 1 - (t - v.length) / v.release);
        double sample = 0;
        for (double* phase : {&phaseA, &phaseB}) {
            const double f = *phase - std::floor(*phase);
            switch (v.wave) {
            case Voice::Wave::Saw: sample += 2 * f - 1; break;
            case Voice::Wave::Square: sample += f < 0.5 ? 1 : -1; break;
            case Voice::Wave::Sine: sample += std::sin(2 * pi * f); break;
            case Voice::Wave::Triangle: sample += 1 - 4 * std::abs(f - 0.5); break;
            }
        }
        phaseA += v.frequency * (1 + v.detune) / rate;
        phaseB += v.frequency * (1 - v.detune) / rate;
        low += alpha * (sample * 0.5 - low);
        loop.Add(first + i, low * env * v.gain, v.pan);
    }
}

void Kick(Loop& loop, double start, double gain) {
    const int rate = loop.rate();
    double phase = 0;
    for (int i = 0; i < rate / 4; ++i) {
        const double t = static_cast<double>(i) / rate;
        // The pitch falls from 155 Hz towards 45 Hz. Adding up the phase keeps the wave unbroken
        // while the frequency changes.
        phase += (45 + 110 * std::exp(-t * 30)) / rate;
        loop.Add(static_cast<std::int64_t>(start * rate) + i, std::sin(2 * pi * phase) * std::exp(-t * 12) * gain, 0);
    }
}

void Noise(Loop& loop, double start, double gain, double decay, double highPass, double pan, RecipeRandom& random) {
    const int rate = loop.rate();
    const double alpha = 1 - std::exp(-2 * pi * highPass / rate);
    double low = 0;
    // After six decay times the level is down to about 0.0025, so little is cut off; a decay of
    // 0.06 lasts 0.36 seconds.
    for (int i = 0; i < static_cast<int>(decay * 6 * rate); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double n = random.Signed();
        low += alpha * (n - low);
        loop.Add(static_cast<std::int64_t>(start * rate) + i, (n - low) * std::exp(-t / decay) * gain, pan);
    }
}

std::vector<int> Pattern(const RecipeNode& node, const char* key) {
    std::vector<int> steps;
    for (float v : node.Numbers(key)) steps.push_back(static_cast<int>(v));
    return steps;
}

} // namespace

std::int64_t MusicSynth::Frames(const RecipeNode& track, int rate) {
    const double bpm = std::clamp(track.Number("bpm", 90), 30.0f, 300.0f);
    const int beats = std::max(1, track.Integer("bars", 8, 1, 256)) * std::max(1, track.Integer("beatsPerBar", 4, 1, 32));
    return static_cast<std::int64_t>(std::llround(beats * 60.0 / bpm * rate));
}

std::vector<float> MusicSynth::Render(const RecipeNode& track, int rate, std::uint64_t seed) {
    const double beat = 60.0 / std::clamp(track.Number("bpm", 90), 30.0f, 300.0f);
    const int bars = std::max(1, track.Integer("bars", 8, 1, 256)), perBar = std::max(1, track.Integer("beatsPerBar", 4, 1, 32));
    const double bar = beat * perBar, sixteenth = beat / 4;
    const int root = track.Integer("root", 50, 12, 108);
    Loop loop(Frames(track, rate), rate);
    std::vector<std::vector<int>> chords;
    for (const auto& chord : track.Items("chords", true)) {
        std::vector<int> notes;
        for (const auto& n : chord.json()) notes.push_back(n.is_number() ? n.get<int>() : 0);
        if (notes.empty()) chord.Fail("", "a chord needs at least one note");
        chords.push_back(notes.empty() ? std::vector<int>{0} : notes);
    }
    if (chords.empty()) return {};
    RecipeRandom random(seed);
    const RecipeNode pad = track["pad"], bass = track["bass"], arp = track["arp"], drums = track["drums"];
    for (int b = 0; b < bars; ++b) {
        const auto& chord = chords[static_cast<std::size_t>(b) % chords.size()];
        const double at = b * bar;
        if (pad.Has("gain"))
            for (std::size_t n = 0; n < chord.size(); ++n) {
                Voice v{Hz(root + 12 + chord[n]), at, bar, pad.Number("gain"), (static_cast<double>(n) / std::max<std::size_t>(1, chord.size() - 1)) * 1.2 - 0.6};
                v.attack = pad.Number("attack", 0.3f);
                v.release = pad.Number("release", 0.6f);
                v.cutoff = pad.Number("cutoff", 1200);
                v.detune = 0.004;
                Play(loop, v);
            }
        if (bass.Has("gain")) {
            const auto steps = Pattern(bass, "pattern");  // eighths: 1 plays the root, 2 the fifth, 3 the octave
            const int eighths = perBar * 2;
            for (int s = 0; s < eighths && !steps.empty(); ++s) {
                const int step = steps[static_cast<std::size_t>(s) % steps.size()];
                if (step <= 0) continue;
                const int offset = step == 2 ? 7 : step == 3 ? 12 : 0;
                Voice v{Hz(root - 12 + chord[0] + offset), at + s * beat / 2, beat * 0.45, bass.Number("gain"), 0};
                v.wave = Voice::Wave::Triangle;
                v.cutoff = bass.Number("cutoff", 600);
                v.release = 0.05;
                v.detune = 0.001;
                Play(loop, v);
            }
        }
        if (arp.Has("gain")) {
            const auto steps = Pattern(arp, "pattern");  // sixteenths: a chord tone's index, -1 a rest
            for (int s = 0; s < perBar * 4 && !steps.empty(); ++s) {
                const int step = steps[static_cast<std::size_t>(s) % steps.size()];
                if (step < 0) continue;
                const int note = chord[static_cast<std::size_t>(step) % chord.size()] + 12 * (static_cast<int>(step / chord.size()) + arp.Integer("octave", 1, -3, 3));
                Voice v{Hz(root + 12 + note), at + s * sixteenth, sixteenth, arp.Number("gain"), (s % 2 ? 0.35 : -0.35)};
                v.wave = Voice::Wave::Square;
                v.decay = arp.Number("decay", 0.15f);
                v.cutoff = arp.Number("cutoff", 2500);
                v.release = 0.08;
                v.detune = 0.002;
                Play(loop, v);
            }
        }
        if (drums.Has("gain")) {
            const double gain = drums.Number("gain");
            const auto kick = Pattern(drums, "kick"), snare = Pattern(drums, "snare"), hat = Pattern(drums, "hat");
            for (int s = 0; s < perBar * 4; ++s) {
                const double t = at + s * sixteenth;
                auto on = [&](const std::vector<int>& p) { return !p.empty() && p[static_cast<std::size_t>(s) % p.size()] > 0; };
                if (on(kick)) Kick(loop, t, gain);
                if (on(snare)) Noise(loop, t, gain * 0.5, 0.06, 900, 0.1, random);
                if (on(hat)) Noise(loop, t, gain * 0.18, 0.015, 6000, -0.3, random);
            }
        }
    }
    return loop.Take(track.Number("peak", 0.8f));
}

} // namespace Platform
