#include "Platform/Animation/AnimationSystem.h"

#include <algorithm>

#include "Platform/Animation/Animation.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Core/Time.h"

namespace Platform {

void AnimationSystem::Add(Animation& animation) {
    if (std::find(animations_.begin(), animations_.end(), &animation) == animations_.end())
        animations_.push_back(&animation);
}

void AnimationSystem::Remove(Animation& animation) {
    auto it = std::find(animations_.begin(), animations_.end(), &animation);
    if (it == animations_.end()) return;
    if (stepping_) *it = nullptr;
    else animations_.erase(it);
}

void AnimationSystem::Add(Animator& animator) {
    if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end())
        animators_.push_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
    auto it = std::find(animators_.begin(), animators_.end(), &animator);
    if (it == animators_.end()) return;
    if (stepping_) *it = nullptr;
    else animators_.erase(it);
}

void AnimationSystem::AfterUpdate() {
    const float step = Time::deltaTime();
    stepping_ = true;
    // By index: what an event enables joins the lists and is stepped from the next frame.
    const std::size_t animatorCount = animators_.size();
    for (std::size_t i = 0; i < animatorCount; ++i)
        if (Animator* animator = animators_[i]) animator->Step();
    const std::size_t animationCount = animations_.size();
    for (std::size_t i = 0; i < animationCount; ++i)
        if (Animation* animation = animations_[i]) animation->Step(step);
    stepping_ = false;
    Compact(animators_);
    Compact(animations_);
}

std::size_t AnimationSystem::AnimationCount() const {
    return static_cast<std::size_t>(std::count_if(animations_.begin(), animations_.end(),
                                                   [](const Animation* a) { return a != nullptr; }));
}

template <class T>
void AnimationSystem::Compact(std::vector<T*>& list) {
    std::erase(list, nullptr);
}

} // namespace Platform
