// Video: the intro clip the build makes (size, rate, length, pictures, sound), files that are not
// videos, and the player: its length on the virtual clock, pictures only where something draws
// them, and an early end on a key, a button or a touch.
#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Screen.h"
#include "Platform/Core/Time.h"
#include "Platform/Input/TouchControls.h"
#include "Platform/Media/VideoDecoder.h"
#include "Platform/Media/VideoEncoder.h"
#include "Platform/Media/VideoPlayer.h"
#include "Platform/Render/TextureLibrary.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/InterfaceInput.h"
#include "Platform/UI/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Support/TempFolder.h"

namespace {

using namespace Platform;
namespace fs = std::filesystem;

// What tools/MakeIntroClip.cpp makes.
constexpr int clipWidth = 1280, clipHeight = 720, clipRate = 30, clipFrames = 120;
constexpr double clipSeconds = 4.0;
constexpr double frameStep = 1.0 / 60;

/// Where the build leaves its generated files: beside the game program.
fs::path GeneratedFolder() { return fs::path(SNIPER_BINARY).parent_path() / "generated"; }
std::string ClipPath() { return (GeneratedFolder() / "videos" / "Vardo.mp4").string(); }

/// Mean brightness of an RGBA picture, 0..255.
double MeanBrightness(const VideoFrame& frame) {
    double sum = 0;
    for (std::size_t i = 0; i < frame.pixels.size(); i += 4)
        sum += (frame.pixels[i] + frame.pixels[i + 1] + frame.pixels[i + 2]) / 3.0;
    return sum / (frame.pixels.size() / 4.0);
}

/// Pixels of the title's gold (255, 199, 61), give or take the encoding.
int GoldPixels(const VideoFrame& frame) {
    int count = 0;
    for (std::size_t i = 0; i < frame.pixels.size(); i += 4)
        if (frame.pixels[i] > 230 && std::abs(frame.pixels[i + 1] - 199) < 22 && std::abs(frame.pixels[i + 2] - 61) < 28)
            ++count;
    return count;
}

/// Loudest sample between two times.
float Peak(const AudioClip& clip, double from, double to) {
    float peak = 0;
    const auto samples = clip.samples();
    const auto first = static_cast<std::size_t>(from * clip.frequency()) * clip.channels();
    const auto last = std::min(samples.size(), static_cast<std::size_t>(to * clip.frequency()) * clip.channels());
    for (std::size_t i = first; i < last; ++i) peak = std::max(peak, std::abs(samples[i]));
    return peak;
}

TEST(VideoDecoderTest, GeneratedClipHasItsSizeRateLengthAndEveryFrame) {
    VideoDecoder decoder;
    std::string error;
    ASSERT_TRUE(decoder.Open(ClipPath(), error)) << error;
    EXPECT_EQ(decoder.width(), clipWidth);
    EXPECT_EQ(decoder.height(), clipHeight);
    EXPECT_DOUBLE_EQ(decoder.frameRate(), clipRate);
    EXPECT_NEAR(decoder.duration(), clipSeconds, 0.05);
    EXPECT_EQ(decoder.frameCount(), clipFrames);
    EXPECT_TRUE(decoder.hasAudio());

    // Every picture comes out once, in order, a frame step apart.
    VideoFrame frame;
    int decoded = 0;
    double lastTime = -1;
    while (decoder.NextFrame(frame, false)) {
        EXPECT_NEAR(frame.time, decoded / static_cast<double>(clipRate), 1e-6) << decoded;
        EXPECT_GT(frame.time, lastTime);
        EXPECT_TRUE(frame.pixels.empty()) << "not converted when not asked";
        lastTime = frame.time;
        ++decoded;
    }
    EXPECT_EQ(decoded, clipFrames);
    EXPECT_FALSE(decoder.NextFrame(frame, false)) << "stays at the end";

    ASSERT_TRUE(decoder.Rewind());
    ASSERT_TRUE(decoder.NextFrame(frame, false));
    EXPECT_DOUBLE_EQ(frame.time, 0);
}

TEST(VideoDecoderTest, PicturesAndSoundAreTheTitleArt) {
    VideoDecoder decoder;
    std::string error;
    ASSERT_TRUE(decoder.Open(ClipPath(), error)) << error;
    std::vector<VideoFrame> frames;
    VideoFrame frame;
    while (decoder.NextFrame(frame, true)) frames.push_back(frame);
    ASSERT_EQ(frames.size(), static_cast<std::size_t>(clipFrames));
    for (const VideoFrame& each : frames) {
        ASSERT_EQ(each.width, clipWidth);
        ASSERT_EQ(each.pixels.size(), static_cast<std::size_t>(clipWidth * clipHeight * 4));
    }
    // It fades in from black and out to black; the title stands in the middle of it.
    EXPECT_LT(MeanBrightness(frames.front()), 8);
    EXPECT_LT(MeanBrightness(frames.back()), 8);
    EXPECT_GT(MeanBrightness(frames[30]), 20) << "the dusk sky by 1 s";
    EXPECT_EQ(GoldPixels(frames[30]), 0) << "no title before the shot";
    EXPECT_GT(GoldPixels(frames[80]), 20000) << "the title after it";

    const auto clip = decoder.DecodeAudio("Intro", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 48000);
    EXPECT_NEAR(clip->length(), clipSeconds, 0.05);
    // The shot at 1.5 s is the loudest moment; the start and the end are quiet.
    EXPECT_GT(Peak(*clip, 1.5, 1.7), 0.5f);
    EXPECT_LT(Peak(*clip, 0.0, 0.05), 0.1f);
    EXPECT_LT(Peak(*clip, 3.95, 4.0), 0.1f);
}

TEST(VideoDecoderTest, FilesThatAreNotVideosAreRefusedWithTheirName) {
    TestSupport::TempFolder folder;
    const std::string empty = (folder.root / "empty.mp4").string();
    const std::string text = (folder.root / "text.mp4").string();
    const std::string missing = (folder.root / "missing.mp4").string();
    std::ofstream(empty).close();
    std::ofstream(text) << "this is not a video at all, only some words in a file";
    // One picture and no sound track: a video all the same, only silent.
    const std::string silent = (folder.root / "silent.mp4").string();
    {
        VideoEncoder encoder;
        VideoEncoder::Options options;
        options.width = 64;
        options.height = 32;
        options.sampleRate = 0;
        std::string error;
        ASSERT_TRUE(encoder.Open(silent, options, error)) << error;
        const std::vector<std::uint8_t> picture(64 * 32 * 4, 128);
        ASSERT_TRUE(encoder.AddFrame(picture, error)) << error;
        EXPECT_FALSE(encoder.AddFrame(std::vector<std::uint8_t>(10), error)) << "a picture of the wrong size";
        ASSERT_TRUE(encoder.Finish(error)) << error;
    }
    for (const std::string& path : {empty, text, missing}) {
        VideoDecoder decoder;
        std::string error;
        EXPECT_FALSE(decoder.Open(path, error)) << path;
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_FALSE(decoder.isOpen());
        VideoFrame frame;
        EXPECT_FALSE(decoder.NextFrame(frame));
    }
    VideoDecoder decoder;
    std::string error;
    ASSERT_TRUE(decoder.Open(silent, error)) << error;
    EXPECT_FALSE(decoder.hasAudio());
    EXPECT_EQ(decoder.DecodeAudio("none", error), nullptr);
    EXPECT_EQ(decoder.frameCount(), 1);
}

// ---- the player ----

class VideoPlayerTest : public ::testing::Test {
protected:
    static Engine::Options WithGeneratedFiles() {
        Engine::Options options;
        options.assetRoot = std::string(SNIPER_SOURCE_DIR) + "/assets";
        options.assetOverlays = {GeneratedFolder().string()};
        return options;
    }
    Engine engine{WithGeneratedFiles()};
    GameObject* canvas = nullptr;
    GameObject* screen = nullptr;
    VideoPlayer* player = nullptr;
    AudioSource* sound = nullptr;
    int finishedCalls = 0;

    void SetUp() override {
        Screen::SetSize(Screen::headlessWidth, Screen::headlessHeight);
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        screen = GameObject::Create("Screen", &canvas->transform());
        auto* rect = screen->AddComponent<RectTransform>();
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
        rect->sizeDelta = {0, 0};
        auto* image = screen->AddComponent<Image>();
        sound = screen->AddComponent<AudioSource>();
        sound->playOnAwake = false;
        player = screen->AddComponent<VideoPlayer>();
        player->url = "videos/Vardo.mp4";
        player->targetImage = image;
        player->audioSource = sound;
        player->onFinished.AddListener([this] { ++finishedCalls; });
        engine.RunFrame(frameStep);
    }
    void TearDown() override { VideoPlayer::SetConvertFrames(std::nullopt); }

    /// Runs frames while the video plays (at most limit seconds); returns the real seconds it took.
    double RunWhilePlaying(double limit = 10, const std::function<void()>& eachFrame = {}) {
        const double start = Time::realtimeSinceStartup();
        while (player->isPlaying() && Time::realtimeSinceStartup() - start < limit) {
            if (eachFrame) eachFrame();
            engine.RunFrame(frameStep);
        }
        return Time::realtimeSinceStartup() - start;
    }
};

TEST_F(VideoPlayerTest, PlaysForItsLengthOnTheVirtualClockWithItsSound) {
    player->Play();
    ASSERT_TRUE(player->isPlaying());
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_NEAR(sound->clip()->length(), clipSeconds, 0.05);
    EXPECT_EQ(player->width(), clipWidth);
    EXPECT_EQ(player->height(), clipHeight);

    const double took = RunWhilePlaying();
    EXPECT_NEAR(took, clipSeconds, 2 * frameStep);
    EXPECT_TRUE(player->finished());
    EXPECT_FALSE(player->skipped());
    EXPECT_EQ(player->framesDecoded(), clipFrames);
    EXPECT_EQ(finishedCalls, 1);
    EXPECT_FALSE(sound->isPlaying());
    // Headless, nothing draws: no picture was converted or published.
    EXPECT_FALSE(TextureLibrary::Current().Has(player->pictureName()));
}

TEST_F(VideoPlayerTest, WhereSomethingDrawsThePicturesGoToTheImage) {
    VideoPlayer::SetConvertFrames(true);
    player->Play();
    EXPECT_EQ(screen->GetComponent<Image>()->sprite, player->pictureName());
    for (int i = 0; i < 150; ++i) engine.RunFrame(frameStep);  // 2.5 s in: the title shows
    const auto picture = TextureLibrary::Current().Find(player->pictureName());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, clipWidth);
    EXPECT_EQ(picture->height, clipHeight);
    VideoFrame shown;
    shown.pixels = picture->pixels;
    EXPECT_GT(GoldPixels(shown), 20000);
}

TEST_F(VideoPlayerTest, AnyKeyButtonOrTouchEndsItEarly) {
    struct Case {
        const char* what;
        std::function<void()> press;
    };
    const std::vector<Case> cases = {
        {"an unbound key", [] { TouchControls::Current().KeyChanged("K", true); }},
        {"the back key", [] { TouchControls::Current().KeyChanged("Escape", true); }},
        {"a named button", [] { TouchControls::Current().Hold("Fire"); }},
        {"a touch on the screen", [] { InterfaceInput::Current().PointerDown({640, 360}, 0); }},
    };
    for (const Case& input : cases) {
        finishedCalls = 0;
        player->Play();
        for (int i = 0; i < 30; ++i) engine.RunFrame(frameStep);
        input.press();
        const double took = RunWhilePlaying(1);
        EXPECT_FALSE(player->isPlaying()) << input.what;
        EXPECT_TRUE(player->skipped()) << input.what;
        EXPECT_LT(took, 0.1) << input.what;
        EXPECT_EQ(finishedCalls, 1) << input.what;
        EXPECT_FALSE(sound->isPlaying()) << input.what;
        // Let go of everything before the next case.
        TouchControls::Current().KeyChanged("K", false);
        TouchControls::Current().KeyChanged("Escape", false);
        TouchControls::Current().Release("Fire");
        InterfaceInput::Current().PointerUp({640, 360}, 0);
        engine.RunFrame(frameStep);
    }

    // Without skipOnInput the same presses change nothing.
    player->skipOnInput = false;
    player->Play();
    RunWhilePlaying(10, [] {
        TouchControls::Current().KeyChanged("K", true);
        TouchControls::Current().KeyChanged("K", false);
    });
    EXPECT_FALSE(player->skipped());
    EXPECT_NEAR(player->time(), clipSeconds, 2 * frameStep);
}

TEST_F(VideoPlayerTest, AMissingFileIsLoggedAndCountsAsFinished) {
    player->url = "videos/NoSuchIntro.mp4";
    player->Play();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(player->finished());
    EXPECT_EQ(finishedCalls, 1);
    EXPECT_EQ(Log::CountContaining("videos/NoSuchIntro.mp4"), 1u);
    EXPECT_FALSE(VideoPlayer::ResolvePath("../outside.mp4"));
}

} // namespace
