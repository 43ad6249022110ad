// Which mesh shader a camera's lighting draws with: each case leaves out what the lighting does not
// use, so the case must follow the lighting exactly, or a scene would lose its fog, lamps or shadows.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "Platform/Window/detail/MeshProgram.h"

namespace {

using Platform::detail::Lighting;
using Platform::detail::MeshProgram;

TEST(ShaderCaseTest, TheCaseFollowsTheFogTheLampsTheShadowsAndTheQuality) {
    struct Case {
        const char* name;
        int fogMode;
        float hazeDistance;
        int lamps;
        bool shadows, cheap;
        MeshProgram::Case expected;  // shadows, lamps, air, cheap
    };
    const Case cases[] = {
        {"no fog, no haze", -1, 0, 0, false, false, {false, false, 0, false}},
        {"haze without fog", -1, 3000, 0, false, false, {false, false, 1, false}},
        {"linear fog over the haze", 0, 3000, 0, false, false, {false, false, 2, false}},
        {"exponential fog", 1, 0, 0, false, false, {false, false, 3, false}},
        {"squared exponential fog", 2, 0, 0, false, false, {false, false, 4, false}},
        {"a fog mode past the last is squared", 7, 0, 0, false, false, {false, false, 4, false}},
        {"a lamp and shadows", -1, 0, 1, true, false, {true, true, 0, false}},
        {"cheap shading", 1, 0, 2, false, true, {false, true, 3, true}},
        {"shadows keep the shading full", 1, 0, 0, true, true, {true, false, 3, false}},
    };
    std::set<int> indices;
    std::set<std::tuple<bool, bool, int, bool>> different;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lighting lighting;
        lighting.fogMode = c.fogMode;
        lighting.hazeDistance = c.hazeDistance;
        lighting.localLightCount = c.lamps;
        lighting.shadows = c.shadows;
        lighting.cheapShading = c.cheap;
        const MeshProgram::Case shading = MeshProgram::Case::Of(lighting);
        EXPECT_EQ(shading.shadows, c.expected.shadows);
        EXPECT_EQ(shading.lamps, c.expected.lamps);
        EXPECT_EQ(shading.air, c.expected.air);
        EXPECT_EQ(shading.cheap, c.expected.cheap);
        EXPECT_GE(shading.Index(), 0);
        EXPECT_LT(shading.Index(), MeshProgram::Case::count);
        indices.insert(shading.Index());
        different.insert({c.expected.shadows, c.expected.lamps, c.expected.air, c.expected.cheap});
    }
    // Each different case its own program.
    EXPECT_EQ(indices.size(), different.size());
}

} // namespace
