#include "Platform/Animation/Animator.h"

#include <algorithm>

#include "Platform/Animation/Animation.h"
#include "Platform/Animation/AnimationSystem.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"

namespace Platform {

SNIPER_COMPONENT(Animator);

namespace {
bool FromAnyState(const AnimatorTransition& transition) {
    return transition.from.empty() || transition.from == "*";
}
} // namespace

void AnimatorParameter::Bind(FieldVisitor& visitor) { Binder(visitor).Field("name", name).Field("value", value); }

void AnimatorState::Bind(FieldVisitor& visitor) {
    Binder(visitor).Field("name", name).Field("clip", clip).Field("speed", speed);
}

void AnimatorCondition::Bind(FieldVisitor& visitor) {
    Binder(visitor).Field("parameter", parameter).Field("value", value);
}

void AnimatorTransition::Bind(FieldVisitor& visitor) {
    Binder(visitor)
        .Field("from", from)
        .Field("to", to)
        .Field("conditions", conditions)
        .Field("duration", duration)
        .Field("hasExitTime", hasExitTime)
        .Field("exitTime", exitTime);
}

void Animator::Bind(Binder& binder) {
    binder.Field("parameters", parameters)
        .Field("states", states)
        .Field("transitions", transitions)
        .Field("defaultState", defaultState)
        .Field("currentState", currentState)
        .Operation("SetBool", this, &Animator::SetBool)
        .Operation("Play", this, &Animator::Play);
}

void Animator::OnEnable() { Engine::Current().System<AnimationSystem>().Add(*this); }

void Animator::OnDisable() { Engine::Current().System<AnimationSystem>().Remove(*this); }

int Animator::StateIndex(const std::string& name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int Animator::ParameterIndex(const std::string& name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animator::SetBool(const std::string& name, bool value) {
    const int index = ParameterIndex(name);
    if (index >= 0) {
        parameters[index].value = value;
        return;
    }
    if (std::find(reported_.begin(), reported_.end(), name) != reported_.end()) return;
    reported_.push_back(name);
    Log::Write("Animator " + gameObject().Path() + ": no parameter '" + name + "'");
}

bool Animator::GetBool(const std::string& name) const {
    const int index = ParameterIndex(name);
    return index >= 0 && parameters[index].value;
}

void Animator::Play(const std::string& stateName) {
    const int index = StateIndex(stateName);
    if (index < 0) {
        Log::Write("Animator " + gameObject().Path() + ": no state '" + stateName + "'");
        return;
    }
    Enter(index, 0);
}

Animation* Animator::Player() {
    Animation* player = GetComponent<Animation>();
    if (!player && !reportedPlayer_) {
        reportedPlayer_ = true;
        Log::Write("Animator " + gameObject().Path() + ": no Animation on the object to play its states");
    }
    return player;
}

void Animator::Enter(int state, float fadeLength) {
    current_ = state;
    currentState = states[state].name;
    Animation* player = Player();
    if (!player) return;
    const AnimatorState& entered = states[state];
    const std::string& clip = entered.clip.empty() ? entered.name : entered.clip;
    if (fadeLength > 0) player->CrossFade(clip, fadeLength);
    else player->Play(clip);
    if (AnimationState* playing = player->GetState(clip)) playing->speed = entered.speed;
}

/// Logs, once, the names in the data that lead nowhere: they are a designer's typing errors.
void Animator::CheckNames() {
    checked_ = true;
    const std::string where = "Animator " + gameObject().Path() + ": ";
    if (!defaultState.empty() && StateIndex(defaultState) < 0)
        Log::Write(where + "no default state '" + defaultState + "'");
    for (const AnimatorTransition& transition : transitions) {
        if (!FromAnyState(transition) && StateIndex(transition.from) < 0)
            Log::Write(where + "a transition leaves the unknown state '" + transition.from + "'");
        if (StateIndex(transition.to) < 0)
            Log::Write(where + "a transition goes to the unknown state '" + transition.to + "'");
        for (const AnimatorCondition& condition : transition.conditions)
            if (ParameterIndex(condition.parameter) < 0)
                Log::Write(where + "a transition tests the unknown parameter '" + condition.parameter + "'");
    }
}

bool Animator::Holds(const AnimatorTransition& transition) const {
    return std::all_of(transition.conditions.begin(), transition.conditions.end(),
                       [&](const AnimatorCondition& condition) {
                           return ParameterIndex(condition.parameter) >= 0 &&
                                  GetBool(condition.parameter) == condition.value;
                       });
}

bool Animator::ExitTimeReached(const AnimatorTransition& transition) {
    if (!transition.hasExitTime) return true;
    Animation* player = Player();
    if (!player || current_ < 0) return true;
    const AnimatorState& state = states[current_];
    const AnimationState* playing = player->GetState(state.clip.empty() ? state.name : state.clip);
    // A clip that has ended (a Once clip stops at its end) is through.
    return !playing || !playing->enabled || playing->normalizedTime() >= transition.exitTime;
}

void Animator::Step() {
    if (!checked_) CheckNames();
    if (states.empty()) return;
    if (current_ < 0 || static_cast<std::size_t>(current_) >= states.size()) {
        const int first = defaultState.empty() ? 0 : StateIndex(defaultState);
        Enter(first < 0 ? 0 : first, 0);
    }
    const std::string& now = states[current_].name;
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransition& transition : transitions) {
            const bool fromAny = FromAnyState(transition);
            if (pass == 0 ? !fromAny : fromAny || transition.from != now) continue;
            if (fromAny && transition.to == now) continue;
            const int target = StateIndex(transition.to);
            if (target < 0 || !Holds(transition) || !ExitTimeReached(transition)) continue;
            Enter(target, transition.duration);
            return;
        }
    }
}

} // namespace Platform
