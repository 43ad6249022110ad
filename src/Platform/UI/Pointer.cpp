#include "Platform/UI/Pointer.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Render/Camera.h"

namespace Platform {

std::vector<Component*> PointerDispatcher::HandlersOn(GameObject& object, Accepts accepts) {
    std::vector<Component*> handlers;
    if (!object.activeInHierarchy()) return handlers;
    for (const auto& component : object.components())
        if (component->enabled() && accepts(*component)) handlers.push_back(component.get());
    return handlers;
}

GameObject* PointerDispatcher::FindWith(GameObject* element, Accepts accepts) {
    for (GameObject* object = element; object; object = object->ParentObject())
        if (!HandlersOn(*object, accepts).empty()) return object;
    return nullptr;
}

void PointerDispatcher::Press(GameObject* element, Vector2 position, PointerEventData& data) {
    data.position = data.pressPosition = position;
    data.delta = {0, 0};
    data.dragging = false;
    data.eligibleForClick = true;
    data.rawPointerPress = element;
    data.pressEventCamera = Camera::main();
    GameObject* pressed = Send(element, data, &PointerDownHandler::OnPointerDown);
    // An element without a down handler is still pressed for its click.
    if (!pressed) pressed = FindHandler<PointerClickHandler>(element);
    data.pointerPress = pressed;
    data.pointerDrag = FindHandler<DragHandler>(element);
}

void PointerDispatcher::Move(Vector2 position, PointerEventData& data) {
    if (!data.dragging && data.pointerDrag) {
        data.delta = {0, 0};
        data.dragging = true;
        data.eligibleForClick = false;
        SendTo(data.pointerDrag.Get(), data, &BeginDragHandler::OnBeginDrag);
    }
    data.delta = position - data.position;
    data.position = position;
    if (data.dragging) SendTo(data.pointerDrag.Get(), data, &DragHandler::OnDrag);
}

void PointerDispatcher::Release(GameObject* element, PointerEventData& data) {
    if (data.dragging) SendTo(data.pointerDrag.Get(), data, &EndDragHandler::OnEndDrag);
    GameObject* pressed = data.pointerPress.Get();
    SendTo(pressed, data, &PointerUpHandler::OnPointerUp);
    if (data.eligibleForClick && pressed && FindHandler<PointerClickHandler>(element) == pressed) {
        ++data.clickCount;
        SendTo(pressed, data, &PointerClickHandler::OnPointerClick);
    }
    data.dragging = false;
    data.eligibleForClick = false;
    data.rawPointerPress.Reset();
    data.pointerPress.Reset();
    data.pointerDrag.Reset();
}

} // namespace Platform
