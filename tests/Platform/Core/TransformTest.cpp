// Placement: world and local placement under rotated and scaled parents, re-parenting, turning to
// look at a point, and the Euler angle conventions (Y up, Z forward, X right; roll, pitch, yaw).
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/Transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "Support/VectorMatchers.h"

namespace {

using namespace Platform;

using TestSupport::Text;

// Transforms are compared more tightly than the shared default.
::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    return TestSupport::Near(actual, expected, tolerance);
}

::testing::AssertionResult Near(const Quaternion& actual, const Quaternion& expected, float degrees = 0.01f) {
    const float angle = Quaternions::Angle(actual, expected);
    if (angle <= degrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

/// The matrix of a placement, built by hand: move, then turn, then scale.
Matrix4 Placement(Vector3 position, Vector3 euler, Vector3 scale) {
    Matrix4 m = glm::mat4_cast(Quaternions::FromEuler(euler));
    for (int axis = 0; axis < 3; ++axis) m[axis] *= scale[axis];
    m[3] = Vector4(position, 1);
    return m;
}

class TransformTest : public ::testing::Test {
protected:
    Engine engine;
    static Transform& Make(const char* name, Transform* parent = nullptr) {
        return GameObject::Create(name, parent)->transform();
    }
    static Transform& Placed(const char* name, Transform* parent, Vector3 position, Vector3 euler, Vector3 scale) {
        Transform& t = Make(name, parent);
        t.SetLocalPosition(position);
        t.SetLocalEulerAngles(euler);
        t.SetLocalScale(scale);
        return t;
    }
};

TEST(MathTest, EulerAnglesTurnRollThenPitchThenYaw) {
    struct Case {
        Vector3 euler;
        Vector3 input;
        Vector3 expected;
    };
    const Case cases[] = {
        {{0, 90, 0}, Vectors::forward, Vectors::right},   // yaw 90 turns +Z to +X
        {{0, -90, 0}, Vectors::forward, Vectors::left},
        {{90, 0, 0}, Vectors::forward, Vectors::down},    // positive pitch looks down
        {{-90, 0, 0}, Vectors::forward, Vectors::up},
        {{0, 0, 90}, Vectors::right, Vectors::up},        // positive roll lifts +X
        {{0, 0, 0}, Vectors::forward, Vectors::forward},
        // Which goes first shows only when two turn together:
        {{0, 90, 90}, Vectors::up, Vectors::forward},     // roll before yaw
        {{90, 90, 0}, Vectors::right, Vectors::back},     // pitch before yaw
        {{90, 0, 90}, Vectors::right, Vectors::forward},  // roll before pitch
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternions::FromEuler(c.euler);
        EXPECT_TRUE(Near(q * c.input, c.expected)) << "euler " << Text(c.euler);
        const Quaternion composed = Quaternions::AngleAxis(c.euler.y, Vectors::up) *
                                    Quaternions::AngleAxis(c.euler.x, Vectors::right) *
                                    Quaternions::AngleAxis(c.euler.z, Vectors::forward);
        EXPECT_TRUE(Near(q, composed)) << "euler " << Text(c.euler);
    }
}

TEST(MathTest, AnglesBetweenRotationsStayPreciseWhenSmall) {
    const float angles[] = {0.0f, 0.001f, 0.05f, 1.0f, 45.0f, 179.0f, 180.0f};
    const Quaternion from = Quaternions::FromEuler({10, 20, 30});
    for (float degrees : angles) {
        const Quaternion to = from * Quaternions::AngleAxis(degrees, {1, 2, 3});
        EXPECT_NEAR(Quaternions::Angle(from, to), degrees, 2e-3f + degrees * 1e-5f) << degrees;
        EXPECT_NEAR(Quaternions::Angle(from, -to), degrees, 2e-3f + degrees * 1e-5f) << "either sign of the quaternion";
    }
    const Quaternion halfway = Quaternions::RotateTowards(Quaternions::identity, Quaternions::FromEuler({0, 90, 0}), 30);
    EXPECT_NEAR(Quaternions::Angle(Quaternions::identity, halfway), 30.0f, 1e-3f);
}

TEST(MathTest, EulerAnglesRoundTrip) {
    struct Case {
        Vector3 euler;
        bool sameAngles;  // false where another triple names the same rotation
    };
    const Case cases[] = {
        {{0, 0, 0}, true},        {{30, 0, 0}, true},       {{0, 45, 0}, true},     {{0, 0, 60}, true},
        {{10, 20, 30}, true},     {{330, 200, 315}, true},  {{45, 359, 359}, true}, {{80, 170, 190}, true},
        {{89, 10, 20}, true},     {{271, 300, 5}, true},
        {{-30, -160, -45}, false}, // negative angles come back in [0, 360)
        {{89.9f, 30, 20}, false},  // near straight down and up
        {{90, 30, 0}, false},     {{-90, 45, 0}, false},    {{90, 30, 40}, false},
        {{-89.95f, 120, 170}, false},
        {{120, 10, 10}, false},    // pitch beyond 90 turns into yaw and roll of 180 more
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternions::FromEuler(c.euler);
        const Vector3 back = Quaternions::ToEuler(q);
        EXPECT_TRUE(Near(Quaternions::FromEuler(back), q)) << Text(c.euler) << " came back as " << Text(back);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(back[axis], 0.0f) << Text(back);
            EXPECT_LT(back[axis], 360.0f) << Text(back);
        }
        if (c.sameAngles) {
            EXPECT_TRUE(Near(back, c.euler, 1e-3f)) << Text(c.euler);
        }
    }
}

TEST_F(TransformTest, WorldAndLocalPlacementRoundTripUnderRotatedAndScaledParents) {
    struct Case {
        const char* what;
        Vector3 position, euler, scale;
    };
    const Case parents[] = {
        {"plain", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {"moved and turned", {5, -2, 3}, {0, 90, 0}, {1, 1, 1}},
        {"scaled", {1, 2, 3}, {0, 0, 0}, {2, 2, 2}},
        {"turned every way, scaled unevenly", {-4, 1, 7}, {30, 45, 10}, {2, 1, 0.5f}},
        {"mirrored", {0, 3, 0}, {0, 180, 0}, {-1, 1, 1}},
    };
    for (const Case& p : parents) {
        Transform& top = Placed("Top", nullptr, {1, 0, -1}, {0, 30, 0}, {1, 1, 1});
        Transform& parent = Placed("Parent", &top, p.position, p.euler, p.scale);
        Transform& child = Placed("Child", &parent, {1, 2, 3}, {10, 20, 30}, {1, 1, 1});

        const Vector3 expected = Vector3(Placement({1, 0, -1}, {0, 30, 0}, {1, 1, 1}) *
                                         Placement(p.position, p.euler, p.scale) * Vector4(1, 2, 3, 1));
        EXPECT_TRUE(Near(child.position(), expected)) << p.what;
        EXPECT_TRUE(Near(Vector3(child.localToWorldMatrix()[3]), expected)) << p.what;
        EXPECT_TRUE(Near(child.rotation(), top.rotation() * parent.localRotation() * child.localRotation())) << p.what;

        const Vector3 point(3, -1, 2);
        EXPECT_TRUE(Near(child.InverseTransformPoint(child.TransformPoint(point)), point)) << p.what;
        EXPECT_TRUE(Near(child.InverseTransformDirection(child.TransformDirection(point)), point)) << p.what;
        EXPECT_TRUE(Near(child.InverseTransformVector(child.TransformVector(point)), point)) << p.what;
        EXPECT_TRUE(Near(child.TransformDirection(Vectors::forward), child.forward())) << p.what;

        const Vector3 target(-6, 4, 9);
        const Quaternion turn = Quaternions::FromEuler({15, 250, 5});
        child.SetPosition(target);
        EXPECT_TRUE(Near(child.position(), target)) << p.what;
        EXPECT_TRUE(Near(child.localPosition(), parent.InverseTransformPoint(target))) << p.what;
        if (p.scale.x == p.scale.y && p.scale.y == p.scale.z) {  // skewed parents cannot take every rotation
            child.SetRotation(turn);
            EXPECT_TRUE(Near(child.rotation(), turn)) << p.what;
            EXPECT_TRUE(Near(child.position(), target)) << p.what << ": turning does not move it";
        }
        Destroy(&top.gameObject());
        engine.RunFrame(1.0 / 60.0);
    }
}

TEST_F(TransformTest, MovingAParentMovesWhatIsBelowIt) {
    Transform& top = Make("Top");
    Transform& middle = Placed("Middle", &top, {0, 0, 1}, {0, 0, 0}, {1, 1, 1});
    Transform& leaf = Placed("Leaf", &middle, {0, 0, 1}, {0, 0, 0}, {1, 1, 1});
    EXPECT_TRUE(Near(leaf.position(), {0, 0, 2}));  // reading it caches the whole chain

    struct Step {
        const char* what;
        std::function<void()> change;
        Vector3 leafPosition;
    };
    const Step steps[] = {
        {"top moved", [&] { top.SetPosition({10, 0, 0}); }, {10, 0, 2}},
        {"top turned", [&] { top.SetRotation(Quaternions::FromEuler({0, 90, 0})); }, {12, 0, 0}},
        {"top scaled", [&] { top.SetLocalScale({2, 2, 2}); }, {14, 0, 0}},
        {"middle moved", [&] { middle.SetLocalPosition({0, 1, 0}); }, {12, 2, 0}},
        {"middle moved out", [&] { middle.SetParent(nullptr); }, {12, 2, 0}},
        {"top moved without it", [&] { top.SetPosition({0, 0, 0}); }, {12, 2, 0}},
        // Its local placement is now what its world placement was: (10, 2, 0), turned 90, scale 2.
        {"middle back, keeping its local placement", [&] { middle.SetParent(&top, false); }, {0, 4, -24}},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_TRUE(Near(leaf.position(), step.leafPosition)) << step.what;
        EXPECT_TRUE(Near(leaf.TransformPoint({0, 0, 0}), step.leafPosition)) << step.what;
    }
}

TEST_F(TransformTest, ReparentingKeepsTheWorldOrTheLocalPlacement) {
    Transform& oldParent = Placed("Old", nullptr, {1, 2, 3}, {0, 45, 0}, {1, 1, 1});
    Transform& newParent = Placed("New", nullptr, {-5, 0, 2}, {20, -70, 10}, {2, 2, 2});
    for (bool keepWorld : {true, false}) {
        Transform& object = Placed("Object", &oldParent, {0, 1, 4}, {5, 10, 15}, {1, 1, 1});
        const Vector3 worldPosition = object.position();
        const Quaternion worldRotation = object.rotation();
        const Vector3 worldScale = object.lossyScale();
        const Vector3 localPosition = object.localPosition();
        const Quaternion localRotation = object.localRotation();
        object.SetParent(&newParent, keepWorld);
        EXPECT_EQ(object.parent(), &newParent);
        EXPECT_EQ(newParent.childCount(), 1u);
        EXPECT_EQ(oldParent.childCount(), 0u);
        if (keepWorld) {
            EXPECT_TRUE(Near(object.position(), worldPosition));
            EXPECT_TRUE(Near(object.rotation(), worldRotation));
            EXPECT_TRUE(Near(object.lossyScale(), worldScale));
        } else {
            EXPECT_TRUE(Near(object.localPosition(), localPosition));
            EXPECT_TRUE(Near(object.localRotation(), localRotation));
            EXPECT_TRUE(Near(object.position(), newParent.TransformPoint(localPosition)));
        }
        object.SetParent(&object);  // refused: it would make a loop
        newParent.SetParent(&object);
        EXPECT_EQ(object.parent(), &newParent);
        EXPECT_EQ(newParent.parent(), nullptr);
        Destroy(&object.gameObject());
        engine.RunFrame(1.0 / 60.0);
    }
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTargetWithUpAboveIt) {
    const Vector3 from(1, 2, 3);
    const Vector3 targets[] = {{1, 2, 10}, {10, 2, 3}, {-4, 7, -1}, {1, 2, -5}, {1, 50, 3.01f}};
    Transform& parent = Placed("Parent", nullptr, {3, 0, 0}, {10, 60, -20}, {1, 1, 1});
    for (Transform* holder : {static_cast<Transform*>(nullptr), &parent}) {
        Transform& eye = Make("Eye", holder);
        eye.SetPosition(from);
        for (const Vector3& target : targets) {
            eye.LookAt(target);
            const Vector3 expected = glm::normalize(target - from);
            EXPECT_TRUE(Near(eye.forward(), expected)) << Text(target);
            EXPECT_NEAR(eye.right().y, 0.0f, 1e-4f) << "no roll, toward " << Text(target);
            EXPECT_GT(eye.up().y, 0.0f) << Text(target);
            EXPECT_TRUE(Near(eye.position(), from)) << "turning does not move it";
        }
        eye.LookAt(from + Vector3(0, 5, 0));  // straight up: forward still points there
        EXPECT_TRUE(Near(eye.forward(), Vectors::up));
        const Vector3 before = eye.forward();
        eye.LookAt(from);  // its own position: no direction, stays as it was
        EXPECT_TRUE(Near(eye.forward(), before));
    }
    EXPECT_TRUE(Near(Quaternions::LookRotation(Vectors::right) * Vectors::forward, Vectors::right));
    EXPECT_TRUE(Near(Quaternions::LookRotation(Vectors::forward), Quaternions::identity));
}

TEST_F(TransformTest, SiblingOrderAndPaths) {
    Transform& root = Make("Root");
    Transform& a = Make("A", &root);
    Transform& b = Make("B", &root);
    Transform& c = Make("C", &root);
    Transform& deep = Make("Deep", &b);
    c.SetAsFirstSibling();
    EXPECT_EQ(root.GetChild(0), &c);
    EXPECT_EQ(a.GetSiblingIndex(), 1);
    a.SetSiblingIndex(5);
    EXPECT_EQ(root.GetChild(2), &a);
    EXPECT_EQ(root.Find("B/Deep"), &deep);
    EXPECT_EQ(root.Find("Deep"), nullptr);
    EXPECT_TRUE(deep.IsChildOf(root));
    EXPECT_FALSE(root.IsChildOf(deep));
    EXPECT_EQ(&deep.root(), &root);

    Transform& other = Make("Other");
    EXPECT_EQ(other.GetSiblingIndex(), 1);
    other.SetAsFirstSibling();
    EXPECT_EQ(other.GetSiblingIndex(), 0);
    EXPECT_EQ(root.GetSiblingIndex(), 1);
}

} // namespace
