#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

/// A sound in memory: interleaved float samples in [-1, 1], mono or stereo, at its own rate.
/// Clips are shared (a playing voice keeps its clip alive) and never change once made.
class AudioClip {
public:
    /// A clip from samples made in code; samples.size() must be a whole number of frames.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, int frequency, int channels,
                                                  std::vector<float> samples);
    /// A mono clip of seconds length whose sample at t seconds is generate(t) (a generated sound).
    static std::shared_ptr<AudioClip> Generate(std::string name, int frequency, double seconds,
                                               const std::function<float(double)>& generate);
    /// Reads a RIFF/WAVE file (16-bit PCM or 32-bit float, mono or stereo) from the assets.
    /// On failure returns nullptr and sets error to one line naming the file and the place.
    static std::shared_ptr<AudioClip> Load(std::string_view relativePath, std::string& error);
    /// Parses the bytes of a WAVE file; fileName names the clip and the messages.
    static std::shared_ptr<AudioClip> FromWav(std::string_view bytes, std::string fileName, std::string& error);

    const std::string& name() const { return name_; }
    /// Frames per second.
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    /// Frames (one sample per channel each).
    std::int64_t frames() const { return static_cast<std::int64_t>(samples_.size()) / channels_; }
    /// Seconds at pitch 1.
    double length() const { return static_cast<double>(frames()) / frequency_; }
    /// Interleaved samples, frames() × channels().
    std::span<const float> samples() const { return samples_; }

private:
    AudioClip(std::string name, int frequency, int channels, std::vector<float> samples);
    /// Parses WAVE bytes; the error names only the place, the callers add the file.
    static std::shared_ptr<AudioClip> Decode(std::string_view bytes, std::string name, std::string& error);

    std::string name_;
    int frequency_;
    int channels_;
    std::vector<float> samples_;
};

} // namespace Platform
