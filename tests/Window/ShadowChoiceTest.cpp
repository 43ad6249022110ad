// Whether the renderer draws the sun's shadows, from the graphics card's name and the
// SNIPER_SHADOWS setting; how large it draws the world, from the quality and SNIPER_WORLD_SCALE.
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

TEST(ShadowChoiceTest, TheWorldIsDrawnSmallerAtLowerQualitiesMostOnSoftwareRenderers) {
    struct Case {
        float quality;
        bool software;
        const char* choice;
        float scale;
        const char* note;
    };
    const Case cases[] = {
        {1, true, "", 0.85f, ""},      {0, true, "", 0.5f, ""},     {0.5f, true, "", 0.675f, ""},
        {1, false, "", 1, ""},         {0.5f, false, "", 1, ""},    {0, false, "", 0.75f, ""},
        {7, true, "", 0.85f, ""},      {-1, false, "", 0.75f, ""},  // out of range: the nearest end
        {1, true, "1", 1, ""},         {0, false, "0.4", 0.4f, ""},
        {1, true, "0.1", 0.85f, "0.25 to 1, not '0.1'"}, {1, false, "half", 1, "not 'half'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.quality) + (c.software ? " software / '" : " card / '") + c.choice + "'");
        std::string note;
        EXPECT_FLOAT_EQ(Platform::FrameRenderer::WorldScaleFor(c.quality, c.software, c.choice, note), c.scale);
        if (*c.note) EXPECT_NE(note.find(c.note), std::string::npos) << note;
        else EXPECT_EQ(note, "");
    }
}

} // namespace
