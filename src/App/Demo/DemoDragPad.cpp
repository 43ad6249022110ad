/*
 * Records drag gestures in bound fields, where they can be read by name: whether one is running,
 * how many began, and how far they moved.
 */
#include "App/Demo/DemoDragPad.h"

namespace App {

SNIPER_COMPONENT(DemoDragPad);

void DemoDragPad::Bind(Platform::Binder& binder) {
    binder("rect", rect)("dragged", dragged)("lastPosition", lastPosition)("dragging", dragging)("drags", drags)(
        "dragEvents", dragEvents);
}

void DemoDragPad::OnBeginDrag(Platform::PointerEventData&) {
    dragging = true;
    ++drags;
}

void DemoDragPad::OnDrag(Platform::PointerEventData& data) {
    // Sums up the movement and is not cleared between gestures: moves of 3 and then 2 give 5, even
    // across two drags. By contrast, lastPosition keeps only the newest point.
    dragged += data.delta;
    lastPosition = data.position;
    ++dragEvents;
}

void DemoDragPad::OnEndDrag(Platform::PointerEventData&) { dragging = false; }

} // namespace App
