#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "Platform/Audio/AudioDevice.h"

namespace Platform {

/// The headless device: it mixes in step with the frame's real step, as a sound card would, and
/// throws the sound away (keeping the last frame's mix for tests). Turned off, it mixes nothing
/// and the audio clock stands still, as on a machine whose audio does not run.
class NullAudioDevice final : public AudioDevice {
public:
    NullAudioDevice();
    void Advance(double realStep, AudioMixer& mixer) override;
    bool IsOn() const override { return !off_; }
    void SetAudioOff(bool off) { off_ = off; }

    /// Interleaved stereo frames mixed by the last Advance (empty when it mixed none).
    std::span<const float> LastMix() const { return {buffer_.data(), lastSamples_}; }

private:
    std::vector<float> buffer_;
    std::size_t lastSamples_ = 0;
    double pendingFrames_ = 0;  // the fraction of a frame that real time has not filled yet
    bool off_ = false;
};

} // namespace Platform
