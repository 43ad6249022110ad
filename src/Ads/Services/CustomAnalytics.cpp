#include "Ads/Services/CustomAnalytics.h"

#include <string>

#include "Platform/Core/Log.h"
#include "Platform/Services/AnalyticsService.h"

void CustomAnalytics::logDesignEvent(std::string_view eventName) {
    if (!AnalyticsOKToUse.load()) {
        Platform::Log::Write("Analytics cannot be used: its dependencies were not found.");
        return;
    }
    std::string sent(eventName);
    for (char& c : sent)
        if (c == ' ') c = '_';
    Platform::AnalyticsService::Current().LogEvent(sent);
    Platform::Log::Write("Analytics: " + sent);
}
