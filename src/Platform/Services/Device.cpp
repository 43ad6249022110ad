#include "Platform/Services/Device.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"

extern char** environ;

namespace Platform {
namespace {

constexpr std::size_t longestAddress = 2048;

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

/// The address as a log line can show it: control and other odd bytes as \xNN, cut when long.
std::string Printable(std::string_view address) {
    std::string shown;
    for (unsigned char c : address.substr(0, 200)) {
        if (c >= 0x20 && c < 0x7F) {
            shown += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            shown += escaped;
        }
    }
    if (address.size() > 200) shown += "...";
    return shown;
}

/// Characters an address may not hold unescaped (besides spaces and control characters).
bool Forbidden(unsigned char c) {
    return c <= 0x20 || c >= 0x7F || std::strchr("\"<>\\^`{|}", c) != nullptr;
}

bool SchemeCharacter(char c, bool first) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return letter || (!first && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
}

int ReadMemTotal() {
    std::ifstream file("/proc/meminfo");
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind("MemTotal:", 0) != 0) continue;
        std::istringstream fields(line.substr(9));
        long long kilobytes = 0;
        if (fields >> kilobytes && kilobytes > 0) return static_cast<int>(kilobytes / 1024);
    }
    return 0;
}

int PhysicalPagesSize() {
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

} // namespace

Device::Device() { current_ = this; }

Device::~Device() {
    CollectOpeners(false);  // an opener still running is not waited for
    if (current_ == this) current_ = nullptr;
}

Device& Device::Current() { return current_ ? *current_ : Engine::Current().System<Device>(); }

// ---- vibration ----

void Device::Vibrate() {
    ++Current().vibrations_;
    Log::Write("Vibrate");
}

int Device::vibrationCount() { return Current().vibrations_; }

// ---- memory ----

int Device::SystemMemorySize() {
    const int override = Current().memoryOverride_;
    return override > 0 ? override : OperatingSystemMemorySize();
}

void Device::SetSystemMemorySize(int megabytes) { Current().memoryOverride_ = std::max(megabytes, 0); }

int Device::OperatingSystemMemorySize() {
    static const int megabytes = [] {
        const int total = ReadMemTotal();
        return total > 0 ? total : PhysicalPagesSize();
    }();
    return megabytes;
}

// ---- addresses ----

std::string Device::CheckURL(std::string_view address) {
    if (address.empty()) return "the address is empty";
    if (address.size() > longestAddress)
        return "the address is longer than " + std::to_string(longestAddress) + " characters";
    for (unsigned char c : address)
        if (Forbidden(c))
            return c <= 0x20 || c >= 0x7F ? "the address holds a space, a control character or a non-ASCII byte"
                                          : std::string("the address holds '") + static_cast<char>(c) + "'";
    const std::size_t colon = address.find(':');
    if (colon == std::string_view::npos || colon == 0) return "the address has no scheme";
    for (std::size_t i = 0; i < colon; ++i)
        if (!SchemeCharacter(address[i], i == 0)) return "the address has no scheme";
    const std::string scheme = Lower(address.substr(0, colon));
    const std::string_view rest = address.substr(colon + 1);
    if (scheme == "http" || scheme == "https") {
        if (rest.substr(0, 2) != "//") return "a web address needs // after " + scheme + ":";
        const std::string_view host = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
        if (host.empty()) return "the web address has no host";
        return {};
    }
    if (scheme == "mailto") return rest.empty() ? "the mail link has no address" : std::string();
    if (scheme == "market") return rest.size() <= 2 ? "the app-store address names no page" : std::string();
    return "the scheme '" + scheme + "' is not opened (only http, https, mailto and market)";
}

bool Device::OpenURL(std::string_view address) {
    if (const std::string problem = CheckURL(address); !problem.empty()) {
        Log::Warn("OpenURL: refused \"" + Printable(address) + "\": " + problem);
        Current().Notice("Couldn't open the link: " + problem);
        return false;
    }
    Device& device = Current();
    device.opened_.emplace_back(address);
    Log::Write("OpenURL: " + std::string(address));
    if (device.windowed_ && HasDisplay()) device.StartOpener(device.opened_.back());
    return true;
}

const std::vector<std::string>& Device::openedURLs() { return Current().opened_; }

void Device::SetWindowed(bool windowed) { Current().windowed_ = windowed; }

void Device::SetOpener(std::string program) { Current().opener_ = std::move(program); }

bool Device::HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

void Device::StartOpener(const std::string& address) {
    // The address is one argument of the program itself: no shell ever reads it.
    std::string program = opener_, argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        Log::Warn("OpenURL: couldn't start " + program + ": " + std::strerror(error));
        Notice("Couldn't open the link: no program to open it (" + program + ": " + std::strerror(error) + ")");
        return;
    }
    openers_.push_back(pid);
}

void Device::CollectOpeners(bool wait) {
    std::erase_if(openers_, [this, wait](int pid) {
        int status = 0;
        pid_t done;
        do done = waitpid(pid, &status, wait ? 0 : WNOHANG);
        while (done < 0 && errno == EINTR);
        if (done > 0 && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            Log::Warn("OpenURL: " + opener_ + " could not open the address");
            Notice("Couldn't open the link: " + opener_ + " found nothing to open it with");
        }
        return done != 0;  // ended, or not ours to wait for any more
    });
}

void Device::WaitForOpeners() { Current().CollectOpeners(true); }

void Device::Notice(std::string text) {
    notice_ = std::move(text);
    noticeUntil_ = Time::realtimeSinceStartup() + noticeSeconds;
}

std::string Device::notice() {
    const Device& device = Current();
    return Time::realtimeSinceStartup() < device.noticeUntil_ ? device.notice_ : std::string();
}

void Device::EndFrame() {
    if (!openers_.empty()) CollectOpeners(false);
}

// ---- quitting ----

void Device::Quit() {
    Current().quitRequested_ = true;
    Log::Write("Quit requested");
}

bool Device::quitRequested() { return Current().quitRequested_; }

} // namespace Platform
