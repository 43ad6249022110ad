#pragma once
// A fresh engine with the shipped assets and its own data folder, the ad front back to a fresh
// process, and helpers to run real time and to start the ad service.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Ads/Services/AdsUtility.h"
#include "Ads/Services/CustomAnalytics.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Services/AdService.h"
#include "Platform/Services/AnalyticsService.h"
#include "Platform/Services/DriverHooks.h"
#include "Support/TempFolder.h"

namespace AdsTesting {

inline Platform::Engine::Options OptionsFor(const TestSupport::TempFolder& data,
                                            const TestSupport::TempFolder& assets) {
    Platform::Engine::Options options;
    options.assetRoot = std::string(SNIPER_SOURCE_DIR) + "/assets";
    options.assetOverlays = {assets.root.string()};
    options.dataDir = data.root.string();
    return options;
}

/// Puts the process-wide state of the ads code back to how a fresh run starts.
inline void ResetProcessState() {
    AdsUtility::ResetState();
    CustomAnalytics::AnalyticsOKToUse = false;
    Platform::AnalyticsService::ForbidPersonalData(false);
    Platform::Time::SetTimeScale(1);
    Platform::Log::Clear();
}

class AdsFixture : public ::testing::Test {
protected:
    TestSupport::TempFolder data;
    /// Files that tests add to the shipped assets (scenes that place a template).
    TestSupport::TempFolder assets;
    std::unique_ptr<Platform::Engine> running = MakeEngine();

    std::unique_ptr<Platform::Engine> MakeEngine() {
        ResetProcessState();
        return std::make_unique<Platform::Engine>(OptionsFor(data, assets));
    }
    Platform::Engine& engine() { return *running; }
    /// Ends this run and starts the next one with the same data folder, as a new process would.
    void Restart() {
        running.reset();
        running = MakeEngine();
    }

    static constexpr double frame = 1.0 / 60.0;

    Platform::AdService& ads() { return Platform::AdService::Current(); }
    Platform::AnalyticsService& analytics() { return Platform::AnalyticsService::Current(); }
    Platform::DriverHooks& hooks() { return Platform::DriverHooks::Current(); }
    int Requests(const char* kind, int placement) { return hooks().AdRequestCount(kind, std::to_string(placement)); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine().RunFrame(frame);
    }
    /// Runs frames for that much real time.
    void Run(double seconds) {
        const double end = Platform::Time::realtimeSinceStartup() + seconds - frame / 2;
        while (Platform::Time::realtimeSinceStartup() < end) engine().RunFrame(frame);
    }
    /// Starts the ad service (as the consent answer does) and runs until it reports ready.
    void StartAdService(bool consent = true) {
        ads().Initialize(consent);
        AdsUtility::initBannerObjects();
        for (int i = 0; i < 600 && !ads().initialized(); ++i) engine().RunFrame(frame);
        ASSERT_TRUE(ads().initialized());
    }
};

} // namespace AdsTesting
