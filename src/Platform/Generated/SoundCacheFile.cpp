#include "Platform/Generated/SoundCacheFile.h"

#include <array>
#include <cstring>
#include <fstream>

namespace Platform {
namespace {

constexpr std::array<char, 8> magic = {'S', 'N', 'D', 'C', 'A', 'C', 'H', 'E'};
constexpr std::uint32_t formatVersion = 1;

struct Header {
    std::array<char, 8> magic{};
    std::uint32_t version = 0;
    std::uint32_t rate = 0;
    std::uint32_t channels = 0;
    std::uint32_t reserved = 0;
    std::uint64_t sampleCount = 0;
    std::uint64_t digest = 0;
};
static_assert(sizeof(Header) == 40);

std::uint64_t Digest(const std::vector<float>& samples) {
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a over the sample bytes
    const auto* bytes = reinterpret_cast<const unsigned char*>(samples.data());
    for (std::size_t i = 0, n = samples.size() * sizeof(float); i < n; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

std::uintmax_t FileBytes(std::size_t samples) { return sizeof(Header) + samples * sizeof(float); }

std::optional<std::string> HeaderProblem(const Header& header, std::uintmax_t size, int rate, int channels) {
    if (header.magic != magic || header.version != formatVersion) return "not a sound cache file of this version";
    if (header.rate != static_cast<std::uint32_t>(rate) || header.channels != static_cast<std::uint32_t>(channels))
        return "made for another rate or channel count";
    if (header.sampleCount > (size - sizeof(Header)) / sizeof(float) || size != FileBytes(header.sampleCount))
        return "its length does not match its header";
    if (header.sampleCount == 0 || header.sampleCount % static_cast<std::uint64_t>(channels) != 0)
        return "it holds no whole frames";
    return std::nullopt;
}

bool HasRoomFor(const std::filesystem::path& folder, std::uintmax_t bytes) {
    std::error_code failed;
    const auto space = std::filesystem::space(folder, failed);
    return !failed && space.available >= bytes + SoundCacheFile::freeSpaceReserve;
}

} // namespace

std::optional<std::vector<float>> SoundCacheFile::Read(const std::filesystem::path& file, int rate, int channels,
                                                       std::string& problem) {
    std::error_code failed;
    const auto size = std::filesystem::file_size(file, failed);
    if (failed) return std::nullopt;  // not there: nothing to say
    std::ifstream in(file, std::ios::binary);
    Header header;
    if (size < sizeof(Header) || !in.read(reinterpret_cast<char*>(&header), sizeof header)) {
        problem = "too short for its header";
        return std::nullopt;
    }
    if (auto headerProblem = HeaderProblem(header, size, rate, channels)) {
        problem = *headerProblem;
        return std::nullopt;
    }
    std::vector<float> samples(static_cast<std::size_t>(header.sampleCount));
    if (!in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float)))) {
        problem = "cannot be read";
        return std::nullopt;
    }
    if (Digest(samples) != header.digest) {
        problem = "its samples do not match their digest";
        return std::nullopt;
    }
    return samples;
}

bool SoundCacheFile::Write(const std::filesystem::path& file, const std::vector<float>& samples, int rate, int channels) {
    std::error_code failed;
    std::filesystem::create_directories(file.parent_path(), failed);
    if (failed || samples.empty() || !HasRoomFor(file.parent_path(), FileBytes(samples.size()))) return false;
    Header header;
    header.magic = magic;
    header.version = formatVersion;
    header.rate = static_cast<std::uint32_t>(rate);
    header.channels = static_cast<std::uint32_t>(channels);
    header.sampleCount = samples.size();
    header.digest = Digest(samples);
    const std::filesystem::path partial = file.string() + ".part";  // renamed whole: never a torn file
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float)));
    out.close();
    if (out) std::filesystem::rename(partial, file, failed);
    if (!out || failed) {
        std::filesystem::remove(partial, failed);
        return false;
    }
    return true;
}

void SoundCacheFile::RemoveLeftovers(const std::filesystem::path& folder) {
    std::error_code failed;
    for (std::filesystem::directory_iterator entry(folder, failed), end; !failed && entry != end; entry.increment(failed)) {
        const std::string extension = entry->path().extension().string();
        if (extension == ".part" || extension == ".f32") {
            std::error_code ignored;
            std::filesystem::remove(entry->path(), ignored);
        }
    }
}

} // namespace Platform
