#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace Platform {

/// Writes an MP4 file: pictures given as 8-bit RGBA rows from the top, encoded as MPEG-4 part 2,
/// and an optional sound track given as interleaved float samples, encoded as AAC. The output is
/// the same for the same input (bit-exact, one thread), so a file the build makes does not change
/// from one build to the next.
class VideoEncoder {
public:
    struct Options {
        int width = 1280;
        int height = 720;
        /// Pictures per second.
        int frameRate = 30;
        /// Bits per second of the pictures.
        std::int64_t bitRate = 4'000'000;
        /// 0 writes no sound track.
        int sampleRate = 48000;
        /// 1 or 2.
        int channels = 2;
    };

    VideoEncoder();
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    /// Creates the file and starts its streams; on failure returns false with error naming the file.
    bool Open(const std::string& path, const Options& options, std::string& error);
    /// Adds the next picture (width × height × 4 bytes).
    bool AddFrame(std::span<const std::uint8_t> rgba, std::string& error);
    /// Adds sound: interleaved samples, channels per frame, in [-1, 1].
    bool AddAudio(std::span<const float> samples, std::string& error);
    /// Writes what the encoders still hold and closes the file.
    bool Finish(std::string& error);

    std::int64_t framesWritten() const { return framesWritten_; }

private:
    struct Streams;
    std::unique_ptr<Streams> streams_;
    std::string path_;
    std::int64_t framesWritten_ = 0;
};

} // namespace Platform
