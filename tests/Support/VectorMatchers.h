#pragma once
// Readable vector comparisons for tests: EXPECT_TRUE(Near(actual, expected)) prints both vectors.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "Platform/Core/Math.h"

namespace TestSupport {

inline std::string Text(const Platform::Vector3& v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

inline ::testing::AssertionResult Near(const Platform::Vector3& actual, const Platform::Vector3& expected,
                                       float tolerance = 1e-3f) {
    if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Text(actual) << " is not " << Text(expected);
}

} // namespace TestSupport
