#include "Platform/Window/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>

#include "Platform/Core/Log.h"
#include "Platform/Core/Screen.h"
#include "Platform/Input/TouchControls.h"
#include "Platform/Window/FrameRenderer.h"
#include "Platform/Window/detail/WindowInput.h"

namespace Platform {

// Owns the window and its context and frees the context first. Null handles are skipped, so Open
// can drop a half-built one at any step.
struct Window::Native {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    detail::WindowInput input;
    FrameRenderer* renderer = nullptr;
    bool closed = false;
    bool fullscreen = false;

    ~Native() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    }

    /// The screen's size is the drawable's, in pixels; the mouse reports window units.
    void Measure() {
        int pixelsWide = 0, pixelsHigh = 0, unitsWide = 0, unitsHigh = 0;
        SDL_GL_GetDrawableSize(window, &pixelsWide, &pixelsHigh);
        SDL_GetWindowSize(window, &unitsWide, &unitsHigh);
        Screen::SetSize(pixelsWide, pixelsHigh);
        // A window 1280 units wide with 2560 pixels gets a scale of 2. A size of zero falls back
        // to 1 instead of dividing by it.
        input.SetPixelScale({unitsWide > 0 ? static_cast<float>(pixelsWide) / static_cast<float>(unitsWide) : 1.0f,
                             unitsHigh > 0 ? static_cast<float>(pixelsHigh) / static_cast<float>(unitsHigh) : 1.0f});
    }
};

Window::Window(std::unique_ptr<Native> native) : native_(std::move(native)) {}

// Defaulted here and not in the header, because unique_ptr can delete Native only where the type
// is complete.
Window::~Window() = default;

std::unique_ptr<Window> Window::Open(const Options& options, std::string& error) {
    // Touches arrive once, as fingers, not also as a mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Only a real desktop: without one the library would fall back to drawing off screen, unseen
    // (SDL_VIDEODRIVER in the environment still picks another).
    std::string drivers;
    if (const char* x = std::getenv("DISPLAY"); x && *x) drivers = "x11";
    if (const char* wayland = std::getenv("WAYLAND_DISPLAY"); wayland && *wayland)
        drivers += drivers.empty() ? "wayland" : ",wayland";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.empty() ? "x11" : drivers.c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        error = std::string("the video system did not start: ") + SDL_GetError();
        return nullptr;
    }
    auto native = std::make_unique<Native>();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // the outline effect marks its objects there
    native->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      options.width, options.height,
                                      SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!native->window) {
        error = std::string("the window did not open: ") + SDL_GetError();
        return nullptr;
    }
    native->context = SDL_GL_CreateContext(native->window);
    if (!native->context) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(native->window, native->context);
    if (epoxy_gl_version() < 33) {
        error = "the graphics driver offers OpenGL " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10) + ", the game needs 3.3";
        return nullptr;
    }
    // Adaptive sync where the driver has it, else plain vertical sync.
    if (options.verticalSync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!options.verticalSync) SDL_GL_SetSwapInterval(0);
    native->Measure();
    return std::unique_ptr<Window>(new Window(std::move(native)));
}

bool Window::closed() const { return native_->closed; }

void Window::Present() {
    const auto start = std::chrono::steady_clock::now();
    SDL_GL_SwapWindow(native_->window);
    // A hidden window shows nothing and its swap does not wait: rest instead of spinning.
    if (SDL_GetWindowFlags(native_->window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) SDL_Delay(16);
    // The time handed over includes the wait for the screen's refresh and the rest of a hidden
    // window.
    if (native_->renderer)
        native_->renderer->AddPresentSeconds(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

void Window::PumpEvents() {
    SDL_Event event;
    // Empties the queue each time, so no event is left to lag a frame behind.
    while (SDL_PollEvent(&event)) {
        switch (native_->input.Handle(event)) {
        case detail::WindowInput::Action::Close: native_->closed = true; break;
        case detail::WindowInput::Action::ToggleFullscreen: ToggleFullscreen(); break;
        case detail::WindowInput::Action::ToggleHelp: ToggleHelp(); break;
        case detail::WindowInput::Action::Resized: native_->Measure(); break;
        case detail::WindowInput::Action::None: break;
        }
    }
}

void Window::ToggleFullscreen() {
    native_->fullscreen = !native_->fullscreen;
    SDL_SetWindowFullscreen(native_->window, native_->fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Measured at once, so Screen and the pointer scale do not wait for a resize event.
    native_->Measure();
}

bool Window::fullscreen() const { return native_->fullscreen; }

void Window::ToggleHelp() {
    if (!native_->renderer) return;
    native_->renderer->SetHelpText(native_->renderer->helpShown() ? "" : HelpText());
}

void Window::SetRenderer(FrameRenderer* renderer) { native_->renderer = renderer; }

void Window::SetInputObserver(InputObserver* observer) { native_->input.SetObserver(observer); }

std::string Window::graphicsName() const {
    // glGetString returns null on failure, and a std::string must not be built from null, hence
    // the question marks.
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer ? renderer : "?") + ", OpenGL " + (version ? version : "?");
}

const char* Window::HelpText() {
    return "Controls\n"
           "\n"
           "Mouse or touch: the buttons and sliders on the screen\n"
           "In a hunt the mouse aims (Esc lets it go); right button: scope in and out; left: fire\n"
           "Drag on empty screen, or move the mouse with the right button held: look\n"
           "Mouse wheel: zoom\n"
           "Space, or the gamepad's right trigger or A: fire\n"
           "R, or the gamepad's X: reload\n"
           "E: use (a friendly soldier under the crosshair follows you, or stays)\n"
           "W A S D or the arrows: drive the car of a car-and-gun level\n"
           "Esc, or the gamepad's B: back\n"
           "Gamepad sticks: move and look; Start: pause\n"
           "F11: fullscreen          F1: this help\n"
           "\n"
           "Scope: range to the aim and the rifle's reach, upper right (red: out of reach)\n"
           "A missed shot: a marker where it struck, and how far and which way it passed\n"
           "Bullet time: any key or a tap skips to the kill; the complete screen replays it\n"
           "Settings, AIM COMFORT: left-handed HUD, colour-blind-safe aids, marks over who\n"
           "heard a shot, reset aim\n"
           "Settings, LOW-END: the low-end preset (60 frames a second without a graphics card)\n"
           "Main menu, STATISTICS: shots, hits, accuracy, kills, the last 20 levels\n"
           "Settings, YOUR DATA: export or import the save (save-export.json); PRIVACY: consent again\n"
           "./play --record FILE: this session as a script that plays it again headless";
}

void Window::EndFrame() {
    Present();
    HoldPointerAsWanted();
    PumpEvents();
}

void Window::HoldPointerAsWanted() {
    const bool wanted = pointerCaptureAllowed_ && TouchControls::Current().pointerCaptureWanted();
    if (!native_->input.SetCaptured(wanted)) return;
    // Relative mode hides the pointer and keeps it in the window; where the desktop refuses it,
    // the motion's own relative steps still turn the view.
    if (SDL_SetRelativeMouseMode(wanted ? SDL_TRUE : SDL_FALSE) != 0 && wanted)
        Log::Write(std::string("WINDOW: the pointer could not be captured: ") + SDL_GetError());
}

bool Window::pointerCaptured() const { return native_->input.captured(); }

} // namespace Platform
