// The intro video in the game's window, under a virtual display with software rendering: the
// loading scene shows the clip's pictures full screen, and a key press brings the loading screen.
#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

/// A screenshot read back, pixels by (x, y) from the top-left.
class Shot {
public:
    explicit Shot(const fs::path& path) {
        int channels = 0;
        pixels_.reset(stbi_load(path.c_str(), &width_, &height_, &channels, 3));
    }
    bool loaded() const { return pixels_ != nullptr; }
    /// Pixels in the rectangle for which the test holds.
    template <class Test>
    int Count(int x0, int y0, int x1, int y1, Test test) const {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const unsigned char* p = pixels_.get() + (static_cast<std::size_t>(y) * width_ + x) * 3;
                count += test(p[0], p[1], p[2]) ? 1 : 0;
            }
        return count;
    }

private:
    struct Free {
        void operator()(unsigned char* p) const { stbi_image_free(p); }
    };
    std::unique_ptr<unsigned char, Free> pixels_;
    int width_ = 0, height_ = 0;
};

/// The dusk sky's orange near the horizon, which only the video shows.
bool Dusk(int r, int g, int b) { return r > 150 && g > 60 && g < 170 && b < 90 && r > g + 50; }
/// The title's gold, in the video and on the loading screen.
bool Gold(int r, int g, int b) { return r > 220 && g > 170 && g < 225 && b < 100; }

class VideoWindowTest : public ::testing::Test {
protected:
    fs::path dir;
    std::string err;

    void SetUp() override {
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
        char pattern[] = "/tmp/sniper-video-XXXXXX";
        dir = mkdtemp(pattern);
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }

    /// Runs the script in the game's window on a 1280 x 720 virtual screen and keeps the last frame.
    int Shoot(const std::string& script) {
        std::ofstream(dir / "script.txt") << script;
        const std::string firstDisplay = std::to_string(100 + (getpid() + 250) % 500);
        const std::string command = "cd '" + dir.string() + "' && LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -n " +
                                    firstDisplay + " -s '-screen 0 1280x720x24' '" SNIPER_BINARY
                                    "' --data-dir data --assets-root '" SNIPER_SOURCE_DIR
                                    "/assets' --script script.txt --screenshot shot.png >out.txt 2>err.txt";
        const int status = std::system(command.c_str());
        std::ifstream file(dir / "err.txt");
        std::ostringstream text;
        text << file.rdbuf();
        err = text.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(VideoWindowTest, TheIntroFillsTheWindowAndAKeyBringsTheLoadingScreen) {
    const std::string start = "pref ConsentAccepted int 1\nscene LoadingScene\n";
    ASSERT_EQ(Shoot(start + "run 2.6\n"), 0) << err;
    {
        const Shot shot(dir / "shot.png");
        ASSERT_TRUE(shot.loaded()) << err;
        // Dusk over the hills from edge to edge, and the title across the middle.
        EXPECT_GT(shot.Count(0, 330, 200, 400, Dusk), 4000);
        EXPECT_GT(shot.Count(1080, 330, 1280, 400, Dusk), 2000);
        EXPECT_GT(shot.Count(140, 200, 1140, 320, Gold), 20000);
    }
    ASSERT_EQ(Shoot(start + "run 1\nhold Back\nframes 3\n"), 0) << err;
    const Shot shot(dir / "shot.png");
    ASSERT_TRUE(shot.loaded()) << err;
    EXPECT_EQ(shot.Count(0, 300, 1280, 460, Dusk), 0) << "the video is gone";
    EXPECT_GT(shot.Count(240, 210, 1040, 320, Gold), 5000) << "the loading screen's title";
}

} // namespace
