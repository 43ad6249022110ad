#include "Menus/Session/HeaderFooter.h"

#include <algorithm>
#include <string>

#include "Menus/Session/Constants.h"
#include "Menus/Session/GameConfig.h"
#include "Menus/Session/SoundManager.h"
#include "Platform/Animation/Tweens.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Preferences.h"
#include "Platform/Core/Transform.h"
#include "Platform/Services/Device.h"
#include "Platform/UI/Text.h"

using Platform::Preferences;
using SingleSceneTemplate::Constants;

SNIPER_COMPONENT(HeaderFooter);

namespace {

void Show(const Platform::Ref<Platform::Text>& text, int value) {
    if (Platform::Text* shown = text.Get()) shown->SetText(std::to_string(value));
}

} // namespace

HeaderFooter::~HeaderFooter() { Unregister(); }

void HeaderFooter::Bind(Platform::Binder& binder) {
    binder("coinsText", coinsText)("xpText", xpText)("settings", settings)("coinDialog", coinDialog)
        ("killsText", killsText)("totalCoins", totalCoins, Platform::Range::AtLeast(0))
        ("totalXPs", totalXPs, Platform::Range::AtLeast(0))("totalKills", totalKills, Platform::Range::AtLeast(0));
    binder.Operation("SetTotalCoins", this, &HeaderFooter::SetTotalCoins)
        .Operation("SetTotalXps", this, &HeaderFooter::SetTotalXps)
        .Operation("SetTotalKills", this, &HeaderFooter::SetTotalKills)
        .Operation("AddCoins", this, &HeaderFooter::AddCoins)
        .Operation("SettingsButtonClicked", this, &HeaderFooter::SettingsButtonClicked)
        .Operation("MoreCashButtonClicked", this, &HeaderFooter::MoreCashButtonClicked)
        .Operation("privacypolicy", this, &HeaderFooter::privacypolicy)
        .Operation("ButtonClick", this, &HeaderFooter::ButtonClick);
}

// ---- registration and the totals ----

void HeaderFooter::OnEnable() {
    if (!Instance) Instance = this;
    enabledHeaders.push_back(this);
    SetTotalCoins(Preferences::GetInt(Constants::coins, 0));
    SetTotalXps(Preferences::GetInt(Constants::xp, 0));
    SetTotalKills(Preferences::GetInt(Constants::kills, 0));
}

void HeaderFooter::OnDestroy() {
    PayOutstanding(true);
    Unregister();
}

void HeaderFooter::Unregister() {
    if (Instance == this) Instance = nullptr;
    std::erase(enabledHeaders, this);
}

template <class Apply>
void HeaderFooter::ForEachShown(Apply apply) {
    apply(*this);
    for (HeaderFooter* other : enabledHeaders)
        if (other != this) apply(*other);
}

void HeaderFooter::SetTotalCoins(int value) {
    Preferences::SetInt(Constants::coins, value);
    Preferences::Save();
    ForEachShown([value](HeaderFooter& header) {
        header.totalCoins = value;
        Show(header.coinsText, value);
    });
}

void HeaderFooter::SetTotalXps(int value) {
    Preferences::SetInt(Constants::xp, value);
    Preferences::Save();
    ForEachShown([value](HeaderFooter& header) {
        header.totalXPs = value;
        Show(header.xpText, value);
    });
}

void HeaderFooter::SetTotalKills(int value) {
    Preferences::SetInt(Constants::kills, value);
    Preferences::Save();
    ForEachShown([value](HeaderFooter& header) {
        header.totalKills = value;
        Show(header.killsText, value);
    });
}

// ---- the coin count-up ----

void HeaderFooter::AddCoins(int coins) {
    HeaderFooter* counter = ActiveCounter();
    if (!counter) {
        // No header on screen to count: the coins go on the total at once.
        SetTotalCoins(totalCoins + coins);
        return;
    }
    auto countUp = std::make_shared<CountUp>();
    countUp->amount = coins;
    counter->countUps.push_back(countUp);
    counter->StartRoutine(counter->StartCountUp(countUp), "AddCoins");
}

HeaderFooter* HeaderFooter::ActiveCounter() {
    if (gameObject().activeInHierarchy()) return this;
    for (HeaderFooter* other : enabledHeaders)
        if (other->gameObject().activeInHierarchy()) return other;
    return nullptr;
}

Platform::Routine HeaderFooter::StartCountUp(std::shared_ptr<CountUp> countUp) {
    co_await Platform::NextFrame();
    // Paid already if the header went inactive meanwhile.
    if (std::find(countUps.begin(), countUps.end(), countUp) == countUps.end()) co_return;
    countUp->started = true;
    ShowCoinEffect(true);
    StartRoutine(PlayCoinSounds(), "CoinSound");
    // The tween counts the gain from 0 to its amount and the total takes each step's increase, so
    // a purchase or a second gain made meanwhile is kept: with nothing else going on the total
    // runs from v to v + amount.
    CountUp* counting = countUp.get();
    countUp->tween = Platform::Tweens::Current()
                         .To<int>(*this, [counting] { return counting->added; },
                                  [this, counting](int counted) { CountTo(*counting, counted); }, countUp->amount,
                                  countUpDuration)
                         .SetClock(Platform::TweenClock::RealTime)
                         .OnComplete([this, countUp] { EndCountUp(countUp); });
}

Platform::Routine HeaderFooter::PlayCoinSounds() {
    // Plays while the time counted in single-precision steps of 0.12 s stays below 0.6 s: six plays.
    float elapsed = 0;
    for (;;) {
        if (SoundManager* sounds = SoundManager::Instance) sounds->Coins();
        else Platform::Log::Write("HeaderFooter: no sound manager, coin sound skipped");
        elapsed += coinSoundInterval;
        if (!(elapsed < coinSoundSpan)) break;
        co_await Platform::WaitForSecondsRealtime(coinSoundInterval);
    }
}

void HeaderFooter::CountTo(CountUp& countUp, int counted) {
    if (counted == countUp.added) return;
    const int increase = counted - countUp.added;
    countUp.added = counted;
    SetTotalCoins(totalCoins + increase);
}

void HeaderFooter::EndCountUp(const std::shared_ptr<CountUp>& countUp) {
    CountTo(*countUp, countUp->amount);
    std::erase(countUps, countUp);
    if (std::none_of(countUps.begin(), countUps.end(), [](const auto& each) { return each->started; }))
        ShowCoinEffect(false);
}

void HeaderFooter::OnDisable() {
    // Deactivation ends the routines, so gains still waiting for their first frame are paid now;
    // running count-ups go on, on real time.
    PayOutstanding(false);
    std::erase(enabledHeaders, this);
}

void HeaderFooter::PayOutstanding(bool startedToo) {
    std::vector<std::shared_ptr<CountUp>> paying;
    for (const auto& countUp : countUps)
        if (startedToo || !countUp->started) paying.push_back(countUp);
    for (const auto& countUp : paying) {
        countUp->tween.Kill();
        CountTo(*countUp, countUp->amount);
        std::erase(countUps, countUp);
    }
}

Platform::GameObject* HeaderFooter::CoinEffect() const {
    Platform::Text* text = coinsText.Get();
    Platform::GameObject* parent = text ? text->gameObject().ParentObject() : nullptr;
    if (!parent || parent->ChildCount() == 0) return nullptr;
    return parent->ChildAt(parent->ChildCount() - 1);
}

void HeaderFooter::ShowCoinEffect(bool show) {
    if (Platform::GameObject* effect = CoinEffect()) effect->SetActive(show);
}

// ---- buttons ----

void HeaderFooter::ButtonClick() { SoundManager::PlayFX(SoundManager::FX::ButtonClick); }

void HeaderFooter::SettingsButtonClicked() {
    ButtonClick();
    SetActive(settings, true);
}

void HeaderFooter::MoreCashButtonClicked() {
    ButtonClick();
    SetActive(coinDialog, true);
}

void HeaderFooter::privacypolicy() {
    const std::string& address = GameConfig::Current().privacyPolicy;
    if (address.empty()) Platform::Log::Write("HeaderFooter: no privacy-policy address configured");
    else Platform::Device::OpenURL(address);
}
