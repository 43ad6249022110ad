/*
 * Binds a camera shot's two end points and its duration to a visitor by name.
 */
#include "Menus/TransitionTween.h"

namespace Sniper {

void TransitionTween::Bind(Platform::FieldVisitor& visitor) {
    Platform::Binder binder(visitor);
    binder("startingTransform", startingTransform)("endingTransform", endingTransform)("tweenDuration", tweenDuration);
}

} // namespace Sniper
