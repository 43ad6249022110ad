#pragma once
#include <cstdint>

namespace Platform {

class AudioMixer;

/// Where the mixed sound goes. Once a frame, on the main thread, the audio system hands the device
/// the real time that passed and the mixer; the device pulls as many frames as it plays in that
/// time. The mixer is not thread-safe: a back end that plays from its own thread queues what it
/// pulls here. While the device is off it pulls nothing, so the audio clock stands still.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    /// Pulls the frames that realStep seconds of playing take (the mixer runs at AudioMixer::sampleRate).
    virtual void Advance(double realStep, AudioMixer& mixer) = 0;
    /// False when audio is off (no device, or sound turned off).
    virtual bool IsOn() const = 0;
    /// Output frames heard so far of the framesMixed pulled: a device that queues ahead of the
    /// card is behind the mixer by what still waits in its queue. The audio clock reads this.
    virtual std::int64_t FramesPlayed(std::int64_t framesMixed) const { return framesMixed; }
};

} // namespace Platform
