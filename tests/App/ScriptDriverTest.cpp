// The driver's commands run in process on objects made in code: frame counts of run and until,
// the print format, pointer commands without the demo scene, and the message of each line that
// cannot be run.
#include "App/ScriptDriver.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Render/Camera.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using namespace App;

// Feeds single lines to the script driver and compares the outcome code, the message, the printed
// text and the frame count. This small component gives the field and operation commands something
// to reach, and SetUp places it on an object named Tank. Ok and Fails both wrap RunLine, one
// expecting success and the other returning the message for an exact comparison. Time, frame count
// and object state carry on from line to line within a test, so the order of the lines matters.
class Gauge : public Platform::Component {
public:
    // The tests count from this start value: raising it by 4 gives 7, and raising it by 0 leaves
    // the 3 seen in the timeout message.
    int level = 3;
    // Reached in two ways: as a named field, and by the text expression, which takes only the
    // object's path.
    std::string text = "full";
    void Raise(int by) { level += by; }
    // The strings given here are the names scripts use after the component's name. The bound
    // method's signature decides how many words a call takes and how they are converted, which is
    // why "lots" is refused for Raise.
    void Bind(Platform::Binder& binder) override {
        binder("level", level)("text", text);
        binder.Operation("Raise", this, &Gauge::Raise);
    }
};
SNIPER_COMPONENT(Gauge);

class ScriptDriverTest : public ::testing::Test {
protected:
    Platform::Engine engine;
    std::ostringstream out;
    // Declared after the engine and the stream because it is built from both, and members are
    // constructed in the order of declaration.
    ScriptDriver driver{engine, 1.0 / 60, out};

    void SetUp() override {
        Platform::GameObject::Create("Tank")->AddComponent<Gauge>();
        // The fixed step is static state, so it is set for each test instead of relying on what an
        // earlier one left.
        Platform::Time::SetFixedDeltaTime(0.02f);
    }
    // A line that ran without trouble reports scriptEnded, the same code as a finished script. The
    // line and its message are added to a failure, since one test runs many lines.
    void Ok(std::string_view line) {
        const ScriptDriver::Outcome outcome = driver.RunLine(line);
        EXPECT_EQ(outcome.code, ScriptDriver::scriptEnded) << line << ": " << outcome.message;
    }
    std::string Fails(std::string_view line, int code) {
        const ScriptDriver::Outcome outcome = driver.RunLine(line);
        EXPECT_EQ(outcome.code, code) << line;
        return outcome.message;
    }
};

TEST_F(ScriptDriverTest, RunAndUntilAdvanceWholeFrames) {
    Ok("run 1");
    // One second at 1/60 s a frame is exactly 60 frames; rounding in the division must not add a
    // 61st.
    EXPECT_EQ(Platform::Time::frameCount(), 60u);
    Ok("run 0");
    Ok("frames 0");
    EXPECT_EQ(Platform::Time::frameCount(), 60u);
    // A time above zero but shorter than a frame still takes one whole frame, so 60 becomes 61.
    Ok("run 0.001");
    EXPECT_EQ(Platform::Time::frameCount(), 61u);
    Ok("until frame >= 70");
    EXPECT_EQ(Platform::Time::frameCount(), 70u);
    Ok("until frame >= 70");  // already true: no frame
    EXPECT_EQ(Platform::Time::frameCount(), 70u);
    // The limit of 0.5 s is 30 frames, and counting from frame 70 the wait gives up at 100, the
    // value in the message.
    EXPECT_EQ(Fails("until frame >= 1000 within 0.5", ScriptDriver::expectFailed),
              "until failed after 0.5 s: frame >= 1000 (got 100)");
}

TEST_F(ScriptDriverTest, UntilWaitsSixtySecondsOfRealTimeByDefault) {
    // Raising by 0 leaves the level at 3, so the condition below can never come true and the
    // default limit has to end the wait.
    Ok("call /Tank Gauge.Raise 0");
    EXPECT_EQ(Fails("until field /Tank Gauge.level > 3", ScriptDriver::expectFailed),
              "until failed after 60 s: field /Tank Gauge.level > 3 (got 3)");
    // No frame ran before the wait, so the clock itself shows its length. The tolerance allows for
    // the rounding of 3600 added steps.
    EXPECT_NEAR(Platform::Time::realtimeSinceStartup(), 60, 1e-6);
}

TEST_F(ScriptDriverTest, PrintWritesTheExpressionAsWritten) {
    // The spaces after the command are dropped, but those inside the expression are kept in the
    // output.
    Ok("print  field /Tank   Gauge.level");
    Ok("print timescale");
    Ok("print log never logged");
    Ok("print text /Tank");
    EXPECT_EQ(out.str(), "field /Tank   Gauge.level = 3\ntimescale = 1\nlog never logged = 0\ntext /Tank = full\n");
}

TEST_F(ScriptDriverTest, CallAndSetReachBoundOperationsAndFields) {
    Ok("call /Tank Gauge.Raise 4");
    Ok("expect field /Tank Gauge.level == 7");
    // The value is the whole rest of the line, with both inner spaces. The expectation with a
    // single space therefore fails further down, and its message shows the stored text.
    Ok("set /Tank Gauge.text half  empty");
    Ok("expect text /Tank == half  empty");
    EXPECT_EQ(Fails("expect text /Tank == half empty", ScriptDriver::expectFailed),
              "expect failed: text /Tank == half empty (got half  empty)");
}

TEST_F(ScriptDriverTest, LinesThatCannotRunSayWhy) {
    // All rows run on one driver, so none may leave state behind; the up row, for one, needs a
    // pointer that is not down. Some rows fix the order of the checks: zoom 2 is refused for its
    // range although the scene has no slider either. The clock row is well formed but names a day
    // that does not exist.
    const std::pair<const char*, const char*> cases[] = {
        {"frames", "usage: frames N"},
        {"frames two", "frames: two is not a number of frames"},
        {"run -1", "run: -1 is not a number of seconds"},
        {"until timescale is 1", "until: no comparison: write EXPR OP VALUE with OP one of == != < <= > >= contains"},
        {"until timescale == 1 within soon", "until: within soon is not a number of seconds"},
        {"expect color == red", "expect: unknown expression color (expressions: text, active, exists, field, pref, "
                                "session, timescale, physicsstep, scene, time, realtime, frame, clock, log, lastlog, "
                                "analytics, lastanalytics, ads, adbanner, adscreen)"},
        {"expect text == 1", "expect: text takes 1 word(s) after it, got 0"},
        {"print field /Tank", "print: field takes 2 word(s) after it, got 1"},
        {"print field /Tank Gauge.volume", "Gauge of /Tank has no field 'volume'"},
        {"print text /Nowhere", "no object /Nowhere"},
        {"print ads video 1", "ads: unknown kind video (interstitial, banner or rewarded)"},
        {"call /Tank Raise", "call: name the operation as Component.Operation, not Raise"},
        {"call /Tank Pump.Raise 1", "/Tank has no component Pump"},
        {"call /Tank Gauge.Drain", "call: Gauge has no operation 'Drain'"},
        {"call /Tank Gauge.Raise lots", "call: Gauge.Raise: expected a number, got 'lots'"},
        {"call /Tank Gauge.Raise", "call: Gauge.Raise: takes 1 argument(s), got 0"},
        {"set /Tank Gauge.level high", "set: 'level': expected a whole number, got 'high'"},
        {"pref Coins int 2.5", "pref: 2.5 is not a whole number"},
        {"pref Coins float", "usage: pref KEY float NUMBER"},
        {"pref Coins long 5", "pref: the type is int, float or string, not long"},
        {"clock 2026-02-30T00:00:00", "clock: 2026-02-30T00:00:00 is not a date and time YYYY-MM-DDTHH:MM:SS"},
        {"up /Tank", "up: the pointer is not down (press with down SEL first)"},
        {"drag /Tank 10 10 0", "drag: FRAMES is a number of frames from 1"},
        {"drag /Tank ten 10", "drag: DX and DY are numbers of pixels"},
        {"zoom 0.5", "zoom: this scene has no zoom slider"},
        {"zoom 2", "zoom: VALUE is a number from 0 to 1"},
        {"fire", "fire: no active object tagged FireButton in this scene"},
        {"aim /Tank", "aim: this scene has no aim hook and no main camera"},
        {"click level", "this scene has no level"},
        {"scene NoSuchScene", "scenes/NoSuchScene.json: no such file in the assets"},
    };
    // A line that cannot run must give lineBroken, not the expectFailed of a condition that was
    // evaluated and found false.
    for (const auto& [line, message] : cases) EXPECT_EQ(Fails(line, ScriptDriver::lineBroken), message) << line;
    // Only the start is compared, so the list of commands can grow without breaking the test.
    EXPECT_TRUE(Fails("jump 3", ScriptDriver::lineBroken).starts_with("unknown command jump (commands: aim, call,"));
}

TEST_F(ScriptDriverTest, UnknownSessionFieldIsABrokenLine) {
    // Both writing and reading are tried. The message need only name the field, so its wording is
    // left open.
    EXPECT_NE(Fails("session noSuchField 2", ScriptDriver::lineBroken).find("noSuchField"), std::string::npos);
    EXPECT_NE(Fails("print session noSuchField", ScriptDriver::lineBroken).find("noSuchField"), std::string::npos);
}

TEST_F(ScriptDriverTest, AimWithoutAHookTurnsTheMainCamera) {
    Platform::GameObject* eye = Platform::GameObject::Create("Eye");
    // The tag is how the camera is found as the main one; without such a camera the command fails,
    // as in the table of broken lines.
    eye->SetTag("MainCamera");
    eye->AddComponent<Platform::Camera>();
    Platform::GameObject::Create("Target")->transform().SetPosition({10, 0, 0});
    Ok("aim /Target");
    // The camera stands at the origin facing along z, and the target lies 10 units along x, so it
    // has to turn a quarter circle about the y axis.
    EXPECT_NEAR(eye->transform().eulerAngles().y, 90, 1e-3);
}

} // namespace
