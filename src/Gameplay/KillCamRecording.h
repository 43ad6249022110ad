#pragma once
#include <cstddef>
#include <vector>

#include "Platform/Core/Math.h"

/// The last kill camera as it was seen: one entry a frame from the start of bullet time to the
/// level end, each with its real time, the view (the camera that showed it) and the bullet.
/// Real time, so a replay keeps the slow motion's pace.
class KillCamRecording {
public:
    struct Frame {
        double seconds = 0;  // real time from the start
        Platform::Vector3 viewPosition{0, 0, 0};
        Platform::Quaternion viewRotation{1, 0, 0, 0};
        float fieldOfView = 60;
        bool bulletShown = false;
        Platform::Vector3 bulletPosition{0, 0, 0};
        Platform::Quaternion bulletRotation{1, 0, 0, 0};
    };
    /// A minute at 60 frames a second: a kill camera lasts well under ten seconds.
    static constexpr std::size_t maxFrames = 3600;

    /// The recording of the last kill camera of this run.
    static KillCamRecording& Last();

    void Clear() { frames_.clear(); }
    /// Adds a frame; frames past maxFrames are dropped.
    void Add(const Frame& frame);
    bool empty() const { return frames_.empty(); }
    std::size_t size() const { return frames_.size(); }
    /// Real seconds from the first frame to the last.
    double Length() const { return frames_.empty() ? 0 : frames_.back().seconds; }
    /// The frame shown at seconds from the start: the last one at or before it (the first before it).
    const Frame* At(double seconds) const;

private:
    std::vector<Frame> frames_;
};
