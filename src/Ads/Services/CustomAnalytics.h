#pragma once
#include <atomic>
#include <string_view>

/// Named design events, sent to the analytics service once its dependency check has succeeded.
class CustomAnalytics {
public:
    /// False until the dependency check succeeds. The check completes on a worker thread, which
    /// writes only this flag; the main loop reads it.
    static inline std::atomic<bool> AnalyticsOKToUse{false};

    /// Sends one event with every space of eventName turned into "_"; dropped (and logged) while
    /// analytics may not be used.
    static void logDesignEvent(std::string_view eventName);
};
