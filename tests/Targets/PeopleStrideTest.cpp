// A person's walk and run clips against the route speeds the city templates give them: while a foot
// carries the weight (the lower of the two, near the ground), it stays where it was put down, so
// the figure does not slide over the ground as its path mover carries it along.
#include "Platform/Animation/Animation.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/SceneLoader.h"
#include "Platform/Core/Transform.h"
#include "Platform/Generated/GeneratedContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace Platform;

struct Gait {
    const char* figure;
    const char* clip;
    float speed;  // metres a second, as the city templates set `_walkSpeed` and `_runSpeed`
};

class PeopleStrideTest : public ::testing::TestWithParam<Gait> {
protected:
    Engine engine{Engine::Options{.assetRoot = std::string(SNIPER_SOURCE_DIR) + "/assets"}};
    void SetUp() override {
        SceneLoader::ClearTemplates();
        GeneratedContent::RegisterAll();
    }
};

TEST_P(PeopleStrideTest, TheFootOnTheGroundStaysPut) {
    const Gait gait = GetParam();
    std::string error;
    GameObject* original = SceneLoader::LoadTemplate(std::string("prefabs/people/") + gait.figure + ".json", error);
    ASSERT_TRUE(original) << error;
    GameObject* person = Instantiator::Instantiate(*original);
    Transform* shins[] = {person->transform().Find("Body/LegL/LegLLower"), person->transform().Find("Body/LegR/LegRLower")};
    ASSERT_TRUE(shins[0] && shins[1]);
    const float shin = -shins[0]->localPosition().y;  // the shin is as long as the thigh above it
    ASSERT_TRUE(person->GetComponent<Animation>()->Play(gait.clip));

    // Two seconds moved along +Z at the route speed; for each stretch where one foot is the lower,
    // how far that foot moves over the ground.
    const double step = 1.0 / 120;
    int carrying = -1;
    float from = 0, worst = 0;
    for (int frame = 0; frame < 240; ++frame) {
        person->transform().SetPosition({0, 0, gait.speed * static_cast<float>(frame * step)});
        engine.RunFrame(step);
        if (frame < 24) continue;  // the clip settles in
        Vector3 feet[2];
        for (int i = 0; i < 2; ++i) feet[i] = shins[i]->TransformPoint({0, -shin, 0});
        const int lower = feet[0].y < feet[1].y ? 0 : 1;
        if (lower != carrying) {
            carrying = lower;
            from = feet[lower].z;
        }
        worst = std::max(worst, std::abs(feet[lower].z - from));
    }
    EXPECT_LT(worst, 0.03f) << gait.clip << " at " << gait.speed << " m/s: the carrying foot slides " << worst << " m";
}

INSTANTIATE_TEST_SUITE_P(City, PeopleStrideTest,
                         ::testing::Values(Gait{"Civilian", "walking_inPlace", 1.3f}, Gait{"CivilianWoman", "Girl_walk_inPlace", 1.3f},
                                           Gait{"Businessman", "Suitcase_walk", 1.3f}, Gait{"Criminal", "standard_run_inPlace", 3.3f},
                                           Gait{"Driver", "standard_run_inPlace", 3.3f},
                                           Gait{"Reader", "walking_inPlace_readingNewsPaper", 1.3f},
                                           Gait{"Hostage", "fast_run_inPlace_Girl", 3.3f}),
                         [](const auto& info) { return std::string(info.param.figure) + "_" + info.param.clip; });

} // namespace
