#pragma once
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "Platform/EngineSystem.h"

namespace Platform {

/// The analytics service, local: events go as JSON lines (name, time, run id) to analytics.jsonl
/// in the data folder, each line flushed as it is written so that a crash loses no earlier line.
/// With personal data kept out (the --no-analytics flag, or a "no" to the consent question) a
/// line holds the event name only. The dependency check runs on a worker thread. One per engine.
class AnalyticsService final : public EngineSystem {
public:
    AnalyticsService();
    ~AnalyticsService() override;
    static AnalyticsService& Current();

    /// Runs the dependency check on a worker thread and calls completion there with the status
    /// (0 = every dependency available). The completion must touch only thread-safe state.
    void CheckDependencies(std::function<void(int status)> completion);
    /// The dependency check has run its completion.
    bool checkFinished() const { return checkFinished_.load(); }
    /// Waits until the running check, if any, has completed (tests).
    void WaitForCheck();

    /// Appends one event line; recorded in DriverHooks too.
    void LogEvent(std::string_view name);

    /// Whether lines may carry the time and run id. Off with --no-analytics, whatever the consent.
    void SetPersonalDataAllowed(bool allowed) { personalData_ = allowed; }
    bool personalDataAllowed() const { return personalData_ && !forbidPersonalData_; }
    /// The --no-analytics flag: personal data stays out for the whole run.
    static void ForbidPersonalData(bool forbid) { forbidPersonalData_ = forbid; }

    /// A log line from the worker thread: it reaches the debug log at the start of the next frame.
    void PostLogLine(std::string line);

    /// The event file, empty when the engine keeps no data folder (events are then only recorded).
    const std::string& eventFile() const { return file_; }
    const std::string& runId() const { return runId_; }

    struct Settings {
        int dependencyStatus = 0;
        double dependencySeconds = 0.2;
        std::string fileName = "analytics.jsonl";
    };
    Settings& settings() { return settings_; }
    /// Reads services.json ("analytics" section); missing file keeps the defaults.
    void LoadSettings();

    void BeginFrame() override;

private:
    void FlushPostedLines();
    Settings settings_;
    std::string file_, runId_;
    bool personalData_ = true;
    static inline bool forbidPersonalData_ = false;
    std::thread worker_;
    std::atomic<bool> checkFinished_{false};
    std::mutex postedMutex_;
    std::vector<std::string> posted_;
};

} // namespace Platform
