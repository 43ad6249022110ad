/*
 * Registers the slider's touch surface under a name without its namespace.
 */
#include "Weapons/TouchesHandler.h"

SNIPER_COMPONENT_NAMED(QuillCustomeSlider::TouchesHandler, "TouchesHandler");
