// The miss review's geometry and wording: which way a ray passed a point, seen as the shooter saw
// it (up is up, right is right, in any direction of the shot), and the line the HUD shows.
#include "Gameplay/ShotReview.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Platform::Vector3;

struct PassCase {
    const char* name;
    Vector3 origin, direction, point;
    float high, right;
};

TEST(ShotReviewTest, PassedByMeasuresInTheShootersUpAndRight) {
    const PassCase cases[] = {
        {"along +Z, over and right", {0, 0, 0}, {0, 0, 1}, {-0.3f, -0.4f, 50}, 0.4f, 0.3f},
        {"along -Z: a point at +X lies left", {0, 0, 0}, {0, 0, -1}, {0.5f, 0, -80}, 0, 0.5f},
        {"along +X: right is world -Z", {0, 0, 0}, {1, 0, 0}, {40, 0.2f, 1}, -0.2f, 1},
        {"unnormalised, from a raised hide", {0, 10, 0}, {0, 0, 3}, {0, 10.7f, 20}, -0.7f, 0},
        {"straight down still has a side", {0, 50, 0}, {0, -1, 0}, {0.4f, 0, 0}, 0, -0.4f},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ShotReview::Offset offset = ShotReview::PassedBy(c.origin, c.direction, c.point);
        EXPECT_NEAR(offset.high, c.high, 1e-4f);
        EXPECT_NEAR(offset.right, c.right, 1e-4f);
    }
}

TEST(ShotReviewTest, MissLineNamesTheSidesThatMatter) {
    const struct {
        ShotReview::Offset offset;
        const char* part;
        std::string line;
    } cases[] = {
        {{0.3f, -0.25f}, "head", "Missed: 0.4 m high, left of the head"},
        {{-1.2f, 0.05f}, "body", "Missed: 1.2 m low of the body"},  // a side under a quarter is left out
        {{0.1f, 2.0f}, "body", "Missed: 2.0 m right of the body"},
        {{0.01f, -0.02f}, "head", "Missed: in line with the head"},  // struck cover on the line of aim
    };
    for (const auto& c : cases) EXPECT_EQ(ShotReview::MissLine(c.offset, c.part), c.line);
}

} // namespace
