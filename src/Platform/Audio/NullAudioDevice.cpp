#include "Platform/Audio/NullAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "Platform/Audio/AudioMixer.h"

namespace Platform {

NullAudioDevice::NullAudioDevice() {
    // Room for a quarter second, so ordinary frames never grow the buffer.
    buffer_.resize(AudioMixer::sampleRate / 4 * AudioMixer::outputChannels);
}

void NullAudioDevice::Advance(double realStep, AudioMixer& mixer) {
    lastSamples_ = 0;
    if (off_ || realStep <= 0) return;
    pendingFrames_ += realStep * AudioMixer::sampleRate;
    // A hair of slack so that 1/60 s at 48 kHz is 800 frames every frame, not 799 now and then.
    const double whole = std::floor(pendingFrames_ + 1e-6);
    pendingFrames_ = std::max(0.0, pendingFrames_ - whole);
    const auto samples = static_cast<std::size_t>(whole) * AudioMixer::outputChannels;
    if (samples > buffer_.size()) buffer_.resize(samples);  // a long stall: grow once, outside the mixer
    mixer.Mix({buffer_.data(), samples});
    lastSamples_ = samples;
}

} // namespace Platform
