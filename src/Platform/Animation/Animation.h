#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Animation/AnimationClip.h"
#include "Platform/Animation/AnimationState.h"
#include "Platform/Core/Component.h"

namespace Platform {

/// The clip player: plays its clips by name on its object and the children they name, in game
/// time (a time scale of 0 freezes it). Each frame, after the per-frame calls and routines and
/// before the late per-frame calls, the playing clips advance, their poses are blended by weight
/// and layer and written to the transforms, and then the clips' events that were passed fire.
class Animation final : public Component {
public:
    std::vector<AnimationClip> clips;
    /// The default clip: what Play() and playAutomatically play.
    std::string clip;
    /// Plays the default clip when the component is enabled.
    bool playAutomatically = true;
    /// For clips whose own wrap mode is Default.
    WrapMode wrapMode = WrapMode::Default;
    /// For reading: the clip last started by Play or CrossFade while it plays; empty once it stops.
    std::string playingClip;

    Animation();
    ~Animation() override;

    void Bind(Binder& binder) override;
    std::string CheckData() const override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Plays the clip at full weight at once, stopping the others of its layer. A clip that is
    /// already playing goes on from where it is (Rewind first to restart it). False when there
    /// is no clip of that name.
    bool Play(const std::string& name);
    bool Play();
    /// Fades the clip in to full weight and the others of its layer out (stopping them at 0),
    /// over fadeLength seconds of game time.
    void CrossFade(const std::string& name, float fadeLength = 0.3f);
    /// Fades the clip's weight towards targetWeight over fadeLength, leaving the others alone.
    void Blend(const std::string& name, float targetWeight = 1, float fadeLength = 0.3f);
    /// Stops the clip and rewinds it; Stop() stops every clip. The pose stays as it was.
    void Stop(const std::string& name);
    void Stop();
    /// Back to time 0, playing or not; Rewind() rewinds every clip.
    void Rewind(const std::string& name);
    void Rewind();
    bool IsPlaying(const std::string& name);
    /// Any clip playing.
    bool isPlaying();

    /// The playing state of a clip, or nullptr when there is no clip of that name.
    AnimationState* GetState(const std::string& name);
    /// Every clip's state, in the order of the clips.
    const std::vector<std::unique_ptr<AnimationState>>& states();
    /// Sets wrapMode and the wrap mode of every clip's state.
    void SetWrapMode(WrapMode mode);
    /// Adds a clip (for clips made in code); a clip of the same name is replaced.
    void AddClip(AnimationClip added);
    void SetSpeed(const std::string& name, float speed);
    void SetNormalizedTime(const std::string& name, float normalized);

    /// Advances the playing clips by deltaTime game seconds, applies the pose and fires the
    /// events passed. The animation system calls it once a frame.
    void Step(float deltaTime);
    /// Applies the pose of the playing clips at their current times, without advancing them.
    void Sample();

private:
    struct Channel;
    struct Target;
    struct FieldTarget;
    struct PendingEvent {
        std::size_t clip;
        std::size_t event;
    };

    void SyncStates();
    void Prepare(AnimationState& state);
    AnimationState* Find(const std::string& name);
    void ReportMissing(const std::string& name);
    int TargetFor(const std::string& path);
    int FieldTargetFor(const FieldCurve& curve);
    bool Resolve(Target& target);
    bool Resolve(FieldTarget& target);
    void StopState(AnimationState& state);

    void Advance(AnimationState& state, float deltaTime);
    /// Moves a fading weight; true when the state has faded out and should stop.
    static bool UpdateFade(AnimationState& state, float deltaTime);
    void CollectEvents(const AnimationState& state, double from, double to, bool includeStart);
    static void WrapTime(AnimationState& state);
    void ApplyPose();
    void AccumulateLayer(const std::vector<AnimationState*>& layer);
    void Write(Target& target);
    void FireEvents();

    std::vector<std::unique_ptr<AnimationState>> states_;
    std::vector<Target> targets_;
    std::vector<FieldTarget> fieldTargets_;
    std::vector<PendingEvent> pending_;
    std::vector<AnimationState*> playing_, layer_;  // kept to spare an allocation per frame
    std::vector<std::string> reported_;  // missing clip names already logged
};

} // namespace Platform
