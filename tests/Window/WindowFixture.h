#pragma once
// The window in process for a test: an engine with a real window and renderer, and events pushed
// into the window's queue as the desktop would. Without a display each test runs itself again under
// a virtual one (xvfb-run, software rendering), and skips when there is none to be had.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Window/FrameRenderer.h"
#include "Platform/Window/Window.h"

namespace WindowTesting {

using namespace Platform;

class WindowFixture : public ::testing::Test {
protected:
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Window> window;
    std::unique_ptr<FrameRenderer> renderer;
    bool ranElsewhere = false;

    void SetUp() override {
        if (!std::getenv("DISPLAY")) {
            RunUnderVirtualDisplay();
            return;
        }
        engine = std::make_unique<Engine>();
        std::string error;
        Window::Options options;
        options.verticalSync = false;
        window = Window::Open(options, error);
        ASSERT_TRUE(window) << error;
        renderer = FrameRenderer::Create(error);
        ASSERT_TRUE(renderer) << error;
        window->SetRenderer(renderer.get());
        engine->AddSystem(*renderer);
        engine->AddSystem(*window);
        window->PumpEvents();  // what the desktop said on opening
    }
    void TearDown() override {
        if (!engine) return;
        engine->RemoveSystem(*renderer);
        engine->RemoveSystem(*window);
        renderer.reset();
        window.reset();
        engine.reset();
    }

    void RunUnderVirtualDisplay() {
        ranElsewhere = true;
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "no display and no xvfb-run (scripts/install-deps installs xvfb)";
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string command = "LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -n " + std::to_string(600 + getpid() % 300) +
                                    " -s '-screen 0 1280x720x24' /proc/" + std::to_string(getpid()) +
                                    "/exe --gtest_filter=" + test->test_suite_name() + "." + test->name() +
                                    " >/dev/null 2>&1";
        // /proc/PID/exe of this very program, run again for this one test.
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "under the virtual display the test failed; run it there to see why: " << command;
    }

    /// Frames for that many seconds, at 60 a second.
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) Frame();
    }
    /// An object of any live scene, by its path.
    static GameObject* Find(std::string_view path) {
        for (Scene* scene : SceneManager::LiveScenes())
            if (GameObject* object = scene->FindByPath(path, true)) return object;
        return nullptr;
    }

    /// Pushes an event as the desktop would and lets a frame run on it.
    static void Push(SDL_Event event) { SDL_PushEvent(&event); }
    void Frame() {
        window->PumpEvents();
        engine->RunFrame(1.0 / 60);
    }
    static SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
        SDL_Event event{};
        event.button.type = type;
        event.button.button = button;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
        return event;
    }
    static SDL_Event Motion(int x, int y, int dx, int dy, Uint32 buttons) {
        SDL_Event event{};
        event.motion.type = SDL_MOUSEMOTION;
        event.motion.state = buttons;
        event.motion.x = x;
        event.motion.y = y;
        event.motion.xrel = dx;
        event.motion.yrel = dy;
        return event;
    }
    static SDL_Event Key(Uint32 type, SDL_Keycode key) {
        SDL_Event event{};
        event.key.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        return event;
    }
};

} // namespace WindowTesting
