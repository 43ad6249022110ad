#pragma once
#include "Menus/Session/LocalDateTime.h"
#include "Platform/Core/Component.h"

namespace Sniper {

/// Measures once per run how long ago the last daily bonus was claimed. The first one made
/// registers in instance and survives scene loads; later ones (each menu scene brings one) are
/// destroyed, but still run the check, which re-opens the bonus once a day has passed.
class TimeManagement final : public Platform::Component {
public:
    /// The moment of the check.
    LocalDateTime currentDate;
    /// Time since the last claim (zero when none is stored).
    TimeSpan bonusTimeDifference;

    static inline TimeManagement* instance = nullptr;

    /// Recomputes bonusTimeDifference from now and the stored "DAILY_BONUS_LAST_TIME_"; when a whole
    /// day or more has passed, stores 1 under "DAILY_BONUS_DONT_SHOW_AGAIN".
    void GetTheTimeDifference();

    /// The stored moment of the last claim; nothing when it is absent or unreadable.
    static std::optional<LocalDateTime> StoredLastTime();

    void Bind(Platform::Binder& binder) override;
    void Awake() override;
    void OnDestroy() override;
    ~TimeManagement() override;

private:
    void Unregister();
};

} // namespace Sniper
