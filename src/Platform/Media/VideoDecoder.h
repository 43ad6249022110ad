#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class AudioClip;

/// One picture of a video: when it is shown, and (when converted) its pixels as 8-bit RGBA rows
/// from the top, width × height × 4.
struct VideoFrame {
    /// Seconds from the start of the video at which the picture is shown.
    double time = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

/// Reads a video file (an MP4 or any container and codec the system's decoders know): its size,
/// frame rate and length, its pictures one by one, and its whole sound track as a clip.
class VideoDecoder {
public:
    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    /// Opens the file and its first picture stream; on failure returns false and sets error to one
    /// line naming the file and what is wrong with it.
    bool Open(const std::string& path, std::string& error);
    bool isOpen() const;
    const std::string& path() const { return path_; }

    int width() const;
    int height() const;
    /// Pictures per second.
    double frameRate() const;
    /// Seconds, from the container (or the picture stream when the container does not say).
    double duration() const;
    /// Pictures in the stream as the container counts them (estimated from the length and rate
    /// when it does not say).
    std::int64_t frameCount() const;
    bool hasAudio() const;

    /// Decodes the next picture. With convert, fills frame.pixels; without, only its time (a run
    /// that draws nothing skips the conversion). False at the end of the stream or on a damaged one.
    bool NextFrame(VideoFrame& frame, bool convert = true);
    /// Goes back to the first picture.
    bool Rewind();

    /// Decodes the whole sound track as interleaved float samples at its own rate (stereo at most).
    /// nullptr when the file has no sound; on a damaged track nullptr with error set.
    std::shared_ptr<AudioClip> DecodeAudio(const std::string& clipName, std::string& error) const;

private:
    struct Streams;
    std::unique_ptr<Streams> streams_;
    std::string path_;
};

} // namespace Platform
