// Interface widgets and the touch-controls kit: layout of rectangles under a scaled canvas, the
// pointer reaching the topmost element that takes it, whole gestures, buttons, sliders, scroll
// views, on-screen buttons and pads feeding virtual inputs, the back key, and a screen from
// scene data.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Lifecycle.h"
#include "Platform/Core/Screen.h"
#include "Platform/Core/Transform.h"
#include "Platform/Input/TouchButton.h"
#include "Platform/Input/TouchControls.h"
#include "Platform/Input/TouchPad.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/InterfaceInput.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/ScrollRect.h"
#include "Platform/UI/Slider.h"
#include "Platform/UI/Text.h"

namespace {

using namespace Platform;
using Lines = std::vector<std::string>;

/// Receives wired calls: the pressed object and slider values.
class WidgetProbe : public Component {
public:
    std::vector<std::string> pressed;
    std::vector<double> values;
    void Pressed(GameObject* button) { pressed.push_back(button ? button->name() : "<none>"); }
    void Value(double value) { values.push_back(value); }
    void Bind(Binder& b) override {
        b.Operation("Pressed", this, &WidgetProbe::Pressed).Operation("Value", this, &WidgetProbe::Value);
    }
};
SNIPER_COMPONENT(WidgetProbe);

/// Writes every pointer event it takes into a shared log.
class Recorder : public Component,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerClickHandler,
                 public BeginDragHandler,
                 public DragHandler,
                 public EndDragHandler {
public:
    static inline Lines* log = nullptr;
    Vector2 dragged{0, 0};
    void OnPointerDown(PointerEventData&) override { Note("Down"); }
    void OnPointerUp(PointerEventData&) override { Note("Up"); }
    void OnPointerClick(PointerEventData&) override { Note("Click"); }
    void OnBeginDrag(PointerEventData&) override { Note("BeginDrag"); }
    void OnDrag(PointerEventData& data) override {
        Note("Drag");
        dragged += data.delta;
    }
    void OnEndDrag(PointerEventData&) override { Note("EndDrag"); }

private:
    void Note(const char* event) { log->push_back(name() + "." + event); }
};

struct Layout {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position{0, 0};
    Vector2 size{100, 100};
};

void ExpectRect(const ScreenElement::Rect& rect, float x, float y, float width, float height) {
    constexpr float tolerance = 1e-3f;
    EXPECT_NEAR(rect.x, x, tolerance);
    EXPECT_NEAR(rect.y, y, tolerance);
    EXPECT_NEAR(rect.width, width, tolerance);
    EXPECT_NEAR(rect.height, height, tolerance);
}

class InterfaceTest : public ::testing::Test {
protected:
    Engine engine;
    Lines log;
    InterfaceInput& ui = InterfaceInput::Current();

    void SetUp() override {
        Recorder::log = &log;
        Screen::SetSize(1280, 720);
    }
    void TearDown() override { Screen::SetSize(Screen::headlessWidth, Screen::headlessHeight); }

    GameObject* MakeCanvas(const char* name = "Canvas", int sortingOrder = 0) {
        GameObject* object = GameObject::Create(name);
        object->AddComponent<Canvas>()->sortingOrder = sortingOrder;
        return object;
    }
    static RectTransform* Place(GameObject* object, const Layout& layout) {
        auto* rect = object->AddComponent<RectTransform>();
        rect->anchorMin = layout.anchorMin;
        rect->anchorMax = layout.anchorMax;
        rect->pivot = layout.pivot;
        rect->anchoredPosition = layout.position;
        rect->sizeDelta = layout.size;
        return rect;
    }
    static GameObject* Element(const char* name, GameObject* parent, const Layout& layout = {}) {
        GameObject* object = GameObject::Create(name, &parent->transform());
        Place(object, layout);
        return object;
    }
    static Button* MakeButton(const char* name, GameObject* parent, const Layout& layout = {}) {
        GameObject* object = Element(name, parent, layout);
        object->AddComponent<Image>();
        return object->AddComponent<Button>();
    }
    /// Counts the clicks of a button in the log as "Name.Click".
    void Count(Button* button) {
        button->onClick.AddListener([this, name = button->name()] { log.push_back(name + ".Click"); });
    }
    void Tap(Vector2 at) {
        ui.PointerDown(at);
        ui.PointerUp(at);
    }
    void Frame() { engine.RunFrame(1.0 / 60); }
};

// ---- layout ----

struct RectCase {
    const char* name;
    Vector2 screen;
    Canvas::ScaleMode mode;
    float match;
    float constantScale;
    Layout element;
    ScreenElement::Rect expected;  // pixels
};

TEST_F(InterfaceTest, RectanglesFollowAnchorsPivotAndSizeUnderAScaledCanvas) {
    using Mode = Canvas::ScaleMode;
    const Vector2 wide{1920, 1080}, square{1000, 1000};
    const RectCase cases[] = {
        {"centred, 1.5 pixels a unit", wide, Mode::ScaleWithScreenSize, 0.5f, 1, {}, {885, 465, 150, 150}},
        {"bottom-left corner", wide, Mode::ScaleWithScreenSize, 0.5f, 1,
         {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}}, {15, 30, 150, 75}},
        {"top-right corner, pivot there", wide, Mode::ScaleWithScreenSize, 0.5f, 1,
         {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}}, {1755, 990, 150, 75}},
        {"stretched with margins", wide, Mode::ScaleWithScreenSize, 0.5f, 1,
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}}, {30, 15, 1860, 1050}},
        {"bottom bar across the width", wide, Mode::ScaleWithScreenSize, 0.5f, 1,
         {{0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 80}}, {0, 7.5f, 1920, 120}},
        {"square screen matching the width", square, Mode::ScaleWithScreenSize, 0, 1,
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}}, {421.875f, 460.9375f, 156.25f, 78.125f}},
        {"square screen matching the height", square, Mode::ScaleWithScreenSize, 1, 1,
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}},
         {1000.0f * 260 / 720, 1000.0f * 310 / 720, 1000.0f * 200 / 720, 1000.0f * 100 / 720}},
        {"constant pixel size", {1280, 720}, Mode::ConstantPixelSize, 0.5f, 2,
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}}, {440, 260, 400, 200}},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.name);
        Screen::SetSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
        GameObject* canvasObject = MakeCanvas();
        auto* canvas = canvasObject->GetComponent<Canvas>();
        canvas->uiScaleMode = c.mode;
        canvas->matchWidthOrHeight = c.match;
        canvas->scaleFactor = c.constantScale;
        const RectTransform* rect = Element("Element", canvasObject, c.element)->GetComponent<RectTransform>();
        ExpectRect(rect->ScreenRect(), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
        Lifecycle::DestroyImmediate(*canvasObject);
    }
}

TEST_F(InterfaceTest, ChildrenLieInTheirParentsRectangleAndTakeItsScale) {
    Screen::SetSize(1920, 1080);  // 1.5 pixels a unit
    GameObject* canvas = MakeCanvas();
    GameObject* panel = Element("Panel", canvas, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 200}});
    panel->transform().SetLocalScale({2, 2, 1});
    // An object without a rectangle in between passes the panel's on.
    GameObject* group = GameObject::Create("Group", &panel->transform());
    const RectTransform* corner =
        Element("Corner", group, {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50}})->GetComponent<RectTransform>();

    ExpectRect(panel->GetComponent<RectTransform>()->CanvasRect(), 100, 100, 800, 400);
    ExpectRect(corner->CanvasRect(), 800, 400, 100, 100);
    ExpectRect(corner->ScreenRect(), 1200, 600, 150, 150);
    ExpectRect(corner->rect(), -50, -50, 50, 50);
    const Vector2 local = corner->ScreenPointToLocal(corner->ScreenRect().Center());
    EXPECT_NEAR(local.x, -25, 1e-3f);
    EXPECT_NEAR(local.y, -25, 1e-3f);
}

// ---- what the pointer reaches ----

TEST_F(InterfaceTest, ThePointerReachesTheTopmostElementThatResponds) {
    GameObject* canvas = MakeCanvas();
    Button* below = MakeButton("Below", canvas);
    Button* above = MakeButton("Above", canvas);  // the later sibling draws on top
    Count(below);
    Count(above);
    const Vector2 centre{640, 360};

    Tap(centre);
    EXPECT_EQ(log, (Lines{"Above.Click"}));

    log.clear();
    above->SetInteractable(false);
    Tap(centre);
    EXPECT_EQ(log, (Lines{"Below.Click"}));

    log.clear();
    above->SetInteractable(true);
    auto* group = above->gameObject().AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    Tap(centre);
    EXPECT_EQ(log, (Lines{"Below.Click"}));

    log.clear();
    group->blocksRaycasts = true;
    group->interactable = false;  // the group switches its buttons off
    Tap(centre);
    EXPECT_EQ(log, (Lines{"Below.Click"}));

    log.clear();
    group->interactable = true;
    above->GetComponent<Image>()->raycastTarget = false;  // its picture no longer catches the pointer
    Tap(centre);
    EXPECT_EQ(log, (Lines{"Below.Click"}));

    log.clear();
    above->GetComponent<Image>()->raycastTarget = true;
    // A plain picture over both hides them: it takes the tap and nothing handles it.
    Element("Cover", canvas)->AddComponent<Image>();
    Tap(centre);
    EXPECT_TRUE(log.empty());
    Tap({10, 10});  // beside all of them
    EXPECT_TRUE(log.empty());
}

TEST_F(InterfaceTest, HigherCanvasesWinAndLabelsPassTheirTapsToTheirButton) {
    GameObject* high = MakeCanvas("High", 5);
    GameObject* low = MakeCanvas("Low", 0);  // later in the hierarchy, but lower in order
    Button* top = MakeButton("Top", high);
    Button* under = MakeButton("Under", low);
    Count(top);
    Count(under);
    GameObject* label = Element("Label", &top->gameObject(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    label->AddComponent<Text>()->text = "Go";

    EXPECT_EQ(ui.Raycast({640, 360}), label);
    EXPECT_EQ(ui.RaycastAll({640, 360}), (std::vector<GameObject*>{label, &top->gameObject(), &under->gameObject()}));
    Tap({640, 360});
    EXPECT_EQ(log, (Lines{"Top.Click"}));

    log.clear();
    high->SetActive(false);
    Tap({640, 360});
    EXPECT_EQ(log, (Lines{"Under.Click"}));
    EXPECT_EQ(ui.RootCanvases(), (std::vector<Canvas*>{low->GetComponent<Canvas>()}));
}

TEST_F(InterfaceTest, ADragRunsDownBeginDragsEndUpAndNoClick) {
    GameObject* canvas = MakeCanvas();
    GameObject* pad = Element("Pad", canvas, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    pad->AddComponent<Image>();
    auto* recorder = pad->AddComponent<Recorder>();

    ui.PointerDown({100, 100}, 0);
    ui.PointerMove({104, 103}, 0);  // within the drag threshold: still a tap
    EXPECT_EQ(log, (Lines{"Pad.Down"}));
    ui.PointerMove({130, 100}, 0);
    ui.PointerMove({160, 120}, 0);
    ui.PointerUp({170, 120}, 0);
    EXPECT_EQ(log, (Lines{"Pad.Down", "Pad.BeginDrag", "Pad.Drag", "Pad.Drag", "Pad.Drag", "Pad.EndDrag", "Pad.Up"}));
    EXPECT_EQ(recorder->dragged, (Vector2{70, 20}));  // the drags add up to the whole movement
    EXPECT_FALSE(ui.IsPointerDown(0));

    log.clear();
    ui.PointerDown({300, 300}, 0);
    ui.PointerMove({305, 302}, 0);
    ui.PointerUp({305, 302}, 0);
    EXPECT_EQ(log, (Lines{"Pad.Down", "Pad.Up", "Pad.Click"}));
}

// ---- buttons ----

TEST_F(InterfaceTest, AClickRunsTheWiredCallsAndTheListenersOnceAndOnlyWhenInteractable) {
    GameObject* canvas = MakeCanvas();
    auto* probe = GameObject::Create("Probe")->AddComponent<WidgetProbe>();
    Button* button = MakeButton("Start", canvas);
    button->gameObject().SetTag("TAG_BTN_OBJECTIVE_START");
    button->onClick.calls.push_back({probe->gameObject().Id(), "WidgetProbe", "Pressed", {}, true});
    int heard = 0;
    std::string heardTag;
    button->onClick.AddListener([&] {
        ++heard;
        heardTag = Button::lastPressed()->tag();
    });

    ui.PointerDown({640, 360});
    EXPECT_EQ(button->currentState(), Selectable::State::Pressed);
    EXPECT_EQ(heard, 0);  // a click needs the release
    ui.PointerUp({640, 360});
    EXPECT_EQ(probe->pressed, (Lines{"Start"}));  // the button hands over its own object
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(heardTag, "TAG_BTN_OBJECTIVE_START");
    EXPECT_EQ(button->currentState(), Selectable::State::Normal);

    // Released away from the button: no click.
    ui.PointerDown({640, 360});
    ui.PointerUp({5, 5});
    EXPECT_EQ(heard, 1);

    button->interactable = false;
    Tap({640, 360});
    button->Press();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(probe->pressed.size(), 1u);
}

TEST_F(InterfaceTest, TheRendererSeesTheStateTintAndTheGroupsOpacity) {
    GameObject* canvas = MakeCanvas();
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    Button* button = MakeButton("Buy", canvas);
    Image* image = button->GetComponent<Image>();
    image->color = {1, 0, 0, 0.8f};
    button->colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    button->spriteState.disabledSprite = "buy_locked";
    image->sprite = "buy";

    EXPECT_EQ(button->image(), image);
    EXPECT_EQ(image->DrawColor(), (Color{1, 0, 0, 0.4f}));
    ui.PointerDown({640, 360});
    EXPECT_EQ(image->DrawColor(), (Color{0.5f, 0, 0, 0.4f}));
    ui.PointerUp({640, 360});

    button->transition = Selectable::Transition::SpriteSwap;
    EXPECT_EQ(image->DrawSprite(), "buy");
    group->interactable = false;
    EXPECT_EQ(button->currentState(), Selectable::State::Disabled);
    EXPECT_EQ(image->DrawSprite(), "buy_locked");
}

// ---- sliders ----

TEST_F(InterfaceTest, DraggingASliderMovesItsValueAndReportsIt) {
    Screen::SetSize(1920, 1080);  // 1.5 pixels a unit: the track is 600 pixels long
    GameObject* canvas = MakeCanvas();
    GameObject* sliderObject = Element("Volume", canvas, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 40}});
    auto* slider = sliderObject->AddComponent<Slider>();
    GameObject* area = Element("Handle Slide Area", sliderObject, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    GameObject* handle = Element("Handle", area, {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {20, 0}});
    handle->AddComponent<Image>();
    sliderObject->AddComponent<Image>();
    slider->handleRect = handle->GetComponent<RectTransform>();
    slider->maxValue = 10;
    auto* probe = GameObject::Create("Probe")->AddComponent<WidgetProbe>();
    slider->onValueChanged.calls.push_back({probe->gameObject().Id(), "WidgetProbe", "Value", {}, true});
    const float left = 150, y = 180;  // the track's left end and middle height, in pixels

    // A press on the track jumps there; a drag follows the finger.
    ui.PointerDown({left + 150, y});
    EXPECT_FLOAT_EQ(slider->value, 2.5f);
    EXPECT_FLOAT_EQ(handle->GetComponent<RectTransform>()->anchorMin.x, 0.25f);
    ui.PointerMove({left + 300, y});
    ui.PointerMove({left + 900, y});  // past the end
    ui.PointerUp({left + 900, y});
    EXPECT_FLOAT_EQ(slider->value, 10);
    EXPECT_EQ(probe->values, (std::vector<double>{2.5, 5, 10}));

    // Taken by its handle it moves by the drag, without jumping to the finger.
    const Vector2 grip = handle->GetComponent<RectTransform>()->ScreenRect().Center() + Vector2{6, 0};
    ui.PointerDown(grip);
    EXPECT_FLOAT_EQ(slider->value, 10);
    ui.PointerMove(grip - Vector2{120, 0});
    ui.PointerUp(grip - Vector2{120, 0});
    EXPECT_FLOAT_EQ(slider->value, 8);

    slider->wholeNumbers = true;
    slider->SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider->value, 3);
    slider->SetValueWithoutNotify(7);
    EXPECT_EQ(probe->values.back(), 3);

    slider->interactable = false;
    ui.PointerDown({left + 30, y});
    ui.PointerMove({left + 90, y});
    ui.PointerUp({left + 90, y});
    EXPECT_FLOAT_EQ(slider->value, 7);
}

// ---- scroll views ----

class ScrollTest : public InterfaceTest {
protected:
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;

    void SetUp() override {
        InterfaceTest::SetUp();
        Screen::SetSize(1920, 1080);  // 1.5 pixels a unit
        GameObject* canvas = MakeCanvas();
        GameObject* view = Element("LevelList", canvas, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 300}});
        view->AddComponent<Image>();
        scroll = view->AddComponent<ScrollRect>();
        scroll->vertical = false;
        // 1200 units wide in a 400-unit window: 800 units to scroll through.
        content = Element("Content", view, {{0, 0}, {0, 1}, {0, 0}, {0, 0}, {1200, 0}})->GetComponent<RectTransform>();
        scroll->content = content;
        Frame();
    }
    void Drag(Vector2 from, Vector2 by, int steps) {
        ui.PointerDown(from);
        for (int i = 1; i <= steps; ++i) {
            ui.PointerMove(from + by * (static_cast<float>(i) / static_cast<float>(steps)));
            Frame();
        }
        ui.PointerUp(from + by);
    }
};

TEST_F(ScrollTest, DraggingMovesTheNormalisedPositionAndTheContent) {
    EXPECT_EQ(scroll->horizontalNormalizedPosition, 0);
    ExpectRect(content->CanvasRect(), 100, 100, 1200, 300);

    Drag({400, 300}, {-300, 40}, 5);  // 300 pixels left: 200 units of the 800
    EXPECT_NEAR(scroll->horizontalNormalizedPosition, 0.25f, 1e-5f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition, 1);  // it does not scroll vertically
    EXPECT_NEAR(content->CanvasRect().x, -100, 1e-2f);

    const float left = scroll->horizontalNormalizedPosition;
    for (int i = 0; i < 30; ++i) Frame();  // no inertia by default: it stays where the drag left it
    EXPECT_EQ(scroll->horizontalNormalizedPosition, left);

    Drag({400, 300}, {-3000, 0}, 5);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition, 1);
    Drag({400, 300}, {600, 0}, 5);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition, 0.5f, 1e-5f);

    // Written by code it is kept as written, past the end too.
    scroll->SetHorizontalNormalizedPosition(1.4f);
    Frame();
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition, 1.4f);
    EXPECT_NEAR(content->CanvasRect().x, 100 - 1.4f * 800, 1e-2f);
}

TEST_F(ScrollTest, WithInertiaAFlickGlidesOnAndSlowsToAStop) {
    scroll->inertia = true;
    Drag({400, 300}, {-150, 0}, 3);
    const float released = scroll->horizontalNormalizedPosition;
    EXPECT_NEAR(released, 0.125f, 1e-5f);
    Frame();
    const float glided = scroll->horizontalNormalizedPosition;
    EXPECT_GT(glided, released);
    for (int i = 0; i < 600; ++i) Frame();
    EXPECT_EQ(scroll->velocity(), (Vector2{0, 0}));
    EXPECT_LE(scroll->horizontalNormalizedPosition, 1);
    EXPECT_GT(scroll->horizontalNormalizedPosition, glided);
}

// ---- the touch-controls kit ----

TEST_F(InterfaceTest, ATouchButtonHoldsItsVirtualButtonWithFrameEdges) {
    GameObject* canvas = MakeCanvas();
    GameObject* fire = Element("Fire", canvas);
    fire->AddComponent<Image>();
    fire->AddComponent<TouchButton>()->buttonName = "Fire";

    ui.PointerDown({640, 360}, 0);
    ui.PointerDown({650, 370}, 1);  // a second finger on it too
    Frame();
    EXPECT_TRUE(TouchControls::GetButtonDown("Fire"));
    EXPECT_TRUE(TouchControls::GetButton("Fire"));
    Frame();
    EXPECT_FALSE(TouchControls::GetButtonDown("Fire"));
    EXPECT_TRUE(TouchControls::GetButton("Fire"));
    ui.PointerUp({640, 360}, 0);
    Frame();
    EXPECT_TRUE(TouchControls::GetButton("Fire"));  // the other finger still holds it
    ui.PointerUp({900, 100}, 1);  // released away from it: still a release
    Frame();
    EXPECT_TRUE(TouchControls::GetButtonUp("Fire"));
    EXPECT_FALSE(TouchControls::GetButton("Fire"));
    Frame();
    EXPECT_FALSE(TouchControls::GetButtonUp("Fire"));

    // Switched off while held, it lets go.
    ui.PointerDown({640, 360}, 0);
    Frame();
    fire->SetActive(false);
    Frame();
    EXPECT_TRUE(TouchControls::GetButtonUp("Fire"));
    ui.PointerUp({640, 360}, 0);
    EXPECT_FALSE(TouchControls::GetButton("Unknown Input"));
    EXPECT_EQ(TouchControls::GetAxis("Unknown Axis"), 0);
}

TEST_F(InterfaceTest, TheBackKeyIsPressedForOneFrame) {
    TouchControls& controls = TouchControls::Current();
    controls.KeyChanged("Escape", true);
    Frame();
    EXPECT_TRUE(TouchControls::BackKeyDown());
    controls.KeyChanged("Escape", true);  // the key repeating while held
    Frame();
    EXPECT_FALSE(TouchControls::BackKeyDown());
    EXPECT_TRUE(TouchControls::GetButton(TouchControls::backButton));
    controls.KeyChanged("Escape", false);
    Frame();
    EXPECT_TRUE(TouchControls::GetButtonUp("Back"));

    // The phone's back button, and a tap between two frames, still give one frame's press.
    controls.KeyChanged("AC Back", true);
    controls.KeyChanged("AC Back", false);
    Frame();
    EXPECT_TRUE(TouchControls::BackKeyDown());
    Frame();
    EXPECT_FALSE(TouchControls::BackKeyDown());
    EXPECT_FALSE(TouchControls::GetButton("Back"));
}

TEST_F(InterfaceTest, TouchPadsFeedMovementForAFrameOrAStickWhileHeld) {
    GameObject* canvas = MakeCanvas();
    GameObject* look = Element("Look", canvas, {{0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}});
    auto* lookPad = look->AddComponent<TouchPad>();
    lookPad->ySensitivity = 0.5f;
    GameObject* stick = Element("Stick", canvas, {{0.5f, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}});
    auto* stickPad = stick->AddComponent<TouchPad>();
    stickPad->controlStyle = TouchPad::ControlStyle::Absolute;
    stickPad->horizontalAxisName = "Joystick Move X";
    stickPad->verticalAxisName = "Joystick Move Y";
    stickPad->range = 100;

    ui.PointerDown({200, 300}, 0);
    ui.PointerMove({230, 320}, 0);
    ui.PointerMove({240, 340}, 0);
    ui.PointerDown({900, 300}, 1);
    ui.PointerMove({950, 150}, 1);
    Frame();
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Mouse X"), 40);
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Mouse Y"), 20);
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Joystick Move X"), 0.5f);
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Joystick Move Y"), -1);  // clamped at full deflection
    Frame();
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Mouse X"), 0);  // no movement in this frame
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Joystick Move X"), 0.5f);
    ui.PointerUp({950, 150}, 1);
    ui.PointerUp({240, 340}, 0);
    Frame();
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Joystick Move X"), 0);
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Joystick Move Y"), 0);
}

// ---- from scene data ----

TEST(InterfaceSceneTest, AScreenLaidOutInSceneDataWorks) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("interface-test-" + std::to_string(::getpid()));
    fs::create_directories(root / "scenes");
    std::ofstream(root / "scenes" / "Settings.json") << R"({"objects": [
      {"name": "Canvas", "components": [
         {"type": "Canvas", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [640, 360],
          "matchWidthOrHeight": 0}],
       "children": [
         {"name": "Title", "components": [
            {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
             "sizeDelta": [0, 40]},
            {"type": "Text", "text": "Settings", "fontSize": 28, "alignment": "MiddleCenter", "color": "#FFCC00"}]},
         {"name": "Music", "components": [
            {"type": "RectTransform", "anchoredPosition": [0, 40], "sizeDelta": [300, 20]},
            {"type": "Slider", "value": 0.2},
            {"component": "Image", "type": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.2}]},
         {"name": "Loud", "tag": "TAG_LOUD", "components": [
            {"type": "RectTransform", "anchoredPosition": [0, -40], "sizeDelta": [120, 40]},
            {"component": "Image", "sprite": "button_wide"},
            {"type": "Button", "colors": {"pressedColor": [0.5, 0.5, 0.5]},
             "onClick": [{"target": "/Canvas/Music", "call": "Slider.SetValue", "args": [0.9]}]}]}
       ]}
    ]})";
    {
        Engine::Options options;
        options.assetRoot = root.string();
        Engine engine(options);
        ASSERT_EQ(engine.scenes.LoadNow("Settings"), "");
        const GameObject* title = GameObject::Find("/Canvas/Title");
        ASSERT_TRUE(title);
        EXPECT_EQ(title->GetComponent<Text>()->text, "Settings");
        EXPECT_EQ(title->GetComponent<Text>()->alignment, Text::Alignment::MiddleCenter);
        // 1280 x 720 over 640 x 360: two pixels a unit; the title spans the top edge.
        ExpectRect(title->GetComponent<RectTransform>()->ScreenRect(), 0, 640, 1280, 80);

        const GameObject* loud = GameObject::Find("/Canvas/Loud");
        const Vector2 centre = loud->GetComponent<RectTransform>()->ScreenRect().Center();
        EXPECT_EQ(centre, (Vector2{640, 280}));
        InterfaceInput::Current().PointerDown(centre);
        InterfaceInput::Current().PointerUp(centre);
        EXPECT_FLOAT_EQ(GameObject::Find("/Canvas/Music")->GetComponent<Slider>()->value, 0.9f);
        EXPECT_EQ(Button::lastPressed()->tag(), "TAG_LOUD");
        EXPECT_EQ(loud->GetComponent<Button>()->colors.pressedColor, (Color{0.5f, 0.5f, 0.5f, 1}));
    }
    fs::remove_all(root);
}

} // namespace
