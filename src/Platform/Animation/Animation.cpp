#include "Platform/Animation/Animation.h"

#include <algorithm>
#include <cmath>

#include "Platform/Animation/AnimationSystem.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"

namespace Platform {

SNIPER_COMPONENT(Animation);

/// One animated value's blend in the current frame: layers take their weight from the top down,
/// and what no layer takes is left to the value the object had before it was first animated.
struct Animation::Channel {
    float layerWeight = 0;  // sum of the weights in the layer being blended
    float remaining = 1;    // weight not yet taken by higher layers
    Vector4 sum{0, 0, 0, 0};

    bool touched() const { return remaining < 1; }
    /// Share of a state's weight that the current layer may still have.
    float Factor() const { return layerWeight > 0 ? std::min(layerWeight, remaining) / layerWeight : 0; }
    void Add(const Vector4& value, float weight) { sum += value * (weight * Factor()); }
    /// The blend, with the weight no layer took given to the rest value.
    Vector4 Blended(const Vector4& rest) const { return sum + rest * remaining; }
    void EndLayer() {
        remaining -= std::min(layerWeight, remaining);
        layerWeight = 0;
    }
    void Reset() { *this = Channel{}; }
};

struct Animation::Target {
    std::string path;
    Ref<Transform> transform;
    bool resolved = false;
    bool reported = false;
    Vector3 restPosition{0, 0, 0};
    Quaternion restRotation{1, 0, 0, 0};
    Vector3 restScale{1, 1, 1};
    Channel position, rotation, scale;
};

struct Animation::FieldTarget {
    std::string path, component, field;
    Ref<Component> owner;
    float* value = nullptr;
    bool resolved = false;
    bool reported = false;
    float rest = 0;
    Channel channel;
};

namespace {
/// Finds a bound float field by name.
class FloatFieldFinder final : public FieldVisitor {
public:
    explicit FloatFieldFinder(std::string_view name) : name_(name) {}
    void Field(std::string_view name, float& value) override {
        if (!found && name == name_) found = &value;
    }
    bool Done() const override { return found != nullptr; }
    float* found = nullptr;

private:
    std::string_view name_;
};

Vector4 AsVector(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Vector4 AsVector(const Vector3& v) { return {v.x, v.y, v.z, 0}; }

/// Quaternions are summed on the same side as the rest rotation, so that q and -q add up.
Vector4 Aligned(const Quaternion& q, const Quaternion& reference) {
    const Vector4 v = AsVector(q);
    return glm::dot(v, AsVector(reference)) < 0 ? -v : v;
}

double PositiveModulo(double value, double period) {
    const double m = std::fmod(value, period);
    return m < 0 ? m + period : m;
}

bool Within(double u, double lo, double hi, bool closedLo, bool closedHi) {
    return (closedLo ? u >= lo : u > lo) && (closedHi ? u <= hi : u < hi);
}

constexpr std::size_t maxEventsPerStep = 1000;  // a tiny looping clip at a huge speed cannot flood a frame
} // namespace

float AnimationState::normalizedTime() const { return length_ > 0 ? static_cast<float>(time / length_) : 0.0f; }

void AnimationState::SetNormalizedTime(float normalized) { time = static_cast<double>(normalized) * length_; }

Animation::Animation() = default;
Animation::~Animation() = default;

void Animation::Bind(Binder& binder) {
    binder.Field("clips", clips)
        .Field("clip", clip)
        .Field("playAutomatically", playAutomatically)
        .Field("wrapMode", wrapMode)
        .Field("playingClip", playingClip)
        .Operation("Play", this, static_cast<bool (Animation::*)(const std::string&)>(&Animation::Play))
        .Operation("PlayDefault", this, static_cast<bool (Animation::*)()>(&Animation::Play))
        .Operation("CrossFade", this, &Animation::CrossFade)
        .Operation("Blend", this, &Animation::Blend)
        .Operation("Stop", this, static_cast<void (Animation::*)()>(&Animation::Stop))
        .Operation("StopClip", this, static_cast<void (Animation::*)(const std::string&)>(&Animation::Stop))
        .Operation("Rewind", this, static_cast<void (Animation::*)()>(&Animation::Rewind))
        .Operation("RewindClip", this, static_cast<void (Animation::*)(const std::string&)>(&Animation::Rewind))
        .Operation("SetSpeed", this, &Animation::SetSpeed)
        .Operation("SetNormalizedTime", this, &Animation::SetNormalizedTime);
}

// A default clip that is none of the clips would leave the object still without a word.
std::string Animation::CheckData() const {
    if (clip.empty()) return {};
    std::string names;
    for (const AnimationClip& each : clips) {
        if (each.name == clip) return {};
        names += (names.empty() ? "" : ", ") + each.name;
    }
    return "clip: no clip '" + clip + "' among the clips (" + (names.empty() ? "none" : names) + ")";
}

void Animation::Awake() { SyncStates(); }

void Animation::OnEnable() {
    Engine::Current().System<AnimationSystem>().Add(*this);
    if (playAutomatically && !clip.empty()) Play(clip);
}

void Animation::OnDisable() {
    Engine::Current().System<AnimationSystem>().Remove(*this);
}

// ---- states ----

void Animation::SyncStates() {
    if (states_.size() == clips.size()) return;
    if (states_.size() > clips.size()) states_.clear();  // clips were replaced: start over
    for (std::size_t i = states_.size(); i < clips.size(); ++i) {
        auto state = std::make_unique<AnimationState>();
        state->clip_ = i;
        Prepare(*state);
        states_.push_back(std::move(state));
    }
}

void Animation::Prepare(AnimationState& state) {
    AnimationClip& source = clips[state.clip_];
    source.SortKeys();
    state.name_ = source.name;
    state.length_ = source.Length();
    state.wrapMode = source.wrapMode != WrapMode::Default ? source.wrapMode
                     : wrapMode != WrapMode::Default    ? wrapMode
                                                        : WrapMode::Once;
    state.curveTargets_.clear();
    for (const TransformCurve& curve : source.curves) state.curveTargets_.push_back(TargetFor(curve.path));
    state.fieldTargets_.clear();
    for (const FieldCurve& curve : source.fieldCurves) state.fieldTargets_.push_back(FieldTargetFor(curve));
}

AnimationState* Animation::Find(const std::string& name) {
    SyncStates();
    for (auto& state : states_)
        if (state->name_ == name) return state.get();
    return nullptr;
}

AnimationState* Animation::GetState(const std::string& name) { return Find(name); }

const std::vector<std::unique_ptr<AnimationState>>& Animation::states() {
    SyncStates();
    return states_;
}

void Animation::ReportMissing(const std::string& name) {
    if (std::find(reported_.begin(), reported_.end(), name) != reported_.end()) return;
    reported_.push_back(name);
    Log::Write("Animation " + gameObject().Path() + ": no clip '" + name + "'");
}

void Animation::AddClip(AnimationClip added) {
    SyncStates();
    for (std::size_t i = 0; i < clips.size(); ++i) {
        if (clips[i].name != added.name) continue;
        clips[i] = std::move(added);
        Prepare(*states_[i]);
        return;
    }
    clips.push_back(std::move(added));
    SyncStates();
}

void Animation::SetWrapMode(WrapMode mode) {
    wrapMode = mode;
    for (auto& state : states()) state->wrapMode = mode == WrapMode::Default ? WrapMode::Once : mode;
}

// ---- playing ----

bool Animation::Play(const std::string& name) {
    AnimationState* target = Find(name);
    if (!target) {
        ReportMissing(name);
        return false;
    }
    for (auto& state : states_)
        if (state.get() != target && state->layer == target->layer) StopState(*state);
    target->enabled = true;
    target->weight = 1;
    target->fading_ = false;
    target->stopWhenFaded_ = false;
    playingClip = name;
    return true;
}

bool Animation::Play() { return Play(clip); }

void Animation::CrossFade(const std::string& name, float fadeLength) {
    AnimationState* target = Find(name);
    if (!target) {
        ReportMissing(name);
        return;
    }
    if (fadeLength <= 0) {
        Play(name);
        return;
    }
    for (auto& state : states_) {
        if (state.get() == target || state->layer != target->layer || !state->enabled) continue;
        state->fadeTarget_ = 0;
        state->fadeSpeed_ = 1.0f / fadeLength;
        state->fading_ = true;
        state->stopWhenFaded_ = true;
    }
    Blend(name, 1, fadeLength);
    playingClip = name;
}

void Animation::Blend(const std::string& name, float targetWeight, float fadeLength) {
    AnimationState* target = Find(name);
    if (!target) {
        ReportMissing(name);
        return;
    }
    if (!target->enabled) {
        target->enabled = true;
        target->weight = 0;
    }
    target->stopWhenFaded_ = false;
    if (fadeLength <= 0) {
        target->weight = targetWeight;
        target->fading_ = false;
        return;
    }
    target->fadeTarget_ = targetWeight;
    target->fadeSpeed_ = 1.0f / fadeLength;
    target->fading_ = target->weight != targetWeight;
}

void Animation::StopState(AnimationState& state) {
    state.restarted_ = true;  // played again, it starts afresh (its events at time 0 fire)
    state.enabled = false;
    state.time = 0;
    state.weight = 0;
    state.fading_ = false;
    state.stopWhenFaded_ = false;
    if (playingClip == state.name_) playingClip.clear();
}

void Animation::Stop(const std::string& name) {
    if (AnimationState* state = Find(name)) StopState(*state);
}

void Animation::Stop() {
    for (auto& state : states()) StopState(*state);
}

void Animation::Rewind(const std::string& name) {
    if (AnimationState* state = Find(name)) {
        state->time = 0;
        state->restarted_ = true;
    }
}

void Animation::Rewind() {
    for (auto& state : states()) {
        state->time = 0;
        state->restarted_ = true;
    }
}

bool Animation::IsPlaying(const std::string& name) {
    const AnimationState* state = Find(name);
    return state && state->enabled;
}

bool Animation::isPlaying() {
    const auto& all = states();
    return std::any_of(all.begin(), all.end(), [](const auto& state) { return state->enabled; });
}

void Animation::SetSpeed(const std::string& name, float speed) {
    if (AnimationState* state = Find(name)) state->speed = speed;
    else ReportMissing(name);
}

void Animation::SetNormalizedTime(const std::string& name, float normalized) {
    if (AnimationState* state = Find(name)) state->SetNormalizedTime(normalized);
    else ReportMissing(name);
}

// ---- stepping ----

void Animation::Step(float deltaTime) {
    SyncStates();
    pending_.clear();
    bool any = false;
    for (auto& state : states_) {
        if (!state->enabled) {
            state->wasEnabled_ = false;
            continue;
        }
        Advance(*state, deltaTime);
        any = any || state->enabled;
    }
    if (!any && pending_.empty()) return;
    ApplyPose();
    for (auto& state : states_)
        if (state->finished_) StopState(*state);
    FireEvents();
}

void Animation::Sample() {
    SyncStates();
    for (auto& state : states_)
        if (state->enabled) WrapTime(*state);
    ApplyPose();
    for (auto& state : states_) state->finished_ = false;
}

void Animation::Advance(AnimationState& state, float deltaTime) {
    const bool starting = !state.wasEnabled_ || state.restarted_;
    state.wasEnabled_ = true;
    state.restarted_ = false;
    const double from = state.time;
    state.time += static_cast<double>(deltaTime) * state.speed;
    if (UpdateFade(state, deltaTime)) {
        StopState(state);
        return;
    }
    CollectEvents(state, from, state.time, starting);
    WrapTime(state);
}

bool Animation::UpdateFade(AnimationState& state, float deltaTime) {
    if (!state.fading_) return false;
    state.weight = Mathf::MoveTowards(state.weight, state.fadeTarget_, state.fadeSpeed_ * deltaTime);
    if (state.weight != state.fadeTarget_) return false;
    state.fading_ = false;
    return state.stopWhenFaded_ && state.weight <= 0;
}

/// Sets where this step samples the clip; a Once clip past its end samples the end and finishes.
void Animation::WrapTime(AnimationState& state) {
    const double length = state.length_;
    const double time = state.time;
    state.finished_ = false;
    double sample = 0;
    switch (state.wrapMode) {
        case WrapMode::Loop:
            sample = length > 0 ? PositiveModulo(time, length) : 0;
            break;
        case WrapMode::PingPong: {
            if (length <= 0) break;
            const double m = PositiveModulo(time, 2 * length);
            sample = m <= length ? m : 2 * length - m;
            break;
        }
        case WrapMode::ClampForever:
            sample = std::clamp(time, 0.0, length);
            break;
        case WrapMode::Default:
        case WrapMode::Once:
            sample = std::clamp(time, 0.0, length);
            state.finished_ = state.speed < 0 ? time <= 0 : time >= length;
            break;
    }
    state.sampleTime_ = static_cast<float>(sample);
}

/// Queues the events whose time the state passed going from `from` to `to` (unwrapped times).
void Animation::CollectEvents(const AnimationState& state, double from, double to, bool includeStart) {
    const std::vector<AnimationEvent>& events = clips[state.clip_].events;
    if (events.empty()) return;
    const bool backwards = to < from;
    const double lo = std::min(from, to), hi = std::max(from, to);
    // The start point counts only when the clip starts there; otherwise it was passed last step.
    const bool closedLo = backwards || includeStart;
    const bool closedHi = !backwards || includeStart;
    const double length = state.length_;

    struct Hit {
        double at;
        std::size_t event;
    };
    std::vector<Hit> hits;
    auto consider = [&](double at, std::size_t event) {
        if (hits.size() < maxEventsPerStep && Within(at, lo, hi, closedLo, closedHi)) hits.push_back({at, event});
    };
    const bool loops = state.wrapMode == WrapMode::Loop || state.wrapMode == WrapMode::PingPong;
    if (!loops || length <= 0) {
        for (std::size_t e = 0; e < events.size(); ++e) consider(events[e].time, e);
    } else {
        // Each pass of a loop (each way of a ping-pong) meets every event once.
        const bool ping = state.wrapMode == WrapMode::PingPong;
        const double period = ping ? 2 * length : length;
        const double first = std::floor(lo / period), last = std::floor(hi / period);
        for (double k = first; k <= last && hits.size() < maxEventsPerStep; ++k) {
            for (std::size_t e = 0; e < events.size(); ++e) {
                const double t = std::clamp(static_cast<double>(events[e].time), 0.0, length);
                consider(k * period + t, e);
                // The way back meets it too, except at the turns, which both ways share.
                if (ping && t > 0 && t < length) consider(k * period + 2 * length - t, e);
            }
        }
    }
    std::stable_sort(hits.begin(), hits.end(), [&](const Hit& a, const Hit& b) {
        return backwards ? a.at > b.at : a.at < b.at;
    });
    for (const Hit& hit : hits) pending_.push_back({state.clip_, hit.event});
}

void Animation::FireEvents() {
    // Taken out first: a call may play, stop or add clips on this player, and step it again.
    const std::vector<PendingEvent> due = std::move(pending_);
    pending_.clear();
    for (const PendingEvent& pending : due) {
        if (pending.clip >= clips.size() || pending.event >= clips[pending.clip].events.size()) continue;
        clips[pending.clip].events[pending.event].event.Invoke();
    }
}

// ---- targets ----

int Animation::TargetFor(const std::string& path) {
    for (std::size_t i = 0; i < targets_.size(); ++i)
        if (targets_[i].path == path) return static_cast<int>(i);
    Target target;
    target.path = path;
    targets_.push_back(std::move(target));
    return static_cast<int>(targets_.size() - 1);
}

int Animation::FieldTargetFor(const FieldCurve& curve) {
    for (std::size_t i = 0; i < fieldTargets_.size(); ++i) {
        const FieldTarget& t = fieldTargets_[i];
        if (t.path == curve.path && t.component == curve.component && t.field == curve.field)
            return static_cast<int>(i);
    }
    FieldTarget target;
    target.path = curve.path;
    target.component = curve.component;
    target.field = curve.field;
    fieldTargets_.push_back(std::move(target));
    return static_cast<int>(fieldTargets_.size() - 1);
}

bool Animation::Resolve(Target& target) {
    if (target.resolved && target.transform) return true;
    Transform* found = target.path.empty() ? &transform() : transform().Find(target.path);
    if (!found) {
        if (!target.reported)
            Log::Write("Animation " + gameObject().Path() + ": no child '" + target.path + "' to animate");
        target.reported = true;
        return false;
    }
    // What the object had before any clip moved it is the pose that unclaimed weight goes to.
    target.transform = found;
    target.resolved = true;
    target.restPosition = found->localPosition();
    target.restRotation = found->localRotation();
    target.restScale = found->localScale();
    return true;
}

bool Animation::Resolve(FieldTarget& target) {
    if (target.resolved && target.owner) return true;
    target.resolved = false;
    Transform* at = target.path.empty() ? &transform() : transform().Find(target.path);
    Component* owner = at ? at->gameObject().GetComponent(target.component) : nullptr;
    float* value = nullptr;
    if (owner) {
        FloatFieldFinder finder(target.field);
        Binder binder(finder);
        owner->Bind(binder);
        value = finder.found;
    }
    if (!value) {
        if (!target.reported)
            Log::Write("Animation " + gameObject().Path() + ": no float field " + target.component + "." +
                       target.field + " at '" + target.path + "' to animate");
        target.reported = true;
        return false;
    }
    target.owner = owner;
    target.value = value;
    target.resolved = true;
    target.rest = *value;
    return true;
}

// ---- pose ----

void Animation::ApplyPose() {
    std::vector<AnimationState*>& playing = playing_;
    playing.clear();
    for (auto& state : states_)
        if (state->enabled && state->weight > 0) playing.push_back(state.get());
    if (playing.empty()) return;
    // Highest layer first, in state order within a layer. An insertion sort: a handful of states
    // at most, and unlike std::stable_sort it takes no scratch buffer from the heap every frame.
    for (std::size_t i = 1; i < playing.size(); ++i)
        for (std::size_t j = i; j > 0 && playing[j - 1]->layer < playing[j]->layer; --j) std::swap(playing[j - 1], playing[j]);

    for (Target& target : targets_) {
        target.position.Reset();
        target.rotation.Reset();
        target.scale.Reset();
    }
    for (FieldTarget& target : fieldTargets_) target.channel.Reset();

    std::vector<AnimationState*>& layer = layer_;
    for (std::size_t i = 0; i < playing.size();) {
        layer.clear();
        const int number = playing[i]->layer;
        while (i < playing.size() && playing[i]->layer == number) layer.push_back(playing[i++]);
        AccumulateLayer(layer);
    }

    for (Target& target : targets_) Write(target);
    for (FieldTarget& target : fieldTargets_)
        if (target.channel.touched() && target.owner) *target.value = target.channel.Blended({target.rest, 0, 0, 0}).x;
}

void Animation::Write(Target& target) {
    Transform* transform = target.transform.Get();
    if (!transform) return;
    if (target.position.touched())
        transform->SetLocalPosition(Vector3(target.position.Blended(AsVector(target.restPosition))));
    if (target.rotation.touched()) {
        const Vector4 sum = target.rotation.Blended(AsVector(target.restRotation));
        const float size = glm::length(sum);
        if (size > 1e-6f) transform->SetLocalRotation(Quaternion(sum.w, sum.x, sum.y, sum.z) / size);
    }
    if (target.scale.touched()) transform->SetLocalScale(Vector3(target.scale.Blended(AsVector(target.restScale))));
}

/// Blends one layer's states into the channels: the weights first (to share out what the layer
/// may still take), then the samples.
void Animation::AccumulateLayer(const std::vector<AnimationState*>& layer) {
    for (AnimationState* state : layer) {
        const AnimationClip& source = clips[state->clip_];
        for (std::size_t c = 0; c < source.curves.size(); ++c) {
            const int index = state->curveTargets_[c];
            if (index < 0 || !Resolve(targets_[index])) continue;
            Target& target = targets_[index];
            const TransformCurve& curve = source.curves[c];
            if (!curve.position.empty()) target.position.layerWeight += state->weight;
            if (!curve.rotation.empty()) target.rotation.layerWeight += state->weight;
            if (!curve.scale.empty()) target.scale.layerWeight += state->weight;
        }
        for (std::size_t c = 0; c < source.fieldCurves.size(); ++c) {
            const int index = state->fieldTargets_[c];
            if (index < 0 || !Resolve(fieldTargets_[index])) continue;
            if (!source.fieldCurves[c].keys.empty()) fieldTargets_[index].channel.layerWeight += state->weight;
        }
    }
    for (AnimationState* state : layer) {
        const AnimationClip& source = clips[state->clip_];
        const float time = state->sampleTime_;
        for (std::size_t c = 0; c < source.curves.size(); ++c) {
            const int index = state->curveTargets_[c];
            if (index < 0 || !targets_[index].transform) continue;
            Target& target = targets_[index];
            const TransformCurve& curve = source.curves[c];
            if (!curve.position.empty())
                target.position.Add(AsVector(AnimationClip::Sample(curve.position, time)), state->weight);
            if (!curve.rotation.empty())
                target.rotation.Add(Aligned(AnimationClip::Sample(curve.rotation, time), target.restRotation),
                                    state->weight);
            if (!curve.scale.empty())
                target.scale.Add(AsVector(AnimationClip::Sample(curve.scale, time)), state->weight);
        }
        for (std::size_t c = 0; c < source.fieldCurves.size(); ++c) {
            const int index = state->fieldTargets_[c];
            if (index < 0 || !fieldTargets_[index].owner) continue;
            const FieldCurve& curve = source.fieldCurves[c];
            if (curve.keys.empty()) continue;
            fieldTargets_[index].channel.Add({AnimationClip::Sample(curve.keys, time), 0, 0, 0}, state->weight);
        }
    }
    for (Target& target : targets_) {
        target.position.EndLayer();
        target.rotation.EndLayer();
        target.scale.EndLayer();
    }
    for (FieldTarget& target : fieldTargets_) target.channel.EndLayer();
}

} // namespace Platform
