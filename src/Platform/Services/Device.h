#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Core/EngineSystem.h"

namespace Platform {

/// The device's services: vibration, memory size, opening an address, quitting. One set per engine.
/// Headless runs (the default) never reach outside the process: what the game asks for is counted,
/// recorded and written to the debug log, so tests and scripts can see it.
class Device final : public EngineSystem {
public:
    Device();
    ~Device() override;

    // ---- vibration ----
    /// Buzzes the device (headless: counted and logged as "Vibrate").
    static void Vibrate();
    static int vibrationCount();

    // ---- memory ----
    /// Megabytes of memory the device has: the operating system's MemTotal, unless a test set another figure.
    static int SystemMemorySize();
    /// Makes SystemMemorySize report megabytes (to try a small device); 0 goes back to the real figure.
    static void SetSystemMemorySize(int megabytes);
    /// MemTotal of /proc/meminfo in megabytes (the physical pages when that cannot be read).
    static int OperatingSystemMemorySize();

    // ---- addresses ----
    /// Opens a web page (http, https), a mail link (mailto) or an app-store page (market). The address
    /// is logged ("OpenURL: <address>") and recorded; in a windowed run with a display it is handed to
    /// the opener program as its one argument, never through a shell. A malformed address or another
    /// scheme is refused with a warning. Returns whether it was accepted.
    static bool OpenURL(std::string_view address);
    /// Empty when OpenURL accepts the address, else why not.
    static std::string CheckURL(std::string_view address);
    /// Every accepted address, oldest first.
    static const std::vector<std::string>& openedURLs();
    /// Windowed runs hand addresses to the opener when a display exists; headless runs only log them.
    static void SetWindowed(bool windowed);
    /// The program that opens addresses (default xdg-open), found on PATH unless it holds a '/'.
    static void SetOpener(std::string program);
    /// $DISPLAY or $WAYLAND_DISPLAY is set.
    static bool HasDisplay();
    /// Waits until every opener started so far has ended.
    static void WaitForOpeners();
    /// Why the last address could not be opened (refused, no opener program, or the opener failed),
    /// for the screen: empty once noticeSeconds of real time have passed. The window draws it.
    static std::string notice();
    static constexpr double noticeSeconds = 4;

    // ---- quitting ----
    /// Asks the frame loop to end after this frame (logged as "Quit requested").
    static void Quit();
    /// The frame loop reads this after each frame.
    static bool quitRequested();

    /// Collects openers that have ended.
    void EndFrame() override;

private:
    static Device& Current();
    void StartOpener(const std::string& address);
    void CollectOpeners(bool wait);
    void Notice(std::string text);

    int vibrations_ = 0;
    int memoryOverride_ = 0;
    std::vector<std::string> opened_;
    bool windowed_ = false;
    std::string opener_ = "xdg-open";
    std::vector<int> openers_;  // process ids not yet collected
    bool quitRequested_ = false;
    std::string notice_;
    double noticeUntil_ = 0;  // real time
    static inline Device* current_ = nullptr;
};

} // namespace Platform
