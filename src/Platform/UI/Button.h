#pragma once
#include "Platform/Core/SceneEvent.h"
#include "Platform/UI/Pointer.h"
#include "Platform/UI/Selectable.h"

namespace Platform {

/// A button: a tap on it (press and release over it, no drag between) runs onClick, when it is
/// interactable. onClick, onPointerDown and onPointerUp hand the button's own object to their
/// calls as the event's argument, so an operation that takes the pressed object can be wired
/// without arguments ("buttonClick(btn)"); code listeners can ask Button::lastPressed().
class Button final : public Selectable,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler {
public:
    /// Runs on a click.
    SceneEvent onClick;
    /// Runs when the pointer goes down on it (a held control: fire while held).
    SceneEvent onPointerDown;
    /// Runs when that pointer comes up again, wherever it is.
    SceneEvent onPointerUp;

    void Bind(Binder& binder) override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;

    /// Clicks it as a tap would; nothing when it is not interactable or not active.
    void Press();

    /// The object of the button last pressed down or clicked, while it exists: handlers that serve
    /// several buttons compare its tag.
    static GameObject* lastPressed() { return lastPressed_.Get(); }

private:
    bool Responds() const { return isActiveAndEnabled() && IsInteractable(); }
    void Raise(const SceneEvent& event);
    static inline Ref<GameObject> lastPressed_;
    bool downTaken_ = false;  // the press was taken, so its release is reported
};

} // namespace Platform
