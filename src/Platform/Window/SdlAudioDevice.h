#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Audio/AudioDevice.h"

namespace Platform {

/// The sound card, through the window's media library. Once a frame, on the main thread, it mixes
/// what keeps its queue about queueAheadSeconds ahead of the card and queues it; the card plays
/// from its own thread. The audio clock counts what the card has played: all that was queued less
/// what still waits in the queue.
class SdlAudioDevice final : public AudioDevice {
public:
    /// Opens the default output at the mixer's rate in stereo; nullptr with error set when there is none.
    static std::unique_ptr<SdlAudioDevice> Open(std::string& error);
    /// A sound card or a sound server is there to try (SDL_AUDIODRIVER set counts as one).
    static bool SoundOutputExists();
    ~SdlAudioDevice() override;

    void Advance(double realStep, AudioMixer& mixer) override;
    bool IsOn() const override { return true; }
    std::int64_t FramesPlayed(std::int64_t framesMixed) const override;

    /// How far ahead of the card the queue is kept, in seconds.
    static constexpr double queueAheadSeconds = 0.065;
    /// The most one frame tops up, so a long stall does not make a burst of old sound.
    static constexpr double maxTopUpSeconds = 0.15;

private:
    explicit SdlAudioDevice(std::uint32_t device) : device_(device) {}
    std::int64_t FramesQueued() const;

    std::uint32_t device_;
    std::int64_t framesQueuedInAll_ = 0;
    std::vector<float> buffer_;
};

} // namespace Platform
