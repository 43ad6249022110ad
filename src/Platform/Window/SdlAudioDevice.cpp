#include "Platform/Window/SdlAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "Platform/Audio/AudioMixer.h"

namespace Platform {
namespace {
// SDL measures its queue in bytes; a stereo frame of floats is 4 * 2 = 8 of them.
constexpr std::int64_t bytesPerFrame = sizeof(float) * AudioMixer::outputChannels;
}

bool SdlAudioDevice::SoundOutputExists() {
    // The sound libraries print their own complaints when they look for a card that is not there.
    if (const char* driver = std::getenv("SDL_AUDIODRIVER"); driver && *driver) return true;
    if (const char* server = std::getenv("PULSE_SERVER"); server && *server) return true;
    // With an error_code a failed lookup does not throw; it counts as not there.
    std::error_code ignored;
    if (std::filesystem::exists("/dev/snd", ignored)) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    const std::filesystem::path folder(runtime);
    return std::filesystem::exists(folder / "pulse" / "native", ignored) ||
           std::filesystem::exists(folder / "pipewire-0", ignored);
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& error) {
    if (!SoundOutputExists()) {
        error = "no sound card (/dev/snd) and no sound server";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = AudioMixer::sampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = AudioMixer::outputChannels;
    wanted.samples = 1024;
    wanted.callback = nullptr;  // queued from the frame loop: the mixer stays on the main thread
    SDL_AudioSpec got{};
    // The last 0 allows no changes to the format: SDL converts for a card that differs, so the
    // mixer's layout holds.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (device == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL opens a device paused; until this call the queue would not drain.
    SDL_PauseAudioDevice(device, 0);
    return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(device));
}

SdlAudioDevice::~SdlAudioDevice() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::int64_t SdlAudioDevice::FramesQueued() const {
    return static_cast<std::int64_t>(SDL_GetQueuedAudioSize(device_)) / bytesPerFrame;
}

void SdlAudioDevice::Advance(double, AudioMixer& mixer) {
    // Tops the queue up to the mark instead of counting the frame's step: the card's own clock leads.
    const auto ahead = static_cast<std::int64_t>(queueAheadSeconds * AudioMixer::sampleRate);
    const auto most = static_cast<std::int64_t>(maxTopUpSeconds * AudioMixer::sampleRate);
    // At 48000 frames a second, say, the mark is 3120: with 2000 waiting, 1120 are mixed, and with
    // 3120 or more, none.
    const std::int64_t frames = std::min(most, ahead - FramesQueued());
    if (frames <= 0) return;
    const auto samples = static_cast<std::size_t>(frames) * AudioMixer::outputChannels;
    if (buffer_.size() < samples) buffer_.resize(samples);
    mixer.Mix({buffer_.data(), samples});
    SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(samples * sizeof(float)));
    framesQueuedInAll_ += frames;
}

std::int64_t SdlAudioDevice::FramesPlayed(std::int64_t framesMixed) const {
    // With 10000 queued in all and 3000 waiting, 7000 have played.
    return std::clamp<std::int64_t>(framesQueuedInAll_ - FramesQueued(), 0, framesMixed);
}

} // namespace Platform
