// The game in its window under a virtual display with software rendering: screenshots of a small
// scene made for the test, checked for what they show, a blast seen through the scope, and the
// bench's frame figures.
#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r = 0, g = 0, b = 0;
};

/// A PNG read back: pixels by (x, y) from the top-left, as the screen shows them.
class Picture {
public:
    explicit Picture(const fs::path& path) {
        int channels = 0;
        pixels_.reset(stbi_load(path.c_str(), &width_, &height_, &channels, 3));
    }
    bool loaded() const { return pixels_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    Rgb At(int x, int y) const {
        const unsigned char* p = pixels_.get() + (static_cast<std::size_t>(y) * width_ + x) * 3;
        return {p[0], p[1], p[2]};
    }
    /// Pixels in the rectangle for which the test holds.
    template <class Test>
    int Count(int x0, int y0, int x1, int y1, Test test) const {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) count += test(At(x, y)) ? 1 : 0;
        return count;
    }

private:
    struct Free {
        void operator()(unsigned char* p) const { stbi_image_free(p); }
    };
    std::unique_ptr<unsigned char, Free> pixels_;
    int width_ = 0, height_ = 0;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::ostream& operator<<(std::ostream& out, const Rgb& c) { return out << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

class ScreenshotTest : public ::testing::Test {
protected:
    fs::path dir;
    std::string err, out;

    void SetUp() override {
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
        char pattern[] = "/tmp/sniper-window-XXXXXX";
        dir = mkdtemp(pattern);
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }

    /// Runs the game in a window on a 1280 x 720 virtual screen, drawn by the software renderer,
    /// with environment settings (NAME=VALUE ...) before it.
    /// Tests run side by side: each looks for a free display from a number of its own.
    int Launch(const std::string& options, const std::string& environment = "") {
        const std::string firstDisplay = std::to_string(100 + getpid() % 500);
        const std::string command = "cd '" + dir.string() + "' && " + environment + " LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -n " +
                                    firstDisplay + " -s '-screen 0 1280x720x24' '" SNIPER_BINARY
                                    "' --data-dir data --assets-root '" SNIPER_SOURCE_DIR "/assets' " +
                                    options + " >out.txt 2>err.txt";
        const int status = std::system(command.c_str());
        out = ReadFile(dir / "out.txt");
        err = ReadFile(dir / "err.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

bool Bluish(const Rgb& c) { return c.b > c.r + 40 && c.b > c.g; }
bool Greenish(const Rgb& c) { return c.g > c.r + 40 && c.g > c.b + 40; }
bool Reddish(const Rgb& c) { return c.r > 150 && c.g < 80 && c.b < 80; }
bool Yellowish(const Rgb& c) { return c.r > 220 && c.g > 200 && c.b < 60; }
bool White(const Rgb& c) { return c.r > 200 && c.g > 200 && c.b > 200; }

TEST_F(ScreenshotTest, TheSceneShowsSkyGroundCubeAndInterface) {
    ASSERT_EQ(Launch("--scene ScreenshotTest --screenshot shot.png"), 0) << err;
    const Picture picture(dir / "shot.png");
    ASSERT_TRUE(picture.loaded()) << err;
    ASSERT_EQ(picture.width(), 1280);
    ASSERT_EQ(picture.height(), 720);

    // The camera looks level from 2 m up: the horizon runs across the middle.
    for (int x : {300, 640, 1000}) {
        EXPECT_TRUE(Bluish(picture.At(x, 150))) << "sky at " << x << ": " << picture.At(x, 150);
        EXPECT_TRUE(Greenish(picture.At(x, 650))) << "ground at " << x << ": " << picture.At(x, 650);
    }
    // The gradient: the zenith colour is deeper than the horizon's.
    EXPECT_LT(picture.At(640, 140).r, picture.At(640, 340).r - 30) << picture.At(640, 140) << picture.At(640, 340);
    EXPECT_TRUE(Reddish(picture.At(620, 430))) << "cube: " << picture.At(620, 430);
    EXPECT_TRUE(Greenish(picture.At(400, 430))) << "beside the cube: " << picture.At(400, 430);
    // The terrain's hill stands over the horizon on the left; the laser line crosses the sky.
    const Rgb hill = picture.At(226, 300);
    EXPECT_TRUE(!Bluish(hill) && hill.g >= hill.b + 30) << "hill: " << hill;
    EXPECT_TRUE(Bluish(picture.At(600, 300))) << "beside the hill: " << picture.At(600, 300);
    EXPECT_GT(picture.Count(790, 262, 830, 302, Reddish), 20);
    // The image of the canvas sits in the top-left corner, 20 units in, 120 x 80.
    EXPECT_TRUE(Yellowish(picture.At(30, 30))) << picture.At(30, 30);
    EXPECT_TRUE(Yellowish(picture.At(130, 90))) << picture.At(130, 90);
    EXPECT_TRUE(Bluish(picture.At(150, 110))) << "past the image: " << picture.At(150, 110);
    // The label's white letters in the bottom-right corner.
    EXPECT_GT(picture.Count(900, 650, 1270, 710, White), 100);
}

TEST_F(ScreenshotTest, TheFrameAfterTheScriptIsTaken) {
    std::ofstream(dir / "paint.txt") << "frames 2\nset /Canvas/Corner Image.color 0.1 0.25 1\nset /Cube MeshRenderer.material.color 1 1 1\n";
    ASSERT_EQ(Launch("--scene ScreenshotTest --script paint.txt --screenshot shot.png"), 0) << err;
    const Picture picture(dir / "shot.png");
    ASSERT_TRUE(picture.loaded()) << err;
    const Rgb corner = picture.At(60, 60), cube = picture.At(620, 430);
    EXPECT_TRUE(corner.b > 200 && corner.r < 80) << corner;
    EXPECT_TRUE(cube.r > 150 && cube.g > 150 && cube.b > 150) << cube;
}

TEST_F(ScreenshotTest, TheCubeCastsAShadowOnTheGround) {
    // The sun turned to shine from behind the cube, towards the camera: its shadow lies on the
    // ground in front of it and to the right. The software renderer leaves shadows out unless asked.
    struct Case {
        const char* name;
        const char* environment;
        const char* settings;
        bool shadow;
    };
    const Case cases[] = {
        {"asked for", "SNIPER_SHADOWS=on", "", true},
        {"switched off by the scene", "SNIPER_SHADOWS=on",
         "set /Lighting RenderSettings.shadows false\ncall /Lighting RenderSettings.Apply\n", false},
        {"left to the software renderer", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(dir / "sun.txt") << c.settings << "set /Sun Transform.rotation 50 150 0\nframes 2\n";
        ASSERT_EQ(Launch("--scene ScreenshotTest --script sun.txt --screenshot shadow.png", c.environment), 0) << err;
        const Picture picture(dir / "shadow.png");
        ASSERT_TRUE(picture.loaded()) << err;
        const Rgb shade = picture.At(700, 510), lit = picture.At(900, 510);
        EXPECT_TRUE(Greenish(lit)) << "lit ground: " << lit;
        if (c.shadow) {
            EXPECT_LT(shade.g, lit.g * 2 / 3) << "shadow " << shade << ", lit " << lit;
            EXPECT_GT(shade.g, shade.r) << "the shadow is still grass: " << shade;
            // Soft edges: between the shadow and the lit ground some pixels are neither.
            EXPECT_GT(picture.Count(560, 480, 800, 540, [&](const Rgb& p) {
                return p.g > shade.g + 15 && p.g < lit.g - 15 && Greenish(p);
            }), 20);
        } else {
            EXPECT_NEAR(shade.g, lit.g, 12) << "no shadow: " << shade << " against " << lit;
        }
    }
}

TEST_F(ScreenshotTest, BenchPrintsFrameFigures) {
    ASSERT_EQ(Launch("--scene ScreenshotTest --bench-frames 5"), 0) << err;
    std::smatch figures;
    const std::regex line(R"(bench: scene ScreenshotTest, 1280 x 720, .*: 5 frames, ([0-9.]+) ms a frame \(simulation ([0-9.]+) ms, drawing ([0-9.]+) ms\), ([0-9]+) draw calls, ([0-9]+) triangles)");
    ASSERT_TRUE(std::regex_search(out, figures, line)) << out << err;
    EXPECT_GT(std::stod(figures[1]), 0);
    // The ground, the cube and the hill one call each, the sky, the laser, and the interface in two
    // (its plain rectangles, then the text's picture); no shadow map on the software renderer.
    EXPECT_EQ(std::stoi(figures[4]), 7);
    EXPECT_GE(std::stol(figures[5]), 200 + 12 + 1 + 2 + 8 * 8 * 2);
}

TEST_F(ScreenshotTest, TheEndlessRoadRunsOnWithoutAGapAfterItsPiecesHaveSwapped) {
    // 280 m down the road of two 32.8 m pieces: eight swaps. The lane left of the car ahead is
    // asphalt all the way from the bottom of the view to the car, with no sky or ground between.
    std::ofstream(dir / "ride.txt") << "session isFirstLaunch false\nsession currentChapterNumber 6\n"
                                       "session currentLevelNumber 3\nscene GamePlayScene\nframes 1\n"
                                       "click /ObjectiveScreen/Panel/StartButton\nrun 20\n"
                                       "expect log EnterHere..... == 8\n";
    ASSERT_EQ(Launch("--script ride.txt --screenshot shot.png"), 0) << err << out;
    const Picture picture(dir / "shot.png");
    ASSERT_TRUE(picture.loaded()) << err;
    auto asphalt = [](const Rgb& c) {
        return std::abs(c.r - c.g) < 20 && std::abs(c.g - c.b) < 20 && c.r > 60 && c.r < 150;
    };
    for (int y = 440; y < 715; y += 5) EXPECT_TRUE(asphalt(picture.At(540, y))) << "row " << y << ": " << picture.At(540, y);
}

TEST_F(ScreenshotTest, ABarrelChainShowsItsFireballThroughTheScope) {
    // The convoy level through the scope, 1.3 s after a shot at the first barrel of the row (the
    // chain has gone two barrels on), against the same view with no shot: the blast's fire glows
    // orange over the road, which shows none of it on its own.
    auto orange = [](const Rgb& c) { return c.r > 200 && c.g > 90 && c.g < 215 && c.b < 120; };
    int fire[2] = {0, 0};
    for (bool shot : {false, true}) {
        SCOPED_TRACE(shot ? "shot" : "no shot");
        std::ofstream(dir / "blast.txt")
            << "session isFirstLaunch false\nsession currentChapterNumber 7\nsession currentLevelNumber 0\n"
               "session currentSelectedGunIndex 1\nscene GamePlayScene\nframes 1\n"
               "click /ObjectiveScreen/Panel/StartButton\nrun 3\n"
               "set /qorvanFPSMain/Look/MainCamera/Holder/Weapon1 WeaponBehavior.shotSpread 0\n"
               "set /qorvanFPSMain/Look/MainCamera/Holder/Weapon1 WeaponBehavior.shotSpreadAmt 0\n"
               "run 14\nzoom 0.6\nrun 0.5\naim /Levels/Demolition1/Barrel1/Body\n"
            << (shot ? "fire\n" : "") << "run 1.3\n";
        ASSERT_EQ(Launch("--script blast.txt --screenshot blast.png"), 0) << err;
        const Picture picture(dir / "blast.png");
        ASSERT_TRUE(picture.loaded()) << err;
        fire[shot ? 1 : 0] = picture.Count(440, 120, 840, 420, orange);
    }
    EXPECT_LT(fire[0], 1000);
    EXPECT_GT(fire[1], 8000) << "orange pixels without the shot: " << fire[0];
}

TEST_F(ScreenshotTest, TheLowEndPresetIsChosenOnTheSoftwareRendererAndCanBeSwitchedOff) {
    // The first run stores the choice and draws the world at the lowest quality's half size; the
    // preset switched off, the quality's own size (85 % at the default quality) comes back.
    const std::regex scale(R"(the world drawn at ([0-9]+) %)");
    std::smatch drawn;
    std::ofstream(dir / "check.txt") << "expect pref LowEndPreset == 1\n";
    ASSERT_EQ(Launch("--scene ScreenshotTest --script check.txt --bench-frames 3"), 0) << err;
    ASSERT_TRUE(std::regex_search(out, drawn, scale)) << out << err;
    EXPECT_EQ(drawn[1], "50");
    std::ofstream(dir / "off.txt") << "pref LowEndPreset int 0\nframes 1\n";
    ASSERT_EQ(Launch("--scene ScreenshotTest --script off.txt --bench-frames 3"), 0) << err;
    ASSERT_TRUE(std::regex_search(out, drawn, scale)) << out << err;
    EXPECT_EQ(drawn[1], "85");
}

TEST_F(ScreenshotTest, ScreenshotOptionsNeedTheWindow) {
    EXPECT_EQ(Launch("--headless --screenshot shot.png --script -"), 2);
    EXPECT_NE(err.find("leave out --headless"), std::string::npos) << err;
}

} // namespace
