#pragma once
#include <string>
#include <vector>

#include "Platform/Core/Component.h"

namespace Platform {

class Animation;

/// A boolean parameter: scene data gives the value it starts with, SetBool changes it.
struct AnimatorParameter {
    std::string name;
    bool value = false;
    void Bind(FieldVisitor& visitor);
};

/// A state plays one clip of the Animation on the same object.
struct AnimatorState {
    std::string name;
    /// The clip's name; empty takes the state's name.
    std::string clip;
    /// Playback speed of the clip while in this state.
    float speed = 1;
    void Bind(FieldVisitor& visitor);
};

/// Holds when the parameter has this value.
struct AnimatorCondition {
    std::string parameter;
    bool value = true;
    void Bind(FieldVisitor& visitor);
};

/// Moves from one state (or from any other state) to another once all its conditions hold,
/// cross-fading the clips.
struct AnimatorTransition {
    /// The state it leaves; empty or "*" for any state but the target.
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    /// Cross-fade seconds of game time; 0 switches at once.
    float duration = 0.25f;
    /// With hasExitTime it waits until the state's clip is this far through (normalised time).
    bool hasExitTime = false;
    float exitTime = 1;
    void Bind(FieldVisitor& visitor);
};

/// The state machine: each frame (before the clip players step) it takes the first transition
/// whose conditions hold — those from any state first, then those from the current state, in
/// their order — and cross-fades the Animation on its object to the new state's clip.
class Animator final : public Component {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    /// The state entered first; empty takes the first state.
    std::string defaultState;
    /// For reading: the state it is in (empty before its first step).
    std::string currentState;

    void Bind(Binder& binder) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Sets a parameter; transitions see it in this frame's step. An unknown name is logged and ignored.
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    /// Goes to a state at once (no cross-fade), whatever the transitions say.
    void Play(const std::string& stateName);
    bool IsInState(const std::string& stateName) const { return currentState == stateName; }

    /// Enters the default state on the first call, then takes at most one transition.
    /// The animation system calls it once a frame.
    void Step();

private:
    int StateIndex(const std::string& name) const;
    int ParameterIndex(const std::string& name) const;
    void CheckNames();
    Animation* Player();
    void Enter(int state, float fadeLength);
    bool Holds(const AnimatorTransition& transition) const;
    bool ExitTimeReached(const AnimatorTransition& transition);

    int current_ = -1;
    bool checked_ = false;
    bool reportedPlayer_ = false;
    std::vector<std::string> reported_;
};

} // namespace Platform
