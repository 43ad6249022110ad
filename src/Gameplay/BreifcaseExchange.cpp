#include "Gameplay/BreifcaseExchange.h"

#include "Platform/Core/Log.h"
#include "Platform/Navigation/PathMover.h"

using S = CharacterAnimEnum;

SNIPER_COMPONENT(BreifcaseExchange);

namespace {
constexpr const char* exchangeRoutine = "Exchange";
/// Seconds between the swap and walking on.
constexpr float afterSwapSeconds = 2;
} // namespace

void BreifcaseExchange::Bind(Platform::Binder& binder) {
    binder("characterBehav", characterBehav)("briefCase", briefCase)(
        "talkingTime", talkingTime, Platform::Range::AtLeast(0));
    binder.Operation("StopForBriefcaseExchanging", this, &BreifcaseExchange::StopForBriefcaseExchanging);
}

void BreifcaseExchange::Start() { characterBehav = GetComponent<CharacterBehaviour>(); }

void BreifcaseExchange::OnEnable() {
    alertConnection_ = CharacterBehaviour::OnCharacterAlert.Add([this](Platform::GameObject*) { OnAnyAlert(); });
}

void BreifcaseExchange::OnDisable() { CharacterBehaviour::OnCharacterAlert.Remove(alertConnection_); }

bool BreifcaseExchange::CarriesTheCase() const {
    const Platform::GameObject* briefcase = briefCase.Get();
    return briefcase && briefcase->activeSelf();
}

void BreifcaseExchange::StopForBriefcaseExchanging() {
    StopRoutine(exchangeRoutine);
    StartRoutine(Exchange(), exchangeRoutine);
}

Platform::Routine BreifcaseExchange::Exchange() {
    CharacterBehaviour* walker = characterBehav.Get();
    if (!walker) walker = GetComponent<CharacterBehaviour>();  // a route event may come before Start
    if (!walker) co_return;
    exchanging_ = true;
    if (Platform::PathMover* mover = walker->_spMove.Get()) mover->Pause();
    walker->playAnimation(CarriesTheCase() ? S::Suitcase_idle : S::unarmed_idle_01);
    co_await Platform::WaitForSeconds(static_cast<float>(talkingTime));
    if (Platform::GameObject* briefcase = briefCase.Get()) briefcase->SetActive(!briefcase->activeSelf());
    co_await Platform::WaitForSeconds(afterSwapSeconds);
    Platform::Log::Write("Resume Walk Finished");
    WalkOn();
}

void BreifcaseExchange::WalkOn() {
    exchanging_ = false;
    CharacterBehaviour* walker = characterBehav.Get();
    if (!walker) return;
    if (Platform::PathMover* mover = walker->_spMove.Get()) mover->Resume();
    walker->playAnimation(CarriesTheCase() ? S::Suitcase_walk : S::walking_inPlace);
}

void BreifcaseExchange::OnAnyAlert() {
    Platform::Log::Write("Alert");
    StopRoutine(exchangeRoutine);
    CharacterBehaviour* walker = characterBehav.Get();
    if (!walker) return;
    // A walker caught mid-talk walks on with his walk, not sliding in his standing pose.
    if (exchanging_ && !walker->isDead) {
        WalkOn();
        return;
    }
    if (Platform::PathMover* mover = walker->_spMove.Get()) mover->Resume();
}
