#pragma once
#include <atomic>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "Platform/Core/EngineSystem.h"

namespace Platform {

/// The analytics service, local: events go as JSON lines (name, time, run id) to analytics.jsonl
/// in the data folder, each line flushed as it is written so that a crash loses no earlier line.
/// With personal data kept out (the --no-analytics flag, or a "no" to the consent question) a
/// line holds the event name only. One per engine.
///
/// The dependency check runs on a worker thread: it makes sure the data folder takes the event
/// file, and its completion runs there too. So that runs stay exact, the worker hands its answer
/// over once dependencySeconds of the engine's real time have passed: that frame waits for it.
class AnalyticsService final : public EngineSystem {
public:
    AnalyticsService();
    ~AnalyticsService() override;
    static AnalyticsService& Current();

    /// Runs the dependency check on a worker thread and calls completion there with the status
    /// (0 = every dependency available, 1 = the event file cannot be written, or the configured
    /// status). The completion must touch only thread-safe state.
    void CheckDependencies(std::function<void(int status)> completion);
    /// The dependency check has run its completion.
    bool checkFinished() const { return checkFinished_.load(); }
    /// Lets the running check complete now and waits for it (tests).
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
    /// Lets the worker hand over its answer and waits until its completion has run.
    void FinishCheck();
    /// 0 when the event file can be written.
    int CheckEventFile() const;
    Settings settings_;
    std::string file_, runId_;
    bool personalData_ = true;
    static inline bool forbidPersonalData_ = false;
    std::thread worker_;
    std::promise<void> release_;
    double releaseAt_ = 0;
    std::atomic<bool> checkFinished_{false};
    std::mutex postedMutex_;
    std::vector<std::string> posted_;
};

} // namespace Platform
