#include "Platform/Generated/SoundSynth.h"

#include <cmath>

#include "Platform/Generated/RecipeRandom.h"

namespace Platform {
namespace {

constexpr double pi = 3.14159265358979323846;

/// A state-variable filter (topology-preserving form): stable under fast cutoff sweeps.
class Filter {
public:
    enum class Type { None, LowPass, HighPass, BandPass };
    Type type = Type::None;
    double q = 0.7;

    // Call once per sample in time order: the two stored values carry the filter's past, so each
    // separate sound needs its own Filter.
    double Process(double input, double cutoff, int rate) {
        if (type == Type::None) return input;
        // The cutoff stops at 45% of the sample rate (21600 Hz at 48000) because tan grows without
        // bound towards half the rate.
        const double g = std::tan(pi * std::clamp(cutoff, 10.0, rate * 0.45) / rate);
        const double k = 1.0 / std::max(0.05, q);
        const double a1 = 1.0 / (1.0 + g * (g + k)), a2 = g * a1, a3 = g * a2;
        const double v3 = input - ic2_;
        const double v1 = a1 * ic1_ + a2 * v3;
        const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        if (type == Type::LowPass) return v2;
        if (type == Type::BandPass) return v1;
        return input - k * v1 - v2;
    }

private:
    double ic1_ = 0, ic2_ = 0;
};

double Glide(Vector2 range, double u) {
    // A ratio needs both ends above zero, so other ranges glide in a straight line. From 200 to
    // 800 the halfway point is 400 by ratio, where a straight line would give 500.
    if (range.x <= 0 || range.y <= 0) return range.x + (range.y - range.x) * u;
    return range.x * std::pow(static_cast<double>(range.y) / range.x, u);  // exponential: even in pitch
}

// Takes phase in cycles and uses only its fraction. The triangle starts at its trough: -1 at 0, 1
// at 0.5. Noise and fm are made in RenderLayer and would give 0 here.
double Wave(const std::string& source, double phase) {
    const double f = phase - std::floor(phase);
    if (source == "sine") return std::sin(2 * pi * f);
    if (source == "square") return f < 0.5 ? 1 : -1;
    if (source == "saw") return 2 * f - 1;
    if (source == "triangle") return 1 - 4 * std::abs(f - 0.5);
    return 0;
}

struct Layer {
    std::string source;
    double start, length;
    Vector2 frequency, index, cutoff;
    double ratio, attack, decay, sustain, release, gain;
    double vibratoRate, vibratoDepth, tremoloRate, tremoloDepth;
    Filter::Type filter;
    double q;
    int repeats;
    double interval, pitchStep, gainStep;
};

Layer ReadLayer(const RecipeNode& node, double seconds) {
    Layer l{};
    l.source = node.Text("source", "sine");
    if (l.source != "sine" && l.source != "square" && l.source != "saw" && l.source != "triangle" && l.source != "noise" &&
        l.source != "fm")
        node.Fail("source", "unknown source '" + l.source + "' (sine, triangle, square, saw, fm, noise)");
    l.start = node.Number("start", 0);
    l.length = node.Number("length", static_cast<float>(seconds - l.start));
    l.frequency = node.Range("frequency", {440, 440});
    l.ratio = node.Number("ratio", 2);
    l.index = node.Range("index", {0, 0});
    l.attack = std::max(0.0005f, node.Number("attack", 0.002f));
    l.decay = node.Number("decay", 0);  // 0: no decay, held at full
    l.sustain = node.Number("sustain", 0);
    l.release = std::max(0.001f, node.Number("release", 0.01f));
    l.gain = node.Number("gain", 1);
    const RecipeNode vibrato = node["vibrato"], tremolo = node["tremolo"], filter = node["filter"], repeat = node["repeat"];
    l.vibratoRate = vibrato.Number("rate", 0);
    l.vibratoDepth = vibrato.Number("depth", 0);
    l.tremoloRate = tremolo.Number("rate", 0);
    l.tremoloDepth = tremolo.Number("depth", 0);
    const std::string type = filter.Text("type", "none");
    l.filter = type == "lowpass" ? Filter::Type::LowPass : type == "highpass" ? Filter::Type::HighPass
             : type == "bandpass" ? Filter::Type::BandPass : Filter::Type::None;
    if (type != "none" && l.filter == Filter::Type::None) filter.Fail("type", "unknown filter '" + type + "' (lowpass, highpass, bandpass)");
    l.cutoff = filter.Range("cutoff", {2000, 2000});
    l.q = filter.Number("q", 0.7f);
    l.repeats = repeat.Integer("count", 1, 1, 1000);
    l.interval = repeat.Number("interval", 0.1f);
    l.pitchStep = repeat.Number("pitch", 1);
    l.gainStep = repeat.Number("gain", 1);
    return l;
}

double Envelope(const Layer& l, double t) {
    if (t < 0 || t > l.length) return 0;
    double level = t < l.attack ? t / l.attack : 1.0;
    // decay is a time constant, not a duration: with sustain 0.2 the level one decay after the
    // attack is 0.2 + 0.8 * 0.37, about 0.49.
    if (t >= l.attack && l.decay > 0) level = l.sustain + (1 - l.sustain) * std::exp(-(t - l.attack) / l.decay);
    const double untilEnd = l.length - t;
    if (untilEnd < l.release) level *= untilEnd / l.release;
    return level;
}

void RenderLayer(const Layer& l, std::vector<double>& out, int rate, std::uint64_t seed) {
    for (int r = 0; r < l.repeats; ++r) {
        const double offset = l.start + r * l.interval;
        // Steps compound from the unchanged first repeat: a pitch step of 1.5 gives factors 1, 1.5
        // and 2.25.
        const double pitch = std::pow(l.pitchStep, r), gain = l.gain * std::pow(l.gainStep, r);
        RecipeRandom noise(seed + static_cast<std::uint64_t>(r));
        Filter filter;
        filter.type = l.filter;
        filter.q = l.q;
        double phase = 0, modPhase = 0;
        const auto first = static_cast<std::int64_t>(offset * rate);
        const auto count = static_cast<std::int64_t>(l.length * rate);
        for (std::int64_t i = 0; i < count && first + i < static_cast<std::int64_t>(out.size()); ++i) {
            // With a negative start the part before the buffer is skipped, but t still counts from
            // the layer's own start, so glide and envelope are already under way.
            if (first + i < 0) continue;
            const double t = static_cast<double>(i) / rate, u = l.length > 0 ? t / l.length : 0;
            double frequency = Glide(l.frequency, u) * pitch;
            if (l.vibratoRate > 0) frequency *= 1 + l.vibratoDepth * std::sin(2 * pi * l.vibratoRate * t);
            double sample;
            if (l.source == "noise") {
                sample = noise.Signed();
            } else if (l.source == "fm") {
                modPhase += frequency * l.ratio / rate;
                const double depth = l.index.x + (l.index.y - l.index.x) * u;
                sample = std::sin(2 * pi * phase + depth * std::sin(2 * pi * modPhase));
                phase += frequency / rate;
            } else {
                sample = Wave(l.source, phase);
                // Phase is summed sample by sample because the frequency moves; computing it as
                // frequency times t would bend the pitch during a glide or vibrato.
                phase += frequency / rate;
            }
            phase -= std::floor(phase);
            modPhase -= std::floor(modPhase);
            sample = filter.Process(sample, Glide(l.cutoff, u), rate);
            double level = Envelope(l, t) * gain;
            if (l.tremoloRate > 0) level *= 1 - l.tremoloDepth * (0.5 + 0.5 * std::sin(2 * pi * l.tremoloRate * t));
            out[static_cast<std::size_t>(first + i)] += sample * level;
        }
    }
}

} // namespace

std::vector<float> SoundSynth::Render(const RecipeNode& sound, int rate, std::uint64_t seed) {
    const double seconds = std::clamp(sound.Number("seconds"), 0.01f, 60.0f);
    std::vector<double> mix(static_cast<std::size_t>(seconds * rate), 0.0);
    std::uint64_t layerSeed = seed;
    // Layer seeds lie 7919 apart and repeats count up by one from them, so layers use different
    // noise seeds up to 7919 repeats.
    for (const auto& node : sound.Items("layers", true)) RenderLayer(ReadLayer(node, seconds), mix, rate, layerSeed += 7919);
    double peak = 0;
    for (double v : mix) peak = std::max(peak, std::abs(v));
    // A silent mix has no peak to divide by and stays silent. A mix peaking at 2.4 with the
    // default 0.9 gets a scale of 0.375.
    const double scale = peak > 0 ? sound.Number("peak", 0.9f) / peak : 0;
    std::vector<float> samples(mix.size());
    // Limited to half the buffer so that the two fades can't overlap in a very short sound. At
    // rates below 500 it is 0, and neither division below runs.
    const std::size_t fade = std::min<std::size_t>(mix.size() / 2, static_cast<std::size_t>(rate / 500));  // 2 ms: no click at either end
    for (std::size_t i = 0; i < mix.size(); ++i) {
        double edge = 1;
        if (i < fade) edge = static_cast<double>(i) / fade;
        if (mix.size() - 1 - i < fade) edge = std::min(edge, static_cast<double>(mix.size() - 1 - i) / fade);
        samples[i] = static_cast<float>(std::clamp(mix[i] * scale * edge, -1.0, 1.0));
    }
    return samples;
}

} // namespace Platform
