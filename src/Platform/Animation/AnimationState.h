#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "Platform/Animation/AnimationClip.h"

namespace Platform {

class Animation;

/// How one clip of an Animation is playing: its time, speed, weight and layer. The player makes
/// one per clip; game code changes them through Animation::GetState.
class AnimationState {
public:
    /// Seconds into the clip. It runs on past the length for looping and held clips
    /// (so normalizedTime goes beyond 1); playing backwards takes it down.
    double time = 0;
    /// Time multiplier; negative plays backwards.
    float speed = 1;
    /// Share of the pose; a cross-fade moves it towards 1 or 0.
    float weight = 0;
    /// Playing. A stopped state keeps its settings and rests at time 0.
    bool enabled = false;
    /// Higher layers take their weight first on the objects they animate; lower ones get the rest.
    int layer = 0;
    WrapMode wrapMode = WrapMode::Once;

    const std::string& name() const { return name_; }
    /// Seconds.
    float length() const { return length_; }
    /// time divided by the length (0 for a clip without length).
    float normalizedTime() const;
    void SetNormalizedTime(float normalized);
    /// Whether a cross-fade or blend is moving the weight.
    bool fading() const { return fading_; }

private:
    friend class Animation;

    std::string name_;
    std::size_t clip_ = 0;      // index into the player's clips
    float length_ = 0;
    float fadeTarget_ = 0;
    float fadeSpeed_ = 0;       // weight per second
    bool fading_ = false;
    bool stopWhenFaded_ = false;
    bool wasEnabled_ = false;   // at the last step: a state that starts fires the events at its start time
    bool restarted_ = false;    // rewound while playing
    bool finished_ = false;     // a Once clip reached its end in this step
    float sampleTime_ = 0;      // where in the clip this step's pose is taken
    std::vector<int> curveTargets_;  // per transform curve: index into the player's targets, -1 for none
    std::vector<int> fieldTargets_;  // per field curve
};

} // namespace Platform
