// Pointer events: bubbling from the element to the first object that handles them, the press,
// drag and release of a gesture, and handlers that are switched off.
#include "Platform/Core/Component.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Platform/UI/Pointer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Platform;
using Lines = std::vector<std::string>;

/// Takes every pointer event and writes "Object.Event" into a shared log.
class Everything : public Component,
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
    void OnBeginDrag(PointerEventData& data) override {
        Note("BeginDrag");
        EXPECT_EQ(data.position, data.pressPosition);
    }
    void OnDrag(PointerEventData& data) override {
        Note("Drag");
        dragged += data.delta;
    }
    void OnEndDrag(PointerEventData&) override { Note("EndDrag"); }

private:
    void Note(const char* event) { log->push_back(name() + "." + event); }
};

class Clicks : public Component, public PointerClickHandler {
public:
    static inline Lines* log = nullptr;
    void OnPointerClick(PointerEventData&) override { log->push_back(name() + ".Click"); }
};

class Downs : public Component, public PointerDownHandler {
public:
    static inline Lines* log = nullptr;
    void OnPointerDown(PointerEventData&) override { log->push_back(name() + ".Down"); }
};

class PointerTest : public ::testing::Test {
protected:
    Lines log;
    Engine engine;
    PointerEventData pointer;

    void SetUp() override { Everything::log = Clicks::log = Downs::log = &log; }
    GameObject* Make(const char* name, GameObject* parent = nullptr) {
        return GameObject::Create(name, parent ? &parent->transform() : nullptr);
    }
    void Tap(GameObject* element) {
        PointerDispatcher::Press(element, {10, 10}, pointer);
        PointerDispatcher::Release(element, pointer);
    }
};

TEST_F(PointerTest, EventsBubbleToTheFirstObjectThatHandlesThem) {
    GameObject* panel = Make("Panel");
    panel->AddComponent<Everything>();
    GameObject* button = Make("Button", panel);
    GameObject* icon = Make("Icon", button);
    button->AddComponent<Clicks>();

    Tap(icon);
    // The panel takes the down (the button has no down handler), so the press belongs to the panel
    // and the button's click handler does not get the click.
    EXPECT_EQ(log, (Lines{"Panel.Down", "Panel.Up"}));
    log.clear();

    GameObject* label = Make("Label", panel);
    Tap(label);
    EXPECT_EQ(log, (Lines{"Panel.Down", "Panel.Up", "Panel.Click"}));
}

TEST_F(PointerTest, APressWithoutADownHandlerStillClicks) {
    GameObject* button = Make("Button");
    button->AddComponent<Clicks>();
    GameObject* icon = Make("Icon", button);
    Tap(icon);
    EXPECT_EQ(log, Lines{"Button.Click"});
}

TEST_F(PointerTest, AReleaseElsewhereOrAfterADragDoesNotClick) {
    GameObject* a = Make("A");
    a->AddComponent<Everything>();
    GameObject* b = Make("B");
    b->AddComponent<Clicks>();

    PointerDispatcher::Press(a, {0, 0}, pointer);
    PointerDispatcher::Release(b, pointer);
    EXPECT_EQ(log, (Lines{"A.Down", "A.Up"}));
    log.clear();

    PointerDispatcher::Press(a, {0, 0}, pointer);
    PointerDispatcher::Move({5, 0}, pointer);
    PointerDispatcher::Release(a, pointer);
    EXPECT_EQ(log, (Lines{"A.Down", "A.BeginDrag", "A.Drag", "A.EndDrag", "A.Up"}));
}

TEST_F(PointerTest, DragEventsAddUpToTheWholeMovement) {
    GameObject* pad = Make("Pad");
    auto* handler = pad->AddComponent<Everything>();
    PointerDispatcher::Press(Make("Knob", pad), {100, 100}, pointer);
    for (int i = 1; i <= 4; ++i) PointerDispatcher::Move({100 + 10.0f * i, 100 - 5.0f * i}, pointer);
    EXPECT_EQ(handler->dragged, Vector2(40, -20));
    EXPECT_EQ(pointer.pressPosition, Vector2(100, 100));
    EXPECT_EQ(pointer.position, Vector2(140, 80));
    EXPECT_TRUE(pointer.dragging);
    PointerDispatcher::Release(nullptr, pointer);
    EXPECT_FALSE(pointer.dragging);
    EXPECT_FALSE(pointer.pointerPress);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Pad.Drag"), 4);
    EXPECT_EQ(log.back(), "Pad.Up");
}

TEST_F(PointerTest, DisabledHandlersAndInactiveObjectsAreSkipped) {
    GameObject* parent = Make("Parent");
    parent->AddComponent<Downs>();
    GameObject* child = Make("Child", parent);
    auto* childDowns = child->AddComponent<Downs>();
    childDowns->SetEnabled(false);
    EXPECT_EQ(PointerDispatcher::Send(child, pointer, &PointerDownHandler::OnPointerDown), parent);

    childDowns->SetEnabled(true);
    EXPECT_EQ(PointerDispatcher::Send(child, pointer, &PointerDownHandler::OnPointerDown), child);
    parent->SetActive(false);
    EXPECT_EQ(PointerDispatcher::Send(child, pointer, &PointerDownHandler::OnPointerDown), nullptr);
    EXPECT_EQ(log, (Lines{"Parent.Down", "Child.Down"}));
}

TEST_F(PointerTest, EveryHandlerOnTheTakingObjectGetsTheEvent) {
    GameObject* button = Make("Button");
    button->AddComponent<Clicks>();
    button->AddComponent<Clicks>();
    Tap(button);
    EXPECT_EQ(log, (Lines{"Button.Click", "Button.Click"}));
}

} // namespace
