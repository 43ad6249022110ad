#include "Platform/Media/VideoPlayer.h"

#include <filesystem>

#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/AssetPaths.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Screen.h"
#include "Platform/Core/Time.h"
#include "Platform/Input/TouchControls.h"
#include "Platform/Media/VideoDecoder.h"
#include "Platform/Render/Texture.h"
#include "Platform/Render/TextureLibrary.h"
#include "Platform/UI/Image.h"

namespace Platform {

SNIPER_COMPONENT(VideoPlayer);

namespace {

/// The folder of the running program, where the build leaves the files it generates.
std::filesystem::path ProgramFolder() {
    std::error_code ignored;
    return std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path();
}

} // namespace

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Bind(Binder& binder) {
    // Read-only views for scripts (`field SEL VideoPlayer.isPlaying`); writes to them are ignored.
    isPlayingView_ = playing_;
    skippedView_ = skipped_;
    timeView_ = static_cast<float>(clock_);
    binder("url", url)("targetImage", targetImage)("audioSource", audioSource)("playOnAwake", playOnAwake)(
        "skipOnInput", skipOnInput)("onFinished", onFinished)("isPlaying", isPlayingView_)("skipped", skippedView_)(
        "time", timeView_);
    binder.Operation("Play", this, &VideoPlayer::Play)
        .Operation("Stop", this, &VideoPlayer::Stop)
        .Operation("Skip", this, &VideoPlayer::Skip);
}

std::optional<std::string> VideoPlayer::ResolvePath(std::string_view url) {
    if (auto shipped = AssetPaths::Current().Resolve(url)) return shipped;
    const std::filesystem::path relative(url);
    if (relative.is_absolute() || relative.lexically_normal().string().starts_with("..")) return std::nullopt;
    std::error_code error;
    const std::filesystem::path generated = ProgramFolder() / "generated" / relative;
    if (std::filesystem::is_regular_file(generated, error)) return generated.string();
    return std::nullopt;
}

bool VideoPlayer::ConvertFrames() {
    if (convertFrames_) return *convertFrames_;
    return Screen::drawn();
}

double VideoPlayer::length() const { return decoder_ ? decoder_->duration() : 0; }
int VideoPlayer::width() const { return decoder_ ? decoder_->width() : 0; }
int VideoPlayer::height() const { return decoder_ ? decoder_->height() : 0; }

// ---- playing ----

void VideoPlayer::OnEnable() {
    if (playOnAwake) Play();
}

void VideoPlayer::OnDisable() {
    if (playing_) Stop();
}

void VideoPlayer::Play() {
    playing_ = finished_ = skipped_ = streamEnded_ = false;
    clock_ = 0;
    framesDecoded_ = 0;
    pending_.reset();
    pictureName_ = "Video" + gameObject().Path();
    keyPressesAtStart_ = TouchControls::Current().keyPresses();
    startFrame_ = Time::frameCount();

    decoder_ = std::make_unique<VideoDecoder>();
    const auto path = ResolvePath(url);
    std::string error;
    if (!path) error = "VIDEO: " + url + ": no such file among the assets or the generated files";
    else if (!decoder_->Open(*path, error)) error = "VIDEO: " + error;
    if (!error.empty()) {
        Log::Warn(error);
        decoder_.reset();
        Finish(false);
        return;
    }
    if (Image* image = targetImage.Get()) image->sprite = pictureName_;
    if (AudioSource* source = audioSource.Get()) {
        std::string audioError;
        if (auto clip = decoder_->DecodeAudio(url, audioError)) {
            source->SetClip(std::move(clip));
            source->Play();
        } else if (!audioError.empty()) {
            Log::Warn("VIDEO: " + audioError + "; playing without sound");
        }
    }
    playing_ = true;
    Log::Write("Video started: " + url);
    ShowUpTo(0);  // the first picture is there from the first frame
}

void VideoPlayer::Stop() {
    if (!playing_) return;
    Finish(false);
}

void VideoPlayer::Skip() {
    if (!playing_) return;
    Log::Write("Video skipped: " + url);
    Finish(true);
}

void VideoPlayer::Finish(bool skipped) {
    playing_ = false;
    finished_ = true;
    skipped_ = skipped;
    pending_.reset();
    if (AudioSource* source = audioSource.Get()) source->Stop();
    onFinished.Invoke();
}

void VideoPlayer::Update() {
    if (!playing_) return;
    if (InputSkipsNow()) return Skip();
    clock_ += Time::unscaledDeltaTime();
    ShowUpTo(clock_);
    // The length honoured even when the last picture comes early (or the pictures are cut short).
    if (streamEnded_ && !pending_ && clock_ >= length()) {
        Log::Write("Video ended: " + url);
        Finish(false);
    }
}

void VideoPlayer::OnPointerDown(PointerEventData&) {
    if (playing_ && skipOnInput) Skip();
}

bool VideoPlayer::InputSkipsNow() const {
    // Presses of the frame that started the video belong to what started it.
    if (!skipOnInput || Time::frameCount() == startFrame_) return false;
    if (TouchControls::Current().keyPresses() != keyPressesAtStart_) return true;
    for (std::string_view button : TouchControls::ButtonNames())
        if (TouchControls::GetButtonDown(button)) return true;
    return false;
}

/// Decodes every picture due by then and shows the last of them.
void VideoPlayer::ShowUpTo(double seconds) {
    const bool convert = ConvertFrames() && targetImage.Get();
    std::unique_ptr<VideoFrame> due;
    while (!streamEnded_) {
        if (!pending_) {
            pending_ = std::make_unique<VideoFrame>();
            if (!decoder_->NextFrame(*pending_, convert)) {
                pending_.reset();
                streamEnded_ = true;
                break;
            }
            ++framesDecoded_;
        }
        if (pending_->time > seconds) break;
        due = std::move(pending_);
    }
    if (due && convert) Publish(std::move(*due));
}

void VideoPlayer::Publish(VideoFrame&& frame) {
    Texture picture;
    picture.name = pictureName_;
    picture.width = frame.width;
    picture.height = frame.height;
    picture.pixels = std::move(frame.pixels);
    picture.repeat = false;
    picture.smooth = false;  // shown at its own size: no mipmaps to rebuild for every picture
    TextureLibrary::Current().Register(std::move(picture));
}

} // namespace Platform
