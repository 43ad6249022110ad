#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Core/Component.h"
#include "Platform/Core/SceneEvent.h"
#include "Platform/UI/Pointer.h"

namespace Platform {

class AudioSource;
class Image;
class VideoDecoder;
struct VideoFrame;

/// Plays a video file on the real clock (the virtual one in headless runs): its pictures go into a
/// picture of the texture library that the target image shows, its sound through the audio source.
/// Headless runs decode the pictures in step with the clock but convert none, so a video lasts as
/// long as in the window. With skipOnInput, any key, button, touch or click ends it early (put the
/// player on the full-screen image so that it takes the pointer).
class VideoPlayer final : public Component, public PointerDownHandler {
public:
    /// The video among the assets ("videos/Vardo.mp4"); files made by the build are found beside
    /// the program too (see ResolvePath).
    std::string url;
    /// The image that shows the pictures; its sprite is set to the player's picture name.
    Ref<Image> targetImage;
    /// Where the sound plays; without one the video is silent.
    Ref<AudioSource> audioSource;
    /// Plays each time the player is enabled.
    bool playOnAwake = false;
    /// Any key, button, touch or click ends the video early.
    bool skipOnInput = true;
    /// Runs once when the video has ended, been skipped or could not be played.
    SceneEvent onFinished;

    /// Opens the file and starts from the first picture. A file that cannot be read is logged and
    /// the video counts as finished at once.
    void Play();
    /// Ends the video where it is (onFinished runs).
    void Stop();
    /// Ends the video early because the player asked (onFinished runs); counts as skipped.
    void Skip();

    bool isPlaying() const { return playing_; }
    /// Started and since ended, skipped or failed.
    bool finished() const { return finished_; }
    bool skipped() const { return skipped_; }
    /// Seconds of the video played.
    double time() const { return clock_; }
    /// The video's length in seconds (0 before it is opened).
    double length() const;
    int width() const;
    int height() const;
    /// Pictures decoded since Play.
    std::int64_t framesDecoded() const { return framesDecoded_; }
    /// The texture-library picture the frames go to.
    const std::string& pictureName() const { return pictureName_; }

    /// Full path of a video: the assets (overlays first), else the generated files beside the
    /// running program (<program folder>/generated/...). Nothing when neither has it.
    static std::optional<std::string> ResolvePath(std::string_view url);
    /// Whether pictures are converted for showing: by default only when a renderer draws.
    static void SetConvertFrames(std::optional<bool> convert) { convertFrames_ = convert; }

    void Bind(Binder& binder) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerDown(PointerEventData& data) override;

    VideoPlayer();
    ~VideoPlayer() override;

private:
    void Finish(bool skipped);
    bool InputSkipsNow() const;
    void ShowUpTo(double seconds);
    void Publish(VideoFrame&& frame);
    static bool ConvertFrames();

    std::unique_ptr<VideoDecoder> decoder_;
    std::unique_ptr<VideoFrame> pending_;  // decoded, not yet due
    std::string pictureName_;
    double clock_ = 0;
    std::int64_t framesDecoded_ = 0;
    std::uint64_t keyPressesAtStart_ = 0;
    std::uint64_t startFrame_ = 0;
    bool playing_ = false;
    bool finished_ = false;
    bool skipped_ = false;
    bool streamEnded_ = false;
    // Read-only views for scripts, refreshed whenever the fields are visited.
    bool isPlayingView_ = false;
    bool skippedView_ = false;
    float timeView_ = 0;
    static inline std::optional<bool> convertFrames_;
};

} // namespace Platform
