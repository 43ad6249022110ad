/*
 * Sends a design event when the dependency flag allows it, and logs either the name sent or the
 * refusal.
 */
#include "Ads/CustomAnalytics.h"

#include <string>

#include "Platform/Analytics/AnalyticsService.h"
#include "Platform/Log.h"

void CustomAnalytics::logDesignEvent(std::string_view eventName) {
    if (!AnalyticsOKToUse.load()) {
        Platform::Log::Write("Analytics cannot be used: its dependencies were not found.");
        return;
    }
    // The view is read-only, so a copy is edited: "Level 3" goes out as "Level_3".
    std::string sent(eventName);
    for (char& c : sent)
        if (c == ' ') c = '_';
    Platform::AnalyticsService::Current().LogEvent(sent);
    Platform::Log::Write("Analytics: " + sent);
}
