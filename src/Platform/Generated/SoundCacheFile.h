#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

/// One file of synthesised samples kept in the data folder, so a second start skips the synthesis.
/// A header gives the format, rate, channels, sample count and a digest of the samples; a file whose
/// length, header or digest does not match is not used (the caller makes the samples again). Writing
/// goes through a ".part" file renamed whole, and is skipped when it would leave the disk with less
/// than a reserve free: the stored preferences live on the same disk and must always find room.
class SoundCacheFile {
public:
    /// Bytes always left free on the data folder's disk by cache writes.
    static constexpr std::uintmax_t freeSpaceReserve = 64ull << 20;

    /// The samples of file when it is whole and made for this rate and channel count. When the file
    /// exists but cannot be used, problem says why.
    static std::optional<std::vector<float>> Read(const std::filesystem::path& file, int rate, int channels,
                                                  std::string& problem);
    /// Writes the samples; false when it was not written (no room, write failed), leaving no part behind.
    static bool Write(const std::filesystem::path& file, const std::vector<float>& samples, int rate, int channels);
    /// Removes what an interrupted write left in folder ("*.part") and files of the older headerless
    /// format ("*.f32"), which are never read again.
    static void RemoveLeftovers(const std::filesystem::path& folder);
};

} // namespace Platform
