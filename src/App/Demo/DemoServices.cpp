#include "App/Demo/DemoServices.h"

#include "Platform/Core/Log.h"
#include "Platform/Services/DriverHooks.h"

namespace App {

SNIPER_COMPONENT(DemoServices);

void DemoServices::Bind(Platform::Binder& binder) {
    binder.Operation("SendAnalytics", this, &DemoServices::SendAnalytics)
        .Operation("RequestAd", this, &DemoServices::RequestAd);
}

void DemoServices::SendAnalytics(std::string eventName) {
    Platform::DriverHooks::Current().RecordAnalyticsEvent(eventName);
    Platform::Log::Write("DemoServices: analytics " + eventName);
}

void DemoServices::RequestAd(std::string kind, int placement) {
    Platform::DriverHooks::Current().RecordAdRequest(kind, placement);
    Platform::Log::Write("DemoServices: " + kind + " ad at placement " + std::to_string(placement));
}

} // namespace App
