#include "Menus/Timer.h"

#include <cstdio>

#include "Gameplay/Levels/LevelScript.h"
#include "Menus/Session/TimerHost.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/UI/Text.h"

namespace Sniper {

SNIPER_COMPONENT(Timer);

namespace {

std::string TwoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

} // namespace

void Timer::Bind(Platform::Binder& binder) {
    const auto count = Platform::Range::AtLeast(0);
    binder("countdown", countdown)("hours", hours, count)("minutes", minutes, count)("seconds", seconds, count)
        ("timer", timer)("sec", sec, count)("min", min, count)("hrs", hrs, count)
        ("strHrs", strHrs)("strMin", strMin)("strSec", strSec)
        ("startTimer", startTimer);
}

void Timer::OnEnable() {
    // The pause screen hides the HUD that carries the clock: shown again, it runs on from where it
    // stood instead of starting over from the limit.
    if (finished_) return;
    if (!setUp_) setUp_ = SetUp();
    if (setUp_ && !startTimer) StartRoutine(StartAfterDelay(), "StartTimer");
}

bool Timer::SetUp() {
    TimerHost* host = TimerHost::Current();
    if (!host) {
        Platform::Log::Write("Timer: no gameplay hub, countdown skipped");
        return false;
    }
    const LevelScript* level = host->CurrentLevelScript();
    const Level* record = level ? level->levelData.Get() : nullptr;
    if (!record) {
        Platform::Log::Write("Timer: no current level, countdown skipped");
        return false;
    }
    if (!record->HasCountdown()) return false;
    minutes = record->CountdownMinutes();
    seconds = record->CountdownSeconds();
    // A countdown starts at the limit; a clock that counts up starts at zero and runs to it.
    min = countdown ? minutes : 0;
    sec = countdown ? seconds : 0;
    if (!countdown) hrs = 0;
    return true;
}

Platform::Routine Timer::StartAfterDelay() {
    co_await Platform::WaitForSecondsRealtime(startDelay);
    startTimer = true;
}

void Timer::Update() {
    if (!startTimer || seconds >= 60 || minutes >= 60) return;
    const float step = Platform::Time::deltaTime();
    if (countdown) CountDown(step);
    else CountUp(step);
    Show();
}

void Timer::CountDown(float step) {
    // A tick takes a whole second; the excess of the frame that completes it is dropped.
    timer -= step;
    if (timer <= -1) {
        timer = 0;
        sec -= 1;
    }
    if (hrs <= 0) hrs = 0;
    if (min <= 0 && hrs > 0) {
        min = 59;
        hrs -= 1;
    }
    if (sec > 0) return;
    // The minute turns over in the frame the seconds reach zero, so 01:00 is never shown.
    if (min > 0) {
        sec = 59;
        min -= 1;
        return;
    }
    sec = min = hrs = 0;
    Finish();
}

void Timer::CountUp(float step) {
    timer += step;
    if (timer >= 1) {
        timer = 0;
        sec += 1;
    }
    if (sec >= 60) {
        sec = 0;
        min += 1;
    }
    if (min >= 60) {
        min = 0;
        hrs += 1;
    }
    if (sec >= seconds && min >= minutes && hrs >= hours) {
        sec = seconds;
        min = minutes;
        hrs = hours;
        Finish();
    }
}

void Timer::Finish() {
    // The clock stops here, so the hub hears of it once even if the display cannot be hidden.
    startTimer = false;
    finished_ = true;
    if (TimerHost* host = TimerHost::Current()) host->OnTimeFinished();
    else Platform::Log::Write("Timer: no gameplay hub, OnTimeFinished skipped");
    Platform::GameObject* parent = gameObject().ParentObject();
    (parent ? *parent : gameObject()).SetActive(false);
}

void Timer::Show() {
    strHrs = TwoDigits(hrs);
    strMin = TwoDigits(min);
    strSec = TwoDigits(sec);
    if (auto* text = GetComponent<Platform::Text>()) text->SetText(strMin + ":" + strSec);
}

} // namespace Sniper
