#pragma once
#include <vector>

#include "Platform/Animation/Tween.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Routine.h"
#include "Platform/UI/Image.h"

/// The live backdrop behind a menu: a camera tours its viewpoints for ever, cutting between them
/// behind a fading cover and slowly widening its view at each stop; on request an animal plays a
/// short random action before walking on. Every wait is on real time, so a paused game still tours.
class LiveEnemiesController final : public Platform::Component {
public:
    /// The touring camera.
    Platform::Ref<Platform::GameObject> MM_Camera;
    /// The viewpoints, in tour order.
    std::vector<Platform::Ref<Platform::GameObject>> Cameras;
    /// Full-screen cover whose opacity hides the cuts.
    Platform::Ref<Platform::Image> Bg;
    /// A screen that, while active, shows in place of the backdrop (the rifle store's showroom): the
    /// cover draws over every camera, so the cuts made meanwhile stay uncovered instead of blacking it out.
    Platform::Ref<Platform::GameObject> screenInFront;

    static constexpr float fadeSeconds = 0.25f;
    static constexpr float startFieldOfView = 65;
    static constexpr float endFieldOfView = 85;
    static constexpr float widenSeconds = 4.5f;
    static constexpr float minStay = 2.7f;
    static constexpr float maxStay = 5.5f;
    static constexpr float cutSeconds = 0.1f;
    static constexpr float settleSeconds = 0.15f;

    /// Starts the random action routine on an animal with the clips "Attack", "Eating",
    /// "Hit_Front" and "Walk". Each call runs on its own.
    void AnimationHandler(Platform::GameObject* Animal);

    /// The viewpoint the tour goes to next.
    int NextViewpoint() const { return next_; }

    void Bind(Platform::Binder& binder) override;
    void Start() override;

private:
    Platform::Routine Tour();
    Platform::Routine AnimalAction(Platform::Ref<Platform::GameObject> animal);
    void RevealAndWiden();
    bool ScreenInFrontShown() const;
    void FadeCover(float alpha);
    void CutTo(Platform::GameObject& viewpoint);

    int next_ = 0;
    Platform::Tween widening_;
};
