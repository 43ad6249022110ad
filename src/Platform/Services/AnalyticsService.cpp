#include "Platform/Services/AnalyticsService.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>

#include <nlohmann/json.hpp>

#include "Platform/Core/Engine.h"
#include "Platform/Core/DataFolder.h"
#include "Platform/Core/JsonText.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/WallClock.h"
#include "Platform/Services/DriverHooks.h"

namespace Platform {

namespace {
constexpr const char* settingsFile = "data/services.json";

std::string MakeRunId() {
    std::random_device device;
    const auto high = static_cast<unsigned long long>(device()) << 32;
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", high | device());
    return text;
}

/// Appends one whole line and pushes it to the disk before returning, so a crash later loses nothing.
bool AppendLine(const std::string& file, const std::string& line) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const std::string whole = line + "\n";
    const bool written = ::write(fd, whole.data(), whole.size()) == static_cast<ssize_t>(whole.size());
    ::fdatasync(fd);
    ::close(fd);
    return written;
}
} // namespace

AnalyticsService::AnalyticsService() : runId_(MakeRunId()) {
    LoadSettings();
    if (Engine::Exists()) {
        const std::string& dataDir = Engine::Current().options().dataDir;
        if (!dataDir.empty()) file_ = (std::filesystem::path(dataDir) / settings_.fileName).string();
    }
}

AnalyticsService::~AnalyticsService() { FinishCheck(); }

AnalyticsService& AnalyticsService::Current() { return Engine::Current().System<AnalyticsService>(); }

void AnalyticsService::CheckDependencies(std::function<void(int status)> completion) {
    FinishCheck();  // a second check follows the first
    checkFinished_ = false;
    release_ = std::promise<void>();
    releaseAt_ = Time::realtimeSinceStartup() + settings_.dependencySeconds;
    const int configured = settings_.dependencyStatus;
    worker_ = std::thread([this, configured, released = release_.get_future(), completion = std::move(completion)] {
        const int status = configured != 0 ? configured : CheckEventFile();
        released.wait();
        if (completion) completion(status);
        checkFinished_ = true;
    });
}

int AnalyticsService::CheckEventFile() const {
    if (file_.empty()) return 0;  // no data folder: events are only recorded
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(file_).parent_path(), error);
    const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return 1;
    ::close(fd);
    return 0;
}

void AnalyticsService::FinishCheck() {
    if (!worker_.joinable()) return;
    release_.set_value();
    worker_.join();
}

void AnalyticsService::WaitForCheck() {
    FinishCheck();
    FlushPostedLines();
}

void AnalyticsService::LogEvent(std::string_view name) {
    DriverHooks::Current().RecordAnalyticsEvent(name);
    if (file_.empty()) return;
    nlohmann::json line = {{"name", std::string(name)}};
    if (personalDataAllowed()) {
        line["time"] = WallClock::NowText();
        line["run"] = runId_;
    }
    if (!AppendLine(file_, line.dump())) Log::Warn("ANALYTICS: [" + file_ + "] cannot be written");
}

void AnalyticsService::PostLogLine(std::string line) {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(line));
}

void AnalyticsService::FlushPostedLines() {
    std::vector<std::string> lines;
    {
        std::lock_guard lock(postedMutex_);
        lines.swap(posted_);
    }
    for (const auto& line : lines) Log::Write(line);
}

void AnalyticsService::BeginFrame() {
    if (worker_.joinable() && Time::realtimeSinceStartup() >= releaseAt_) FinishCheck();
    FlushPostedLines();
}

void AnalyticsService::LoadSettings() {
    std::string path;
    const std::optional<nlohmann::json> section = JsonText::SettingsSection(settingsFile, "analytics", "ANALYTICS", path);
    if (!section) return;
    const auto& analytics = *section;
    Settings read = settings_;
    const char* where = "dependencyStatus";
    try {
        read.dependencyStatus = analytics.value(where, read.dependencyStatus);
        where = "dependencySeconds";
        read.dependencySeconds = analytics.value(where, read.dependencySeconds);
        where = "fileName";
        read.fileName = analytics.value(where, read.fileName);
    } catch (const nlohmann::json::exception&) {
        Log::Warn("ANALYTICS: [" + path + "] analytics." + where + ": wrong value; analytics keeps its defaults");
        return;
    }
    const std::string& name = read.fileName;
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
        Log::Warn("ANALYTICS: [" + path + "] analytics.fileName: must be a plain file name; analytics keeps its "
                  "defaults");
        return;
    }
    if (DataFolder::IsGameFile(name)) {
        Log::Warn("ANALYTICS: [" + path + "] analytics.fileName: '" + name +
                  "' is one of the game's own files; analytics keeps its defaults");
        return;
    }
    settings_ = std::move(read);
}

} // namespace Platform
