// The sound card's device on the media library's silent driver: it keeps its queue a fixed time
// ahead of the card, whatever the frame's step, and the audio clock never runs ahead of the card.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Platform/Audio/Audio.h"
#include "Platform/Core/Engine.h"
#include "Platform/Window/SdlAudioDevice.h"

namespace {

TEST(SdlAudioDeviceTest, KeepsTheQueueAheadAndTheClockOnWhatWasPlayed) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Platform::Engine engine;
    std::string error;
    auto device = Platform::SdlAudioDevice::Open(error);
    unsetenv("SDL_AUDIODRIVER");
    if (!device) GTEST_SKIP() << "the silent audio driver is not there: " << error;
    Platform::Audio& audio = Platform::Audio::Current();
    audio.SetDevice(std::move(device));
    const double rate = Platform::AudioMixer::sampleRate;
    const double ahead = Platform::SdlAudioDevice::queueAheadSeconds * rate;

    // A short frame still fills the whole queue: what the card plays leads, not the frame's step.
    engine.RunFrame(1.0 / 240);
    const auto mixed = audio.mixer().FramesMixed();
    EXPECT_NEAR(static_cast<double>(mixed), ahead, 2);
    EXPECT_LE(audio.dspTime() * rate, static_cast<double>(mixed) + 1e-6);

    // Topping up again straight away adds no more than the card has taken since.
    engine.RunFrame(1.0 / 240);
    const double played = audio.dspTime() * rate;
    EXPECT_LE(static_cast<double>(audio.mixer().FramesMixed()), played + ahead + 2);
    EXPECT_TRUE(audio.device().IsOn());
}

} // namespace
