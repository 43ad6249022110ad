#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Routine.h"
#include "Targets/CharacterBehaviour.h"

/// One of two walkers who meet on their routes, stop, talk talkingTime seconds and swap the case:
/// the one who carries it hands it over, the other receives it. Any person's alarm sends every
/// walker on at once, the case where it is.
class BreifcaseExchange final : public Platform::Component {
public:
    /// The walker's behaviour on the same object (taken when the component starts).
    Platform::Ref<CharacterBehaviour> characterBehav;
    /// The case this walker carries while it is shown.
    Platform::Ref<Platform::GameObject> briefCase;
    int talkingTime = 10;

    /// A route event at the meeting point: the handover.
    void StopForBriefcaseExchanging();
    Platform::Routine Exchange();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Bind(Platform::Binder& binder) override;

private:
    Platform::Connection alertConnection_;
    bool exchanging_ = false;

    bool CarriesTheCase() const;
    void WalkOn();
    void OnAnyAlert();
};
