// Whether the renderer draws the sun's shadows, from the graphics card's name and the
// SNIPER_SHADOWS setting.
#include <gtest/gtest.h>

#include <string>

#include "Platform/Window/FrameRenderer.h"

namespace {

TEST(ShadowChoiceTest, SoftwareRenderersGoWithoutUnlessAsked) {
    struct Case {
        const char* graphics;
        const char* choice;
        bool wanted;
        const char* note;  // a part of the note, or "" for none
    };
    const Case cases[] = {
        {"AMD Radeon RX 6600 (radeonsi, navi23)", "", true, ""},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", "", false, "software renderer"},
        {"Mesa SoftPipe", "", false, "software renderer"},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", "on", true, ""},
        {"AMD Radeon RX 6600 (radeonsi, navi23)", "off", false, ""},
        {"AMD Radeon RX 6600 (radeonsi, navi23)", "yes", true, "on or off, not 'yes'"},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", "ON", false, "on or off, not 'ON'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.graphics) + " / '" + c.choice + "'");
        std::string note;
        EXPECT_EQ(Platform::FrameRenderer::ShadowsWanted(c.graphics, c.choice, note), c.wanted);
        if (*c.note) EXPECT_NE(note.find(c.note), std::string::npos) << note;
        else EXPECT_EQ(note, "");
    }
}

} // namespace
