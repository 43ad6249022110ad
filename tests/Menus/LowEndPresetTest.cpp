// The low-end preset's first-run choice: on for a software renderer, off for a graphics card, and
// a stored choice (the player's, from the settings) kept on every later run.
#include "Menus/LowEndPreset.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Preferences.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Platform::Preferences;

TEST(LowEndPresetTest, TheFirstRunChoosesFromTheRendererAndLaterRunsKeepTheStoredChoice) {
    struct Case {
        const char* name;
        int stored;  // -1: nothing stored yet
        bool software;
        bool on;
    };
    const Case cases[] = {
        {"first run, software renderer", -1, true, true},
        {"first run, graphics card", -1, false, false},
        {"switched off, software renderer", 0, true, false},
        {"switched on, graphics card", 1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::Engine engine;
        EXPECT_FALSE(LowEndPreset::On()) << "off until chosen";
        if (c.stored >= 0) Preferences::SetInt(LowEndPreset::key, c.stored);
        LowEndPreset::ChooseAtFirstRun(c.software);
        EXPECT_EQ(LowEndPreset::On(), c.on);
        EXPECT_EQ(Preferences::GetInt(LowEndPreset::key, -1), c.on ? 1 : 0) << "the choice is stored";
        LowEndPreset::ChooseAtFirstRun(!c.software);
        EXPECT_EQ(LowEndPreset::On(), c.on) << "a later run keeps it";
    }
}

} // namespace
