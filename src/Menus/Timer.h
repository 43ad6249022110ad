#pragma once
#include <string>

#include "Platform/Core/Component.h"

namespace Sniper {

/// The level's countdown clock, on the countdown text of the gameplay header (whose parent is the
/// countdown display). When enabled it takes the current level's time limit; 1 s of real time
/// later the clock runs on game time (so a pause stops it) and shows minutes and seconds as
/// "MM:SS". At zero it tells the gameplay hub (TimerHost::OnTimeFinished) once and hides the display.
class Timer final : public Platform::Component {
public:
    /// Count down from the limit (true) or up to it (false).
    bool countdown = false;
    /// The limit; minutes and seconds are set from the level.
    int hours = 0;
    int minutes = 1;
    int seconds = 30;
    /// Game seconds accumulated towards the next tick.
    float timer = 0;
    /// The running clock.
    int sec = 0;
    int min = 0;
    int hrs = 0;
    /// The formatted parts, two digits each; the display shows strMin:strSec.
    std::string strHrs = "00";
    std::string strMin = "00";
    std::string strSec = "00";
    /// The clock runs.
    bool startTimer = false;

    /// Real seconds between enabling and the clock starting.
    static constexpr double startDelay = 1;

    void Bind(Platform::Binder& binder) override;
    void OnEnable() override;
    void Update() override;

private:
    /// Reads the level's limit; false when there is no countdown to run.
    bool SetUp();
    Platform::Routine StartAfterDelay();
    void CountDown(float step);
    void CountUp(float step);
    void Finish();
    void Show();

    bool setUp_ = false;
    bool finished_ = false;
};

} // namespace Sniper
