#include "Gameplay/KillCamRecording.h"

#include <algorithm>

KillCamRecording& KillCamRecording::Last() {
    static KillCamRecording recording;
    return recording;
}

void KillCamRecording::Add(const Frame& frame) {
    if (frames_.size() < maxFrames) frames_.push_back(frame);
}

const KillCamRecording::Frame* KillCamRecording::At(double seconds) const {
    if (frames_.empty()) return nullptr;
    const auto after = std::upper_bound(frames_.begin(), frames_.end(), seconds,
                                        [](double t, const Frame& frame) { return t < frame.seconds; });
    return after == frames_.begin() ? &frames_.front() : &*(after - 1);
}
