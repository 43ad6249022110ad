// The device services, headless and in a windowed run: addresses opened (never through a shell),
// vibration, memory size, quitting.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Services/Device.h"
#include "Support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace Platform;

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class DeviceTest : public ::testing::Test {
protected:
    TestSupport::TempFolder assets;
    std::unique_ptr<Engine> engine;

    void SetUp() override {
        engine = std::make_unique<Engine>();
        Log::Clear();
    }
    void TearDown() override { engine.reset(); }
};

TEST_F(DeviceTest, HeadlessAddressesAreRecordedAndLoggedNotOpened) {
    const char* accepted[] = {
        "https://example.com/privacy",
        "http://example.com",
        "mailto:support@example.com?subject=Issues%20With:%20Game&body=Please%20Type",
        "market://details?id=com.example.game",
        "HTTPS://example.com/a_(b);c=d&e='f'",
    };
    for (const char* address : accepted) {
        EXPECT_TRUE(Device::OpenURL(address)) << address << ": " << Device::CheckURL(address);
        EXPECT_EQ(Log::Last(), std::string("OpenURL: ") + address);
    }
    EXPECT_EQ(Device::openedURLs().size(), std::size(accepted));
    EXPECT_EQ(Device::openedURLs()[3], "market://details?id=com.example.game");
}

TEST_F(DeviceTest, MalformedAddressesAndOtherSchemesAreRefused) {
    const std::string marker = (assets.root / "pwned").string();
    const std::string refused[] = {
        "file:///etc/passwd",
        "javascript:alert(1)",
        "",
        "https://x/$(touch " + marker + ")",
        "https://x/`touch " + marker + "`",
        "https://x/a|touch",
        "https:///no-host",
        "https:no-slashes",
        "example.com",
        "-https://x",
        "https://x/\nsecond",
        "mailto:",
        "https://x/caf\xC3\xA9",
    };
    for (const std::string& address : refused) {
        EXPECT_FALSE(Device::OpenURL(address)) << address;
        EXPECT_NE(Log::Last().find("OpenURL: refused"), std::string::npos) << Log::Last();
        EXPECT_EQ(Log::Last().find('\n'), std::string::npos) << Log::Last();
    }
    EXPECT_TRUE(Device::openedURLs().empty());
    EXPECT_FALSE(fs::exists(marker));
}

/// Points the display variable at a (pretend) display for the test, and back.
class DisplaySet {
public:
    DisplaySet() {
        if (const char* old = std::getenv("DISPLAY")) saved_ = old;
        setenv("DISPLAY", ":97", 1);
    }
    ~DisplaySet() {
        if (saved_) setenv("DISPLAY", saved_->c_str(), 1);
        else unsetenv("DISPLAY");
    }
private:
    std::optional<std::string> saved_;
};

TEST_F(DeviceTest, AWindowedRunHandsTheAddressToTheOpenerAsOneArgumentWithoutAShell) {
    // The opener stands in for xdg-open: it writes how many arguments it got and the first one.
    const fs::path opener = assets.root / "record-opener";
    const fs::path out = assets.root / "opened.txt";
    assets.Write("record-opener", "#!/bin/sh\nprintf '%s\\n' \"$#\" > '" + out.string() + "'\nprintf '%s' \"$1\" >> '" +
                                      out.string() + "'\n");
    ASSERT_EQ(chmod(opener.c_str(), 0755), 0);
    const std::string marker = (assets.root / "pwned").string();
    // Valid address characters that a shell would run as commands.
    const std::string address = "https://x/$(touch$IFS" + marker + ");touch$IFS" + marker + "&a='b'";
    DisplaySet display;
    Device::SetOpener(opener.string());

    ASSERT_TRUE(Device::OpenURL(address));  // headless: logged only, the opener never runs
    Device::WaitForOpeners();
    EXPECT_FALSE(fs::exists(out));

    Device::SetWindowed(true);
    ASSERT_TRUE(Device::OpenURL(address));
    Device::WaitForOpeners();
    EXPECT_EQ(ReadFile(assets.root / "opened.txt"), "1\n" + address);
    EXPECT_FALSE(fs::exists(marker));

    Device::SetOpener((assets.root / "no-such-opener").string());
    EXPECT_TRUE(Device::OpenURL("https://example.com"));
    EXPECT_NE(Log::Last().find("OpenURL: couldn't start"), std::string::npos) << Log::Last();
}

TEST_F(DeviceTest, ALinkThatCannotBeOpenedSaysSoForTheScreenForAWhile) {
    DisplaySet display;
    Device::SetWindowed(true);
    struct Case {
        const char* name;
        std::string opener;  // empty: the address is refused before any opener
        const char* address;
        const char* says;
    };
    const fs::path failing = assets.root / "failing-opener";
    assets.Write("failing-opener", "#!/bin/sh\nexit 3\n");
    ASSERT_EQ(chmod(failing.c_str(), 0755), 0);
    const Case cases[] = {
        {"refused", "", "file:///etc/passwd", "Couldn't open the link: the scheme 'file' is not opened"},
        {"no opener", (assets.root / "no-such-opener").string(), "https://example.com", "no program to open it"},
        {"the opener fails", failing.string(), "https://example.com", "found nothing to open it with"},
    };
    for (const Case& c : cases) {
        engine.reset();
        engine = std::make_unique<Engine>();
        Device::SetWindowed(true);
        if (!c.opener.empty()) Device::SetOpener(c.opener);
        EXPECT_EQ(Device::notice(), "") << c.name;
        Device::OpenURL(c.address);
        Device::WaitForOpeners();
        EXPECT_NE(Device::notice().find(c.says), std::string::npos) << c.name << ": " << Device::notice();
        for (int frame = 0; frame < static_cast<int>(Device::noticeSeconds * 60) + 2; ++frame) engine->RunFrame(1.0 / 60);
        EXPECT_EQ(Device::notice(), "") << c.name << ": gone after a few seconds";
    }
}

TEST_F(DeviceTest, VibrationMemoryAndQuitAreServedHeadless) {
    Device::Vibrate();
    Device::Vibrate();
    EXPECT_EQ(Device::vibrationCount(), 2);
    EXPECT_EQ(Log::CountContaining("Vibrate"), 2u);

    EXPECT_GT(Device::OperatingSystemMemorySize(), 0);
    EXPECT_EQ(Device::SystemMemorySize(), Device::OperatingSystemMemorySize());
    Device::SetSystemMemorySize(3072);  // a small device, for the game's low-memory settings
    EXPECT_EQ(Device::SystemMemorySize(), 3072);
    Device::SetSystemMemorySize(0);
    EXPECT_EQ(Device::SystemMemorySize(), Device::OperatingSystemMemorySize());

    EXPECT_FALSE(Device::quitRequested());
    Device::Quit();
    EXPECT_TRUE(Device::quitRequested());
    EXPECT_EQ(Log::Last(), "Quit requested");

    // Each engine starts with its own device state.
    engine.reset();
    engine = std::make_unique<Engine>();
    EXPECT_EQ(Device::vibrationCount(), 0);
    EXPECT_FALSE(Device::quitRequested());
}

} // namespace
