// A session played in the real window with the desktop's own events is recorded as a headless
// script; the game run headless on that script leaves exactly the stored values the window did.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "App/SessionRecorder.h"
#include "Menus/SaveFile.h"
#include "Menus/Session/SessionManager.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Screen.h"
#include "Platform/Generated/GeneratedContent.h"
#include "Platform/UI/ScreenElement.h"
#include "Window/WindowFixture.h"

namespace {

using namespace Platform;
namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class RecordReplayWindowTest : public WindowTesting::WindowFixture {
protected:
    std::ostringstream script;
    App::SessionRecorder recorder{script};

    /// Frames as the game's own loop runs them: the window takes in the desktop's events at the
    /// end of each frame.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            recorder.FrameStarts();
            engine->RunFrame(1.0 / 60);
        }
    }
    /// Where the desktop reports the centre of an element (window units, y down from the top).
    static std::pair<int, int> DesktopPoint(std::string_view path) {
        GameObject* object = Find(path);
        EXPECT_TRUE(object) << path;
        if (object)
            for (const auto& component : object->components())
                if (const auto* element = dynamic_cast<const ScreenElement*>(component.get())) {
                    const Vector2 centre = element->ScreenRect().Center();
                    return {static_cast<int>(centre.x), Screen::height() - static_cast<int>(centre.y)};
                }
        return {0, 0};
    }
    void ClickOn(std::string_view path) {
        const auto [x, y] = DesktopPoint(path);
        Push(Motion(x, y, 0, 0, 0));
        Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y));
        Frames(2);
        Push(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y));
        Frames(3);
    }
    /// Presses on the element, moves the mouse by dx over a few events, lets go.
    void DragOn(std::string_view path, int dx) {
        const auto [x, y] = DesktopPoint(path);
        Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y));
        Frames(1);
        for (int step = 1; step <= 4; ++step) {
            Push(Motion(x + dx * step / 4, y, dx / 4, 0, SDL_BUTTON_LMASK));
            Frames(1);
        }
        Push(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x + dx, y));
        Frames(2);
    }
    /// Plays the recorded script headless in a fresh data folder and compares its stored values
    /// with the window's, exactly.
    void ExpectTheReplayToLeaveTheSameValues(const std::string& recorded) {
        char pattern[] = "/tmp/sniper-replay-XXXXXX";
        const fs::path dir = mkdtemp(pattern);
        std::ofstream(dir / "session.txt") << recorded;
        const std::string game = "cd '" + dir.string() + "' && '" SNIPER_BINARY "' --assets-root '" SNIPER_SOURCE_DIR
                                 "/assets' --data-dir data ";
        const int replay = std::system((game + "--headless --script session.txt >replay.txt 2>&1").c_str());
        EXPECT_TRUE(WIFEXITED(replay) && WEXITSTATUS(replay) == 0) << ReadFile(dir / "replay.txt");
        const int exported = std::system((game + "--export-save replayed.json >/dev/null 2>&1").c_str());
        EXPECT_TRUE(WIFEXITED(exported) && WEXITSTATUS(exported) == 0);
        const auto windowValues = nlohmann::json::parse(SaveFile::Write(engine->preferences))["preferences"];
        const auto replayedValues = nlohmann::json::parse(ReadFile(dir / "replayed.json"))["preferences"];
        EXPECT_EQ(replayedValues.dump(1), windowValues.dump(1)) << "the stored values, exactly";
        if (!HasFailure()) fs::remove_all(dir);
        else std::cerr << "the recorded session and the replay's output are in " << dir << std::endl;
    }
    void Tap(SDL_Keycode key) {
        Push(Key(SDL_KEYDOWN, key));
        Frames(2);
        Push(Key(SDL_KEYUP, key));
        Frames(2);
    }
};

TEST_F(RecordReplayWindowTest, TheHeadlessReplayLeavesTheStoredValuesOfTheWindowSession) {
    if (ranElsewhere) return;
    GeneratedContent::RegisterAll();
    SessionManager::SetInitialValues();
    engine->preferences.SetInt("ConsentAccepted", 1);
    engine->preferences.SetInt("ConsentValue", 0);
    engine->preferences.SetInt("Coins", 500);
    recorder.Begin(*engine, "MenuScene", 1.0 / 60);
    window->SetInputObserver(&recorder);
    ASSERT_EQ(engine->scenes.LoadNow("MenuScene"), "");
    Frames(200);

    // The daily bonus offers its first day: claimed, which stores the moment of the claim.
    ASSERT_TRUE(Find("/DailyBonus/Panel")->activeInHierarchy());
    ClickOn("/DailyBonus/Panel/Window/Cards/Day1");
    // The settings: music dragged down, sound up, the look flipped, the panel closed.
    ClickOn("/HeaderFooter/Bar/SettingsButton");
    ASSERT_TRUE(Find("/Settings")->activeInHierarchy());
    DragOn("/Settings/Panel/Music/Slider", -150);
    DragOn("/Settings/Panel/Sound/Slider", 90);
    ClickOn("/Settings/Panel/Invert/Button");
    ClickOn("/Settings/Panel/Close");
    // The back key opens the exit dialog, a second one closes it again; the store is a click away.
    Tap(SDLK_ESCAPE);
    Frames(70);
    Tap(SDLK_ESCAPE);
    Frames(20);
    ClickOn("/MenuCanvas/MainMenu/Store");
    Frames(400);
    window->SetInputObserver(nullptr);
    recorder.End(*engine);

    EXPECT_EQ(engine->preferences.GetInt("Coins"), 600) << "the first day's 100 coins";
    EXPECT_TRUE(engine->preferences.HasKey("DAILY_BONUS_LAST_TIME_"));
    const float music = engine->preferences.GetFloat("Music", -1);
    EXPECT_GT(music, 0.0f);
    EXPECT_LT(music, 0.4f) << "the drag moved the music slider";
    EXPECT_EQ(engine->preferences.GetInt("LookInvertY"), 1);
    const std::string recorded = script.str();
    EXPECT_NE(recorded.find("input pointer down"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("input key down Escape"), std::string::npos) << recorded;

    ExpectTheReplayToLeaveTheSameValues(recorded);
}

TEST_F(RecordReplayWindowTest, AHuntPlayedWithTheMouseAndKeysReplaysToTheSameOutcome) {
    if (ranElsewhere) return;
    GeneratedContent::RegisterAll();
    SessionManager::SetInitialValues();
    recorder.Begin(*engine, "GamePlayScene", 1.0 / 60);
    window->SetInputObserver(&recorder);
    ASSERT_EQ(engine->scenes.LoadNow("GamePlayScene"), "");
    Frames(2);
    ClickOn("/ObjectiveScreen/Panel/StartButton");
    Frames(150);
    // A look to the right with the left button held on the view, the wheel up three steps, a shot.
    Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 640, 360));
    for (int step = 1; step <= 10; ++step) {
        Push(Motion(640 + 7 * step, 360 - step, 7, -1, SDL_BUTTON_LMASK));
        Frames(1);
    }
    Push(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 710, 350));
    SDL_Event wheel{};
    wheel.wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 3;
    wheel.wheel.preciseY = 3;
    Push(wheel);
    Frames(30);
    Tap(SDLK_SPACE);
    // The shot alarms the level: the deer runs; the hunt goes on for a while before the recording ends.
    Frames(600);
    window->SetInputObserver(nullptr);
    recorder.End(*engine);

    EXPECT_EQ(engine->preferences.GetInt("StatShots"), 1);
    const std::string recorded = script.str();
    EXPECT_NE(recorded.find("input zoomdrag"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("input axis add"), std::string::npos) << "the drag turned the view";
    ExpectTheReplayToLeaveTheSameValues(recorded);
}

} // namespace
