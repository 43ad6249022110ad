#include "Platform/Audio/AudioClip.h"

#include <cassert>
#include <cmath>
#include <cstring>
#include <optional>

#include "Platform/Core/AssetPaths.h"

namespace Platform {
namespace {

constexpr std::uint16_t formatPcm = 1;
constexpr std::uint16_t formatFloat = 3;
constexpr std::uint16_t formatExtensible = 0xFFFE;

/// Little-endian reads over the file's bytes; every read is bounds-checked by the caller.
std::uint16_t U16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}
std::uint32_t U32(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint32_t>(U16(bytes, at)) | static_cast<std::uint32_t>(U16(bytes, at + 2)) << 16;
}

struct WavFormat {
    std::uint16_t tag = 0;
    int channels = 0;
    int frequency = 0;
    int bits = 0;
    int blockAlign = 0;
};

std::string Place(std::size_t offset) { return "byte " + std::to_string(offset) + ": "; }

/// Reads the 'fmt ' chunk body at offset; returns an error text or nothing.
std::optional<std::string> ReadFormat(std::string_view bytes, std::size_t offset, std::size_t size, WavFormat& format) {
    if (size < 16) return Place(offset) + "'fmt ' chunk is " + std::to_string(size) + " bytes, needs 16";
    format.tag = U16(bytes, offset);
    format.channels = U16(bytes, offset + 2);
    format.frequency = static_cast<int>(U32(bytes, offset + 4));
    format.blockAlign = U16(bytes, offset + 12);
    format.bits = U16(bytes, offset + 14);
    // The extensible header carries the real format in the first two bytes of its sub-format id.
    if (format.tag == formatExtensible && size >= 26) format.tag = U16(bytes, offset + 24);

    const bool pcm16 = format.tag == formatPcm && format.bits == 16;
    const bool float32 = format.tag == formatFloat && format.bits == 32;
    if (!pcm16 && !float32)
        return Place(offset) + "unsupported sample format (format " + std::to_string(format.tag) + ", " +
               std::to_string(format.bits) + "-bit); use 16-bit PCM or 32-bit float";
    if (format.channels != 1 && format.channels != 2)
        return Place(offset) + std::to_string(format.channels) + " channels; only mono and stereo are supported";
    if (format.frequency <= 0 || format.frequency > 384000)
        return Place(offset) + "sample rate " + std::to_string(format.frequency) + " is out of range";
    if (format.blockAlign != format.channels * format.bits / 8)
        return Place(offset) + "block size " + std::to_string(format.blockAlign) + " does not match " +
               std::to_string(format.channels) + " channel(s) of " + std::to_string(format.bits) + " bits";
    return std::nullopt;
}

std::vector<float> DecodeSamples(std::string_view bytes, std::size_t offset, std::size_t size,
                                 const WavFormat& format) {
    const std::size_t count = size / format.blockAlign * format.channels;  // a trailing partial frame is dropped
    std::vector<float> samples(count);
    if (format.tag == formatFloat) {
        std::memcpy(samples.data(), bytes.data() + offset, count * sizeof(float));  // little-endian host
        for (float& sample : samples)
            if (!std::isfinite(sample)) sample = 0.0f;
    } else {
        for (std::size_t i = 0; i < count; ++i)
            samples[i] = static_cast<float>(static_cast<std::int16_t>(U16(bytes, offset + 2 * i))) / 32768.0f;
    }
    return samples;
}

} // namespace

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<float> samples)
    : name_(std::move(name)), frequency_(frequency), channels_(channels), samples_(std::move(samples)) {}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int frequency, int channels,
                                                  std::vector<float> samples) {
    const bool valid = frequency > 0 && (channels == 1 || channels == 2) && samples.size() % channels == 0;
    assert(valid && "a clip needs a rate, one or two channels and whole frames");
    if (!valid) return nullptr;
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), frequency, channels, std::move(samples)));
}

std::shared_ptr<AudioClip> AudioClip::Generate(std::string name, int frequency, double seconds,
                                               const std::function<float(double)>& generate) {
    const auto frames = static_cast<std::size_t>(std::max(0.0, std::round(seconds * frequency)));
    std::vector<float> samples(frames);
    for (std::size_t i = 0; i < frames; ++i) samples[i] = generate(static_cast<double>(i) / frequency);
    return FromSamples(std::move(name), frequency, 1, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view relativePath, std::string& error) {
    std::string resolved;
    const auto bytes = AssetPaths::Current().ReadText(relativePath, &resolved);
    if (!bytes) {
        error = "AUDIO: [" + std::string(relativePath) + "] no such sound file in the assets";
        return nullptr;
    }
    auto clip = Decode(*bytes, std::string(relativePath), error);
    if (!clip) error = "AUDIO: [" + resolved + "] " + error;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string_view bytes, std::string fileName, std::string& error) {
    const std::string shown = fileName;
    auto clip = Decode(bytes, std::move(fileName), error);
    if (!clip) error = "AUDIO: [" + shown + "] " + error;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::string_view bytes, std::string name, std::string& error) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        error = Place(0) + "not a RIFF/WAVE file";
        return nullptr;
    }
    std::optional<WavFormat> format;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string_view id = bytes.substr(at, 4);
        const std::size_t size = U32(bytes, at + 4);
        const std::size_t body = at + 8;
        if (size > bytes.size() - body) {
            error = Place(at) + "chunk '" + std::string(id) + "' of " + std::to_string(size) +
                    " bytes runs past the end of the file (truncated?)";
            return nullptr;
        }
        if (id == "fmt ") {
            format.emplace();
            if (auto problem = ReadFormat(bytes, body, size, *format)) {
                error = *problem;
                return nullptr;
            }
        } else if (id == "data") {
            if (!format) {
                error = Place(at) + "'data' chunk before the 'fmt ' chunk";
                return nullptr;
            }
            if (size < static_cast<std::size_t>(format->blockAlign)) {
                error = Place(at) + "'data' chunk holds no samples";
                return nullptr;
            }
            return FromSamples(std::move(name), format->frequency, format->channels,
                               DecodeSamples(bytes, body, size, *format));
        }
        at = body + size + (size & 1);  // chunks are padded to an even size
    }
    error = Place(bytes.size()) + (format ? "no 'data' chunk" : "no 'fmt ' chunk");
    return nullptr;
}

} // namespace Platform
