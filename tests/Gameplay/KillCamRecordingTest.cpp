// The kill camera's recording: a replay shows, at each moment, the frame that was on screen then,
// and a recording never grows past its cap.
#include "Gameplay/KillCamRecording.h"

#include <gtest/gtest.h>

namespace {

KillCamRecording::Frame At(double seconds, float fieldOfView) {
    KillCamRecording::Frame frame;
    frame.seconds = seconds;
    frame.fieldOfView = fieldOfView;
    return frame;
}

TEST(KillCamRecordingTest, AMomentShowsTheFrameOnScreenThen) {
    KillCamRecording recording;
    EXPECT_EQ(recording.At(0), nullptr);
    recording.Add(At(0, 10));
    recording.Add(At(0.5, 20));
    recording.Add(At(1.0, 30));
    const struct {
        double seconds;
        float fieldOfView;
    } cases[] = {{-1, 10}, {0, 10}, {0.49, 10}, {0.5, 20}, {0.99, 20}, {1.0, 30}, {5, 30}};
    for (const auto& c : cases) EXPECT_EQ(recording.At(c.seconds)->fieldOfView, c.fieldOfView) << c.seconds;
    EXPECT_DOUBLE_EQ(recording.Length(), 1.0);
}

TEST(KillCamRecordingTest, FramesPastTheCapAreDropped) {
    KillCamRecording recording;
    for (std::size_t i = 0; i < KillCamRecording::maxFrames + 10; ++i) recording.Add(At(i / 60.0, 1));
    EXPECT_EQ(recording.size(), KillCamRecording::maxFrames);
    recording.Clear();
    EXPECT_TRUE(recording.empty());
}

} // namespace
