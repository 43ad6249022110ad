#pragma once
#include <cstddef>
#include <vector>

#include "Platform/Core/EngineSystem.h"

namespace Platform {

class Animation;
class Animator;

/// Steps every enabled animator and clip player once a frame, after the per-frame calls and
/// routines (so what they asked for shows this frame) and before the late per-frame calls (so
/// those see the new pose). Get it with Engine::Current().System<AnimationSystem>().
class AnimationSystem final : public EngineSystem {
public:
    void Add(Animation& animation);
    void Remove(Animation& animation);
    void Add(Animator& animator);
    void Remove(Animator& animator);

    /// The animators choose their states first, then the players advance by the game frame step.
    void AfterUpdate() override;

    std::size_t AnimationCount() const;

private:
    template <class T>
    static void Compact(std::vector<T*>& list);

    std::vector<Animation*> animations_;
    std::vector<Animator*> animators_;
    bool stepping_ = false;  // removals during a step leave holes, filled afterwards
};

} // namespace Platform
